#pragma once
// The key-value store the saved record lives in: strings under keys, written to persistent storage on
// Save(). The engine's stored preferences implement it; tests use a map.

#include <optional>
#include <string>

namespace game {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Brings persistent storage up to date; false (leaving the old contents) when that fails.
    virtual bool Save() = 0;
};

} // namespace game

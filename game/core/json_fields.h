#pragma once
// Reading the game's JSON texts member by member: a member that is absent keeps the field's default
// silently; a member of the wrong kind keeps the default with an error line naming where it was. Nothing
// here throws.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

inline constexpr int kMaxDepth = 64;

// The parsed text, or none with the reason in `error` (a syntax error, or nesting deeper than kMaxDepth).
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

class FieldReader {
public:
    // `where` names the object in error lines ("LevelGroup lst[2]").
    FieldReader(const Json& object, std::string where);

    // Each returns true when the member was present and usable and has been stored.
    bool Int(const char* key, int& out);
    bool Float(const char* key, float& out);
    bool Bool(const char* key, bool& out);
    bool String(const char* key, std::string& out);
    // The member when it is present and of the given kind, else none (with an error line if present).
    const Json* Object(const char* key);
    const Json* Array(const char* key);

    // Reports a member that is present but unusable for a reason of the caller's.
    void Reject(const char* key, std::string_view reason);

    const std::string& where() const { return m_where; }
    int rejected() const { return m_rejected; }

private:
    const Json* member(const char* key) const;
    void wrongKind(const char* key, const char* wanted, const Json& found);

    const Json& m_object;
    std::string m_where;
    int m_rejected = 0;
};

// Element readers for arrays of plain values, with the same error rules; true when usable.
bool ReadInt(const Json& value, int& out);
bool ReadString(const Json& value, std::string& out);

} // namespace game::json

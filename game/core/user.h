#pragma once
// The User service: owns the live saved record and moves it to and from the stored preferences under
// "<GameName>_SAVE_DATA". A stored text that cannot be fully used is first copied aside, so nothing the
// player had is lost when the repaired record is next saved.

#include "engine/core/component.h"
#include "game/core/game_data.h"
#include "game/core/preference_store.h"

#include <string>

namespace game {

class User : public engine::Component {
public:
    User() = default;

    // The store and the game's name (which forms the key). Until it is set, load gives the defaults and
    // save fails with an error line.
    void SetStorage(PreferenceStore* store, const std::string& gameName);

    GameData& Data() { return _data; }
    const std::string& Key() const { return _key; }

    // Writes the record under the key and flushes the store; false with an error line on failure.
    bool save();
    // Replaces the record with the stored one (the defaults when nothing is stored).
    void load();

private:
    void keepAside(const std::string& text);

    GameData _data;
    std::string _key;
    PreferenceStore* m_store = nullptr;
};

} // namespace game

#pragma once
// The User service: owns the live saved record and moves it to and from the scene's stored preferences
// under "<GameName>_SAVE_DATA". A stored text that cannot be fully used is first copied aside (under
// "<key>_CORRUPT_<n>", flushed at once), so nothing the player had is lost when the repaired record is
// next saved.

#include "game/core/game_data.h"
#include "game/core/mono_singleton.h"

#include <string>

namespace engine {
class Preferences;
}

namespace game {

class User : public MonoSingleton<User> {
public:
    // The singleton creation step, then the key from the settings asset's game name and load().
    void awake() override;

    // The game's name, which forms the key (taken from the settings asset at creation).
    void SetGameName(const std::string& gameName) { _key = gameName + "_SAVE_DATA"; }

    GameData& Data() { return _data; }
    const GameData& Data() const { return _data; }
    const std::string& Key() const { return _key; }

    // Writes the record under the key and flushes the preferences; false on failure (the stored record is
    // then the one saved before, and the live one stays in memory). A run of failures is one error line,
    // so a data folder that stops being writable mid-play says so once, not at every save.
    bool save();
    // Replaces the record with the stored one (the defaults when nothing is stored).
    void load();

private:
    engine::Preferences* preferences(const char* step) const;
    void keepAside(engine::Preferences& prefs, const std::string& text);

    GameData _data;
    std::string _key;
    std::string _text; // the record's text, kept so that a save allocates nothing
    bool _saveFailing = false;
};

} // namespace game

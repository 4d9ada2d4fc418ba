// Loading and saving the player's record.

#include "game/core/user.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/preferences.h"
#include "game/core/project.h"

namespace game {

void User::awake() {
    MonoSingleton::awake();
    _text.reserve(1024); // the record's text is a few hundred bytes: no save grows it
    if (!IsRegistered()) return;
    std::string gameName = Project::Instance(scene()).Setting.GameName;
    if (gameName.empty())
        engine::log::error("User: the settings name no game, so the record has no key and is not saved");
    else
        SetGameName(gameName);
    load();
}

engine::Preferences* User::preferences(const char* step) const {
    auto* prefs = scene().service<engine::Preferences>();
    if (!prefs) engine::log::errorf("User.", step, ": no stored preferences in this scene");
    if (prefs && _key.empty()) {
        engine::log::errorf("User.", step, ": no game name, so no key for the record");
        return nullptr;
    }
    return prefs;
}

bool User::save() {
    engine::Preferences* prefs = preferences("save");
    if (!prefs) return false;
    WriteGameDataJson(_data, _text);
    if (!prefs->setString(_key, _text) || !prefs->save()) {
        if (!_saveFailing)
            engine::log::errorf("User.save: the record under ", _key, " was not saved: progress cannot be ",
                                "saved for now; play goes on and the record is kept in memory");
        _saveFailing = true;
        return false;
    }
    if (_saveFailing) engine::log::tracef("User.save: the record under ", _key, " is saved again");
    _saveFailing = false;
    return true;
}

void User::load() {
    _data = GameData{};
    engine::Preferences* prefs = preferences("load");
    if (!prefs || !prefs->hasKey(_key)) return;
    // No stored text is invalid UTF-8, so this fallback tells a value of another type from any text.
    static constexpr const char* kNotText = "\xff";
    std::string stored = prefs->getString(_key, kNotText);
    if (stored == kNotText) {
        engine::log::errorf("User.load: ", _key, " holds no text; the defaults are used");
        return;
    }
    GameDataReading reading = GameDataFromJson(stored);
    if (reading.outcome != GameDataReading::Outcome::Complete) keepAside(*prefs, stored);
    _data = std::move(reading.data);
}

void User::keepAside(engine::Preferences& prefs, const std::string& text) {
    // The first free numbered slot, so earlier copies are never overwritten; a text already kept (a
    // second load, or a relaunch before the repaired record was saved) is not kept twice.
    for (int n = 1; n <= 1000; ++n) {
        std::string key = _key + "_CORRUPT_" + std::to_string(n);
        if (prefs.hasKey(key)) {
            if (prefs.getString(key) == text) return;
            continue;
        }
        if (prefs.setString(key, text) && prefs.save())
            engine::log::errorf("User.load: the stored record under ", _key, " was not fully usable; ",
                                "its text is kept under ", key);
        else
            engine::log::errorf("User.load: the stored record under ", _key,
                                " was not fully usable and keeping its text aside failed");
        return;
    }
    engine::log::errorf("User.load: no free slot to keep the unusable record of ", _key, " aside");
}

} // namespace game

// Loading and saving the player's record.

#include "game/core/user.h"

#include "engine/core/log.h"

namespace game {

void User::SetStorage(PreferenceStore* store, const std::string& gameName) {
    m_store = store;
    _key = gameName + "_SAVE_DATA";
}

bool User::save() {
    if (!m_store) {
        engine::log::error("User.save: no stored preferences; the record is not saved");
        return false;
    }
    m_store->SetString(_key, GameDataToJson(_data));
    if (!m_store->Save()) {
        engine::log::errorf("User.save: writing ", _key, " to storage failed");
        return false;
    }
    return true;
}

void User::load() {
    if (!m_store) {
        engine::log::error("User.load: no stored preferences; the defaults are used");
        _data = GameData{};
        return;
    }
    std::optional<std::string> stored = m_store->GetString(_key);
    if (!stored) {
        _data = GameData{};
        return;
    }
    GameDataReading reading = GameDataFromJson(*stored);
    if (reading.outcome != GameDataReading::Outcome::Complete) keepAside(*stored);
    _data = std::move(reading.data);
}

void User::keepAside(const std::string& text) {
    // The first free numbered slot, so earlier copies are never overwritten.
    for (int n = 1; n <= 1000; ++n) {
        std::string key = _key + "_CORRUPT_" + std::to_string(n);
        if (m_store->GetString(key)) continue;
        m_store->SetString(key, text);
        if (m_store->Save())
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

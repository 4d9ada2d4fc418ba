// The level test tool: the level jump and the data wipe.

#include "game/authoring/test_level_mono.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/preferences.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/user.h"
#include "game/flow/flow_ports.h"
#include "game/flow/game_main.h"
#include "game/player/player.h"
#include "game/screens/result_screen.h"

namespace game {

namespace {

constexpr const char* kTool = "TestLevelMono";

// Each missing link in the chain (no builder, no runner, no data) counts as not ending. A
// `Property` of 0 or less counts as lost even while `IsEnd` is still false.
bool runIsEnding(engine::Scene& scene) {
    GameLevelMgr* builder = GameLevelMgr::Existing(scene);
    Player* runner = builder ? builder->Own.get() : nullptr;
    const UnitData* run = runner ? runner->Data() : nullptr;
    return run && (run->IsEnd || run->Property <= 0);
}

} // namespace

// Enabling the tool again drops edits that were typed but not loaded.
void TestLevelMono::onEnable() {
    ReadSavedData();
}

void TestLevelMono::ReadSavedData() {
    if (User* user = User::Existing(scene())) {
        levelID = user->Data().level;
        money = user->Data().money;
    }
    // The baselines are set even without a record, so the fields then count as unedited and follow
    // the record once there is one.
    m_readLevel = levelID;
    m_readMoney = money;
}

void TestLevelMono::FollowSavedData() {
    User* user = User::Existing(scene());
    if (!user) return;
    // Field and baseline move together, each pair judged alone. With 5 read and 6 saved since, an
    // untouched 5 becomes 6, while a typed 9 stays 9 against baseline 5. Typing the value last
    // read counts as no edit.
    if (levelID == m_readLevel) levelID = m_readLevel = user->Data().level;
    if (money == m_readMoney) money = m_readMoney = user->Data().money;
}

std::string TestLevelMono::Refusal() const {
    engine::Scene& s = scene();
    // An empty answer also promises that the `User` exists; both callers dereference it on that
    // ground.
    if (!GameMain::Existing(s) || !User::Existing(s)) return "the game has not entered its first level yet";
    if (runIsEnding(s)) return "the run is ending; try again once the next level is entered";
    return {};
}

bool TestLevelMono::LoadLevel() {
    // Runs before the checks, so they judge the values that will really be written.
    FollowSavedData();
    if (levelID <= 0) {
        engine::log::errorf(kTool, ".LoadLevel: ", levelID,
                            " is no level (levels count from 1); nothing changed");
        return false;
    }
    if (money < 0) {
        engine::log::errorf(kTool, ".LoadLevel: ", money, " diamonds cannot be set; nothing changed");
        return false;
    }
    if (std::string refusal = Refusal(); !refusal.empty()) {
        engine::log::errorf(kTool, ".LoadLevel: ", refusal, "; nothing changed");
        return false;
    }
    User& user = *User::Existing(scene());
    user.Data().level = levelID;
    user.Data().money = money;
    user.save(); // a failure is its own error line; the level is entered with the record in memory
    engine::log::tracef(kTool, ": level ", levelID, " with ", money, " diamonds");
    SendEnterGame(scene(), false, kTool);
    // Makes the values just written the new baselines, so the next call follows the run's progress
    // instead of repeating this jump.
    ReadSavedData();
    return true;
}

bool TestLevelMono::RemoveGameData() {
    if (std::string refusal = Refusal(); !refusal.empty()) {
        engine::log::errorf(kTool, ".RemoveGameData: ", refusal, "; nothing was wiped");
        return false;
    }
    auto* prefs = scene().service<engine::Preferences>();
    if (!prefs) {
        engine::log::errorf(kTool, ".RemoveGameData: no stored preferences in this scene; nothing was wiped");
        return false;
    }
    prefs->deleteAll();
    // A failed write does not stop the reset: the live record is still replaced and the level
    // entered, and the result is only returned at the end.
    bool stored = prefs->save();
    if (!stored)
        engine::log::errorf(kTool, ".RemoveGameData: the emptied preferences could not be written; the old ",
                            "record stays on disk until the next save succeeds");
    // The live record goes too, or the next level entry would save the old progress again.
    User& user = *User::Existing(scene());
    user.Data() = GameData{};
    // Replacing the record does not itself reach the sound groups, so their mute is set from the
    // new `OpenSound`.
    if (auto* sound = scene().service<SoundGroups>()) sound->Mute_SoundGroup(!user.Data().OpenSound);
    engine::log::tracef(kTool, ": the saved data is wiped; back to level ", user.Data().level);
    SendEnterGame(scene(), false, kTool);
    ReadSavedData();
    return stored;
}

} // namespace game

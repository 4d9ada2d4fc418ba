// The first level's lessons: each hint shows once, at its moment (the first kiss, hurt, garment and
// finish), is remembered in the saved record, and shows no more in later runs or after a restart; an
// older record without the member has shown none.

#include "game/builder/game_level_mgr.h"
#include "game/core/event_msg.h"
#include "game/core/reference_pool.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/player/player.h"
#include "game/screens/first_run_hints.h"
#include "game/screens/main_ui.h"
#include "game/screens/succeed_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;

namespace {

constexpr const char* kSaveKey = "FrogRun_SAVE_DATA";

std::string part(const char* res, float z, const char* extra = "") {
    return R"({"Pos":{"x":0,"y":0,"z":)" + std::to_string(z - 75) + R"(},"ResName":")" + res +
           R"(","Rotation":{"x":0,"y":0,"z":0,"w":1},"Scale":{"x":1,"y":1,"z":1},"layerEnum":1)" + extra +
           "}";
}

// A kiss at 40, a hat at 60, a cactus at 90: every moment of a first run.
void lessonCourse(test::PlayEngine& play) {
    play.overlayText("LevelConfig/LevelGroup",
                     std::string(R"({"lst":[{"GroupName":"g","Length":150,"PartFixedObstacleLst":[)") +
                         part("obs_1", 90, R"(,"ChangeProperty":-1)") + R"(],"PartNPCLst":[)" +
                         part("npc_1", 40) + R"(],"PartWearLst":[)" +
                         part("wear_hat_1", 60, R"(,"PartType":0)") +
                         R"(],"PartDiamondLst":[],"PartMoveLst":[]}]})");
    play.overlayText("Cfg/LevelTable", R"({"tables":[{"ID":1,"SkyColor":"4C9BF5","FogColor":"CFE8FA",)"
                                       R"("RoadRes":"road_1","EndRes":"end_1","Group1":["g"]}]})");
}

Player* runnerOf(test::PlayEngine& play) {
    GameLevelMgr* levels = GameLevelMgr::Existing(play.scene());
    return levels ? levels->Own.get() : nullptr;
}

FirstRunHints* hintsOf(test::PlayEngine& play) {
    MainUI* hud = UIRoot::Instance(play.scene()).FindUI<MainUI>();
    return hud ? hud->object().getComponent<FirstRunHints>() : nullptr;
}

// One run from the waiting HUD to its result; the hints shown on the way, in order.
std::vector<int> playRun(test::PlayEngine& play) {
    std::vector<int> shown;
    play.runUntil(play.now() + 0.6);
    // A finger left down by the last run lifts first; the press starts the run and stays (no steering).
    play.script({{play.now() + 0.02, engine::PointerEvent::Type::Up, {270, 200}},
                 {play.now() + 0.1, engine::PointerEvent::Type::Down, {270, 200}}});
    EXPECT_TRUE(
        play.runUntil([&] { return runnerOf(play)->Data()->State == PlayerState::Move; }, play.now() + 5));
    FirstRunHints* hints = hintsOf(play);
    EXPECT_NE(hints, nullptr);
    if (!hints) return shown;
    int last = 0;
    play.runUntil(
        [&] {
            if (hints->Showing() && hints->Showing() != last) {
                shown.push_back(hints->Showing());
                EXPECT_TRUE(hints->Banner()->activeInHierarchy());
            }
            last = hints->Showing();
            return runnerOf(play)->Data()->State == PlayerState::None;
        },
        play.now() + 60);
    play.runUntil(play.now() + 3.5); // the finish's hint ends, the result goes out
    if (hints->Showing() && hints->Showing() != last) shown.push_back(hints->Showing());
    return shown;
}

void boot(test::PlayEngine& play) {
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    ASSERT_TRUE(play.runUntil([&] { return runnerOf(play) && runnerOf(play)->Data(); }, 3.0));
}

} // namespace

TEST(FirstRunHints, EachShowsOnceAtItsMomentAndIsRememberedAcrossARestart) {
    std::string saved;
    {
        test::PlayEngine play;
        lessonCourse(play);
        boot(play);
        EXPECT_EQ(User::Instance(play.scene()).Data().HintsShown, 0) << "a new player has seen none";
        EXPECT_EQ(playRun(play), (std::vector<int>{FirstRunHints::Kiss, FirstRunHints::Garment,
                                                   FirstRunHints::Hazard, FirstRunHints::Finish}));
        EXPECT_FALSE(hintsOf(play)->Banner()->activeSelf()) << "each goes after a moment";
        // The next level entry saves the record with them.
        GameMain::Existing(play.scene())
            ->SendMessage(ReferencePool::Acquire<EventMsgArgs_EnterGame>().Fill(false));
        if (MainUI* hud = UIRoot::Instance(play.scene()).FindUI<MainUI>(); hud && hud->succeedUI)
            hud->succeedUI->Hide(); // as its own button would
        play.frames(2);
        EXPECT_TRUE(playRun(play).empty()) << "a second run shows none";
        saved = play.engine->preferences().getString(kSaveKey, "");
    }
    ASSERT_NE(saved.find(R"("HintsShown":15)"), std::string::npos) << saved;

    test::PlayEngine again; // a restart on the saved record
    again.engine->preferences().setString(kSaveKey, saved);
    lessonCourse(again);
    boot(again);
    EXPECT_TRUE(playRun(again).empty()) << "nor after a restart";
}

TEST(FirstRunHints, AnOlderRecordWithoutTheMemberHasSeenNone) {
    test::PlayEngine play;
    play.engine->preferences().setString(kSaveKey, R"({"money":40,"level":1,"OpenSound":true})");
    lessonCourse(play);
    boot(play);
    EXPECT_EQ(User::Instance(play.scene()).Data().money, 40);
    EXPECT_EQ(playRun(play).size(), 4u);
}

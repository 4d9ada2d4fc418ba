// A whole won run, headless from the start scene on a one-group fixture course: the victory screen opens
// with the run's diamonds, and its cancel button enters level 2, which the saved record keeps.

#include "engine/ui/text.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/user.h"
#include "game/player/player.h"
#include "game/screens/main_ui.h"
#include "game/screens/succeed_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;

namespace {

// A kiss at world z on a group spanning 0 .. 150 (records are relative to its middle, 75).
std::string kiss(float z) {
    return R"({"Pos":{"x":0,"y":0,"z":)" + std::to_string(z - 75) +
           R"(},"ResName":"npc_1","Rotation":{"x":0,"y":0,"z":0,"w":1},"Scale":{"x":1,"y":1,"z":1},"layerEnum":1})";
}

TEST(VictoryRun, AWonRunShowsTheVictoryScreenAndItsCancelButtonEntersLevelTwo) {
    test::PlayEngine play;
    play.overlayText("LevelConfig/LevelGroup",
                     R"({"lst":[{"GroupName":"g","Length":150,"PartFixedObstacleLst":[],"PartNPCLst":[)" +
                         kiss(44) + "," + kiss(76) + "," + kiss(108) +
                         R"(],"PartWearLst":[],"PartDiamondLst":[],"PartMoveLst":[]}]})");
    play.overlayText("Cfg/LevelTable", R"({"tables":[{"ID":1,"SkyColor":"4C9BF5","FogColor":"CFE8FA",)"
                                       R"("RoadRes":"road_1","EndRes":"end_1","Group1":["g"]}]})");
    // One level layout (row 1), so level 2 plays it again.
    play.overlayText("Cfg/ParamTable",
                     R"({"tables":[{"ID":1,"Value":"1"},{"ID":2,"Value":"2"},{"ID":5,"Value":"3"}]})");
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    auto runner = [&]() -> Player* {
        GameLevelMgr* builder = GameLevelMgr::Existing(play.scene());
        return builder ? builder->Own.get() : nullptr;
    };
    ASSERT_TRUE(play.runUntil([&] { return runner() != nullptr; }, 3.0));
    ASSERT_EQ(User::Instance(play.scene()).Data().level, 1);
    play.script({{play.now() + 0.1, engine::PointerEvent::Type::Down, {270, 200}}});

    MainUI* hud = UIRoot::Instance(play.scene()).FindUI<MainUI>();
    ASSERT_TRUE(hud && hud->succeedUI);
    SucceedUI& victory = *hud->succeedUI;
    ASSERT_TRUE(play.runUntil([&] { return victory.object().activeInHierarchy(); }, play.now() + 60));
    EXPECT_EQ(victory.object().find("Top/ImageProgressTxt")->getComponent<engine::Text>()->text(), "33%");

    engine::Object* cancel = victory.object().find("Top/CancelBtn");
    ASSERT_TRUE(play.runUntil([&] { return cancel->activeInHierarchy(); }, play.now() + 3));
    // A tap on the button where the layout puts it: centre, 500 of the 1334 reference pixels below the
    // middle.
    const double tapAt = play.now() + 0.1;
    // The finger that started the run lifts first, then taps the button.
    std::vector<engine::PointerEvent> input{{tapAt - 0.05, engine::PointerEvent::Type::Up, {270, 200}}};
    for (const engine::PointerEvent& e : test::PlayEngine::tap(tapAt, {270, 480 - 500 * 960.0f / 1334}))
        input.push_back(e);
    play.script(input);
    play.runUntil(tapAt + 0.3);
    EXPECT_FALSE(victory.object().activeSelf());
    EXPECT_EQ(User::Instance(play.scene()).Data().level, 2);
    EXPECT_EQ(hud->CurLevel(), 2);
}

} // namespace

// The designer's switch "ShowPropertyChange" of the settings asset: on, a head label over the frog pops
// each change of its transformation level during a run; off, no label exists; either way the run itself
// is the same. Also the "label" opener of the developer screens.

#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/dev_screens.h"
#include "game/flow/game_main.h"
#include "game/player/player.h"
#include "game/screens/property_change_label.h"
#include "game/ui/head_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace game;

namespace {

// A record on a group spanning 0 .. 150 (records are relative to its middle, 75).
std::string part(const char* res, float z, const char* extra = "") {
    // The position is given along the group and written relative to its middle, so 108 becomes 33
    // and 44 becomes -31. The extra text is pasted in after layerEnum and has to bring its own
    // leading comma.
    return R"({"Pos":{"x":0,"y":0,"z":)" + std::to_string(z - 75) + R"(},"ResName":")" + res +
           R"(","Rotation":{"x":0,"y":0,"z":0,"w":1},"Scale":{"x":1,"y":1,"z":1},"layerEnum":1)" + extra +
           "}";
}

// Gives an empty string when the file cannot be opened; the search in fixture then finds nothing
// and reports the failure there.
std::string packagedProject() {
    std::ifstream in(std::string(FROG_ASSETS_DIR) + "/Project.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The -1 values mean "not seen": a run without a result in time keeps a negative resultTime, and
// property and diamonds keep theirs when no runner with data is left at the end.
struct PlayedRun {
    std::vector<std::string> pops; // the popped numbers, in order
    bool labelExists = false;
    int property = -1, diamonds = -1;
    double resultTime = -1;
    bool won = false;
};

// Kisses at 44 and 76 (+1 each), a hat at 92, a hazard at 108 (-1), a diamond between; the switch set as
// asked.
void fixture(test::PlayEngine& play, bool switchOn) {
    const std::string groups =
        std::string(R"({"lst":[{"GroupName":"g","Length":150,"PartFixedObstacleLst":[)") +
        part("obs_1", 108, R"(,"ChangeProperty":-1)") + R"(],"PartNPCLst":[)" + part("npc_1", 44) + "," +
        part("npc_1", 76) + R"(],"PartWearLst":[)" + part("wear_hat_1", 92, R"(,"PartType":0)") +
        R"(],"PartDiamondLst":[)" + part("diamond", 60) + R"(],"PartMoveLst":[]}]})";
    play.overlayText("LevelConfig/LevelGroup", groups);
    play.overlayText("Cfg/LevelTable", R"({"tables":[{"ID":1,"SkyColor":"4C9BF5","FogColor":"CFE8FA",)"
                                       R"("RoadRes":"road_1","EndRes":"end_1","Group1":["g"]}]})");
    play.overlayText("Cfg/ParamTable",
                     R"({"tables":[{"ID":1,"Value":"1"},{"ID":2,"Value":"2"},{"ID":5,"Value":"3"}]})");
    std::string project = packagedProject();
    // The switch is found by its exact text, spaces included, and only that text is swapped, so
    // the two kinds of run differ in this one setting and share the rest of the packaged project.
    const std::string on = R"("ShowPropertyChange": true)";
    ASSERT_NE(project.find(on), std::string::npos) << "the packaged game pops its changes";
    if (!switchOn) project.replace(project.find(on), on.size(), R"("ShowPropertyChange": false)");
    play.overlayText("Project", project);
}

// Looks the runner up anew on each call and gives null while the builder or its runner does not
// exist, which lets callers wait for it. A pointer kept from earlier would go stale once the
// runner is destroyed or replaced.
Player* runnerOf(test::PlayEngine& play) {
    GameLevelMgr* builder = GameLevelMgr::Existing(play.scene());
    return builder ? builder->Own.get() : nullptr;
}

// A won run at level 2 on the fixture course, watching the head label's popping numbers; in `language`
// when one is given.
PlayedRun playCourse(bool switchOn, const char* language = nullptr) {
    test::PlayEngine play;
    fixture(play, switchOn);
    PlayedRun run;
    EXPECT_NE(play.instantiate("Scenes/Start"), nullptr);
    EXPECT_TRUE(play.runUntil([&] { return runnerOf(play) != nullptr; }, 3.0));
    if (language) {
        EXPECT_TRUE(play.scene().service<engine::UiSystem>()->showLanguage(language));
    }
    GameMain* main = GameMain::Existing(play.scene());
    std::function<void(EventMsgArgs*)> onResult = [&](EventMsgArgs* args) {
        // Only the first result counts; a later one would overwrite the time and the outcome that
        // the tests compare.
        if (run.resultTime >= 0) return;
        run.resultTime = play.scene().time().time();
        run.won = static_cast<EventMsgArgs_Result*>(args)->Win;
    };
    main->RegisterMessage(EventMsgID::Result, MessageHandler::Of(onResult));
    HeadUI* label = UIRoot::Instance(play.scene()).FindUI<HeadUI>();
    run.labelExists = label != nullptr;
    // One press 0.1 seconds ahead, with no drag or release scripted after it, so every run gets
    // the same input.
    play.script({{play.now() + 0.1, engine::PointerEvent::Type::Down, {270, 200}}});
    std::string last;
    play.runUntil(
        [&] {
            if (label) {
                const std::string& now = label->TipsText()->text();
                // A pop is recorded when the text changes to something that is not empty. An empty
                // text between two pops resets last, which is how "+1", "", "+1" counts as two
                // pops and not one.
                if (!now.empty() && now != last) run.pops.push_back(now);
                last = now;
            }
            return run.resultTime >= 0;
        },
        60);
    if (Player* p = runnerOf(play); p && p->Data()) {
        run.property = p->Data()->Property;
        run.diamonds = p->Data()->Diamond;
    }
    return run;
}

} // namespace

TEST(PropertyChangeLabel, OnItPopsEachChangeOverTheFrogAndTheRunStaysTheSame) {
    PlayedRun on = playCourse(true);
    // Each run builds an engine of its own, so nothing carries over from the first to the second,
    // and the result times compared below are read from each scene's own clock.
    PlayedRun off = playCourse(false);
    EXPECT_TRUE(on.labelExists);
    // The pops follow the order along the course: the kisses at 44 and 76, the hat at 92, the
    // hazard at 108. The diamond at 60 pops nothing.
    EXPECT_EQ(on.pops, (std::vector<std::string>{"+1", "+1", "HAT", "-1"}));
    EXPECT_FALSE(off.labelExists) << "off, the game has no head label at all";
    EXPECT_TRUE(off.pops.empty());

    EXPECT_TRUE(off.won);
    EXPECT_EQ(on.won, off.won);
    EXPECT_EQ(on.property, 2);
    EXPECT_EQ(on.property, off.property);
    EXPECT_EQ(on.diamonds, off.diamonds);
    EXPECT_DOUBLE_EQ(on.resultTime, off.resultTime) << "the label changes nothing of the run";
}

TEST(PropertyChangeLabel, TheSlotNameComesInTheLanguageShown) {
    EXPECT_EQ(playCourse(true, "zh-Hans").pops, (std::vector<std::string>{"+1", "+1", "帽子", "-1"}));
}

TEST(PropertyChangeLabel, ARunnerThatReplacesADestroyedOneGetsTheLabelBack) {
    test::PlayEngine play;
    fixture(play, true);
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    ASSERT_TRUE(play.runUntil([&] { return runnerOf(play) != nullptr; }, 3.0));
    HeadUI* label = UIRoot::Instance(play.scene()).FindUI<HeadUI>();
    ASSERT_NE(label, nullptr);
    play.frames(2);
    EXPECT_EQ(label->Target(), &runnerOf(play)->object());

    // Only the runner goes; the label object lives on. The same HeadUI pointer is checked before
    // and after, first hidden and then shown again with the new runner as its target.
    play.scene().destroy(&runnerOf(play)->object());
    play.frames(2);
    EXPECT_FALSE(label->object().activeSelf()) << "no label over a runner that is gone";
    GameLevelMgr::Existing(play.scene())->LoadPlayer(1);
    ASSERT_NE(runnerOf(play), nullptr);
    play.frames(2);
    EXPECT_TRUE(label->object().activeSelf());
    EXPECT_EQ(label->Target(), &runnerOf(play)->object());
}

TEST(PropertyChangeLabel, TheLabelOpenerShowsAHeadLabelOverTheFrog) {
    test::PlayEngine play;
    DevScreens screens;
    registerDevScreens(screens);
    ASSERT_TRUE(screens.has("label"));
    {
        // The capture has a block of its own, so it covers just the refused opening and not the
        // scene started after it.
        test::LogCapture log;
        EXPECT_FALSE(screens.open(play.scene(), "label")) << "no runner yet";
        EXPECT_TRUE(log.hasError("label:"));
    }
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    ASSERT_TRUE(play.runUntil(
        [&] {
            GameLevelMgr* builder = GameLevelMgr::Existing(play.scene());
            return builder && builder->Own;
        },
        3.0));
    Player* frog = GameLevelMgr::Existing(play.scene())->Own.get();
    ASSERT_TRUE(screens.open(play.scene(), "label"));
    HeadUI* label = UIRoot::Instance(play.scene()).FindUI<HeadUI>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->object().activeInHierarchy());
    EXPECT_EQ(label->Target(), &frog->object());
    // No frame runs between the opening and these checks, so both texts have to be in place as
    // soon as open returns.
    EXPECT_EQ(label->BuffText()->text(), "Lv 1");
    EXPECT_EQ(label->TipsText()->text(), "+1");
    ASSERT_TRUE(screens.open(play.scene(), "label"));
    // Counts the direct children of the UI root, because FindUI hands back a single label and
    // would not reveal a second one made beside it.
    int labels = 0;
    for (engine::Object* child : UIRoot::Instance(play.scene()).object().children())
        labels += child->getComponent<HeadUI>() ? 1 : 0;
    EXPECT_EQ(labels, 1) << "opened again, the same label";
}

// The run report on the booted game: a line per result with the saved level and diamonds, the session
// finished only after its last result's screen opened, and a result without a run started counted as
// a fault.

#include "game/bot/run_report.h"
#include "game/core/reference_pool.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/screens/fail_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/succeed_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace game;

namespace {

class RunReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
        ASSERT_TRUE(play.runUntil([&] { return GameMain::Existing(play.scene()) != nullptr; }, 3.0));
        play.frames(1);
    }
    void result(bool win, int value) {
        GameMain::Existing(play.scene())
            ->SendMessage(ReferencePool::Acquire<EventMsgArgs_Result>().Fill(win, value, 0));
    }
    void start() { GameMain::Existing(play.scene())->SendMessage(EventMsgID::GameStart); }

    test::PlayEngine play;
    std::vector<RunLine> lines;
};

TEST_F(RunReportTest, ALinePerResultAndTheEndOnlyOnceTheLastResultsScreenIsOpen) {
    RunReport report(play.scene(), 2, [&](const RunLine& line) { lines.push_back(line); });
    report.AfterFrame(); // listens from here
    User::Instance(play.scene()).Data().money = 40;
    start();
    result(false, 0);
    report.AfterFrame();
    EXPECT_FALSE(report.Finished()) << "one of two runs";
    start();
    User::Instance(play.scene()).Data().money = 160; // the ending banks before it sends the result
    result(true, 120);
    // Not before the victory screen shows.
    MainUI* hud = UIRoot::Instance(play.scene()).FindUI<MainUI>();
    ASSERT_TRUE(hud && hud->succeedUI && hud->failUI);
    hud->succeedUI->Hide();
    hud->failUI->Hide(); // still open from the first run
    report.AfterFrame();
    EXPECT_FALSE(report.Finished());
    hud->succeedUI->object().setActive(true);
    report.AfterFrame();
    EXPECT_TRUE(report.Finished());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(FormatRunLine(lines[0]), "run=1 level=1 result=lost multiplier=1 diamonds=0 total=40");
    EXPECT_EQ(FormatRunLine(lines[1]), "run=2 level=1 result=won multiplier=1 diamonds=120 total=160");
    EXPECT_EQ(report.ExtraResults(), 0);
}

TEST_F(RunReportTest, AResultWithoutARunStartedSinceThePreviousIsCountedAndLogged) {
    RunReport report(play.scene(), 0, [&](const RunLine& line) { lines.push_back(line); });
    report.AfterFrame();
    test::LogCapture log;
    start();
    result(false, 0);
    EXPECT_EQ(report.ExtraResults(), 0);
    result(false, 0);
    EXPECT_EQ(report.ExtraResults(), 1);
    EXPECT_TRUE(log.hasError("a result without a run started"));
    EXPECT_EQ(lines.size(), 2u);
    report.AfterFrame();
    EXPECT_FALSE(report.Finished()) << "no number of runs was asked for";
}

} // namespace

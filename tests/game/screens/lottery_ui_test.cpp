// The lottery wheel on the real HUD template: the sector bounds, the swing between its turning points,
// the stop on a press, the pulse and the count-down to a callback that comes after the wheel has hidden,
// and the guards: one callback per opening, each opening from 0 degrees, no stop by the opening press.

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/event_trigger_listener.h"
#include "game/screens/lottery_ui.h"
#include "game/screens/main_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"
#include "tests/game/screens/hud_places.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace game;

namespace {

constexpr engine::Vec2 kAnywhere{270, 600};

TEST(LotterySectors, BoundsAreTheFloatsAsWritten) {
    struct Case {
        float angle;
        int sector;
    };
    const Case cases[] = {{35.5f, 0}, {10.01f, 0},  {10.0f, 1},  {0.0f, 1},    {-6.99f, 1},
                          {-7.0f, 2}, {-16.39f, 2}, {-16.4f, 3}, {-16.41f, 3}, {-35.5f, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(LotteryUI::SectorOf(c.angle), c.sector) << c.angle;
}

struct Call {
    int value;
    double at;       // game time
    bool wheelShown; // the wheel's own flag when the callback ran
};

class LotteryUITest : public ::testing::Test {
protected:
    LotteryUITest() {
        play.overlayText("Test/HudRoot", test::hud::kRoot);
        play.instantiate("Test/HudRoot");
        hud = UIRoot::Instance(play.scene()).LoadUI<MainUI>("UI/MainUI");
        if (hud) wheel = hud->lotteryUI.get();
    }
    void SetUp() override { ASSERT_NE(wheel, nullptr); }

    std::function<void(int)> record() {
        return [this](int value) { calls.push_back({value, gameTime(), wheel->object().activeSelf()}); };
    }
    double gameTime() { return play.scene().time().time(); }
    void runFor(double seconds) { play.runUntil(play.now() + seconds); }
    // A tap `after` seconds from now; runs to the frame it goes down in and returns the arrow's angle.
    float tapAndStop(double after) {
        double t = play.now() + after;
        play.script(test::PlayEngine::tap(t, kAnywhere));
        play.runUntil([&] { return play.now() >= t - 1e-9; }, t + 1);
        return wheel->Angle();
    }
    float label(int sector) {
        engine::Object* go = wheel->object().find("LotteryBtn/Text_" + std::to_string(sector + 1));
        return go ? go->transform().localScale().x : -1;
    }
    float arrowAngle() {
        return engine::deltaAngle(0, wheel->object().find("Arrows")->transform().localEulerAngles().z);
    }

    test::PlayEngine play;
    MainUI* hud = nullptr;
    LotteryUI* wheel = nullptr;
    std::vector<Call> calls;
};

TEST_F(LotteryUITest, TheTemplateHidesTheWheelAndFindsEveryPart) {
    test::LogCapture log;
    EXPECT_FALSE(wheel->object().activeSelf());
    wheel->OnShow({0, 0, 0}, record());
    play.frames(2);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_EQ(wheel->CountArr(), (std::array<int, 4>{5, 10, 30, 15}));
}

TEST_F(LotteryUITest, TheArrowSweepsBetweenItsTurningPointsAndShowsTheAngle) {
    wheel->OnShow({0, 0, 0}, record());
    float low = 0, high = 0;
    for (int frame = 0; frame < 180; ++frame) {
        play.frames(1);
        low = std::min(low, wheel->Angle());
        high = std::max(high, wheel->Angle());
        ASSERT_NEAR(arrowAngle(), wheel->Angle(), 1e-3) << "frame " << frame;
    }
    // A frame's step is 1.5 degrees: a turning point is overshot by less than that.
    EXPECT_GE(high, LotteryUI::TurnAngle);
    EXPECT_LT(high, LotteryUI::TurnAngle + 1.5f);
    EXPECT_LE(low, -LotteryUI::TurnAngle);
    EXPECT_GT(low, -LotteryUI::TurnAngle - 1.5f);
}

TEST_F(LotteryUITest, APressStopsItTheLabelPulsesAndTheHiddenWheelCallsBackOnce) {
    wheel->OnShow({0, 0, 0}, record());
    float stopped = tapAndStop(0.4);
    double stoppedAt = gameTime();
    int sector = LotteryUI::SectorOf(stopped);
    EXPECT_FALSE(wheel->Swinging());
    float biggest = 1;
    for (int frame = 0; frame < 50; ++frame) { // the pulse: five times up to 1.3 and back in 1 s
        play.frames(1);
        biggest = std::max(biggest, label(sector));
    }
    EXPECT_GT(biggest, 1.25f);
    EXPECT_FLOAT_EQ(wheel->Angle(), stopped);
    tapAndStop(0.05); // a press during the count-down changes nothing
    EXPECT_FLOAT_EQ(wheel->Angle(), stopped);
    runFor(1.0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, wheel->CountArr()[sector]);
    // The count-down's first step is in the frame of the press.
    EXPECT_NEAR(calls[0].at - stoppedAt, LotteryUI::CountDownSeconds - 1.0 / 120, 0.6 / 60);
    EXPECT_FALSE(calls[0].wheelShown) << "the wheel hides before it calls back";
    EXPECT_FLOAT_EQ(label(sector), 1.0f);
}

TEST_F(LotteryUITest, OnOverActsOnlyOnASwingingWheel) {
    wheel->OnOver(); // hidden
    runFor(1.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(wheel->object().activeSelf());

    wheel->OnShow({0, 0, 0}, record());
    runFor(0.3);
    wheel->OnOver();
    runFor(0.5);
    wheel->OnOver(); // counting down
    runFor(1.5);
    EXPECT_EQ(calls.size(), 1u);

    wheel->OnShow({0, 0, 0}, nullptr); // no callback: it just closes
    wheel->OnOver();
    runFor(1.3);
    EXPECT_FALSE(wheel->object().activeSelf());
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(LotteryUITest, EveryOpeningSwingsFromZeroSoTheSectorGivenIsTheOneDrawn) {
    wheel->OnShow({0, 0, 0}, record());
    ASSERT_NE(LotteryUI::SectorOf(tapAndStop(0.3)), LotteryUI::SectorOf(0)) << "stops past 10 degrees";
    runFor(1.3);
    wheel->OnShow({0, 0, 0}, record());
    EXPECT_FLOAT_EQ(wheel->Angle(), 0);
    EXPECT_NEAR(arrowAngle(), 0, 1e-4);
    float stopped = tapAndStop(1.0 / 60); // the first frame after the opening
    EXPECT_LT(std::abs(stopped), 1.6f);
    runFor(1.3);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].value, wheel->CountArr()[1]);
}

TEST_F(LotteryUITest, ACallbackThatOpensTheWheelAgainLeavesItOpen) {
    int rounds = 0;
    std::function<void(int)> again = [&](int) {
        if (++rounds == 1) wheel->OnShow({0, 0, 0}, again);
    };
    wheel->OnShow({0, 0, 0}, again);
    tapAndStop(0.2);
    runFor(1.3);
    EXPECT_EQ(rounds, 1);
    EXPECT_TRUE(wheel->Swinging());
    runFor(0.5);
    EXPECT_NE(wheel->Angle(), 0) << "it swings";
}

TEST_F(LotteryUITest, AnOpeningDuringTheCountDownDropsTheEarlierCallback) {
    wheel->OnShow({0, 0, 0}, record());
    int sector = LotteryUI::SectorOf(tapAndStop(0.3));
    runFor(0.35); // mid pulse
    std::vector<int> second;
    wheel->OnShow({0, 0, 0}, [&](int v) { second.push_back(v); });
    EXPECT_FLOAT_EQ(label(sector), 1.0f);
    runFor(2.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(wheel->Swinging());
}

TEST_F(LotteryUITest, ThePressThatOpensTheWheelDoesNotStopIt) {
    // A full-screen press target above the HUD that opens the wheel as its finger goes down.
    engine::Object& opener = play.scene().createObject("Opener", &UIRoot::Instance(play.scene()).object());
    auto& rect = opener.addComponent<engine::RectTransform>();
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setSizeDelta({0, 0});
    auto& target = opener.addComponent<engine::Image>();
    target.setColor({1, 1, 1, 0});
    target.setRaycastTarget(true);
    EventTriggerListener::Get(opener).onDown = [this](engine::Object&) {
        wheel->OnShow({0, 0, 0}, record());
    };
    play.frames(1);
    tapAndStop(0.1);
    EXPECT_TRUE(wheel->Swinging());
    runFor(1.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(wheel->Swinging());
}

} // namespace

// A wheel nobody stopped before the level ended must not swing over the next one; a prize already won
// (the count-down running) is still paid.
TEST_F(LotteryUITest, TheNextLevelClosesAWheelLeftSwingingButKeepsAPrizeBeingCounted) {
    wheel->OnShow({0, 0, 0}, record());
    runFor(0.5);
    hud->Init(20); // the next level is entered
    EXPECT_FALSE(wheel->object().activeSelf());
    EXPECT_FALSE(wheel->Swinging());
    runFor(1.5);
    EXPECT_TRUE(calls.empty());

    wheel->OnShow({0, 0, 0}, record());
    tapAndStop(0.3);
    hud->Init(20);
    runFor(1.5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, wheel->CountArr()[LotteryUI::SectorOf(wheel->Angle())]);
}

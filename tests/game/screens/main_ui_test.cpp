// The main HUD on its real template: where a press starts the run, the half-second press gap, the
// network check, what shows between and during runs, the labels and the finger hint's loop.

#include "engine/platform/network.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/screens/main_ui.h"
#include "game/ui/no_net_warning_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"
#include "tests/game/screens/hud_places.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Vec2;

namespace {

using test::hud::kBottomCentre;
using test::hud::kRoot;
using test::hud::kSettingButton;
using test::hud::kSkinButton;

// Window pixels (540 x 960, origin bottom left) of places on the HUD.
constexpr Vec2 kBottomLeftCorner{4, 4};
// Together with kLevelLabel this brackets the upper edge of the start area: a press at height 770
// starts the run, one at 819 does not.
constexpr Vec2 kBelowLevelLabel{270, 770};
// Four pixels in from the right side of the 540 pixel window, as the corner above is four from the
// left, so the two check that the area spans the full width.
constexpr Vec2 kLowerRightEdge{536, 300};
constexpr Vec2 kLevelLabel{270, 819};
constexpr Vec2 kDiamondCounter{470, 910};

class MainUITest : public ::testing::Test {
protected:
    // The options go to the play engine as it is built, which lets a derived fixture be offline
    // from the start.
    explicit MainUITest(test::PlayEngine::Options options = {}) : play(options) {
        play.overlayText("Test/HudRoot", kRoot);
        play.instantiate("Test/HudRoot");
        GameMain& main = GameMain::Instance(play.scene());
        main.RegisterMessage(EventMsgID::GameStart, MessageHandler::Of(countStart));
        // Level and money are set before the HUD is loaded and Init() runs, so the first labels
        // already show 12 and 345.
        User::Instance(play.scene()).Data().level = 12;
        User::Instance(play.scene()).Data().money = 345;
        hud = UIRoot::Instance(play.scene()).LoadUI<MainUI>("UI/MainUI");
        // Init() enters a level. Its argument comes back as MaxLevel() and is not the level shown
        // on the label.
        if (hud) hud->Init(20);
    }

    engine::Object* at(const char* path) { return hud->object().find(path); }
    // Asks for activity in the whole hierarchy, so a part under a hidden parent counts as hidden.
    // A path that finds nothing counts as hidden too.
    bool shown(const char* path) {
        engine::Object* o = at(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const char* path) { return at(path)->getComponent<engine::Text>()->text(); }
    int warnings() {
        int n = 0;
        // Only direct children of the UI root are looked at, and a warning that is hidden but
        // still there is not counted.
        for (engine::Object* child : UIRoot::Instance(play.scene()).object().children())
            if (child->getComponent<NoNetWarningUI>() && child->activeSelf()) ++n;
        return n;
    }

    test::PlayEngine play;
    int starts = 0;
    std::function<void(EventMsgArgs*)> countStart = [this](EventMsgArgs*) { ++starts; };
    MainUI* hud = nullptr;
};

TEST_F(MainUITest, TemplateLoadsWithEveryPartItUses) {
    test::LogCapture log;
    ASSERT_NE(hud, nullptr);
    play.frames(2);
    EXPECT_FALSE(log.hasError("MainUI"));
    EXPECT_FALSE(log.hasError("sprite"));
}

// One place to press, with the name that a failure reports and whether a run is expected to start
// from it.
struct Press {
    const char* where;
    Vec2 at;
    bool starts;
};

TEST_F(MainUITest, APressAnywhereInTheLowerAreaStartsTheRunAndNowhereElse) {
    const Press presses[] = {
        {"bottom centre", kBottomCentre, true},
        {"bottom left corner", kBottomLeftCorner, true},
        {"just below the level label", kBelowLevelLabel, true},
        {"lower right edge", kLowerRightEdge, true},
        {"level label", kLevelLabel, false},
        {"diamond counter", kDiamondCounter, false},
        {"skin button", kSkinButton, false},
        {"settings button", kSettingButton, false},
    };
    // Script times count from launch, so 0.6 puts the first press just past the half second in
    // which presses are ignored.
    double t = 0.6;
    for (const Press& press : presses) {
        SCOPED_TRACE(press.where);
        // A start hides the start area's guide and puts the HUD in its running state, so each
        // press needs the level entered afresh.
        hud->Init(20);
        // The counter runs on through the whole loop, so each press is judged by the difference:
        // after the first start it stands at 1, and the second press must take it to 2.
        int before = starts;
        play.script(test::PlayEngine::tap(t, press.at));
        play.runUntil(t + 0.2);
        EXPECT_EQ(starts - before, press.starts ? 1 : 0);
        t += 1.0; // past the press gap of the last start
    }
}

TEST_F(MainUITest, PressesWithinHalfASecondOfLaunchOrOfTheLastStartAreIgnored) {
    // One tap on either side of the half-second bound. The ignored tap at 0.4 must not open a gap
    // of its own, or the one at 0.6 would be refused as well.
    auto events = test::PlayEngine::tap(0.4, kBottomCentre);
    for (auto e : test::PlayEngine::tap(0.6, kBottomCentre))
        events.push_back(e);
    play.script(events);
    play.runUntil(0.5);
    EXPECT_EQ(starts, 0);
    play.runUntil(0.7);
    EXPECT_EQ(starts, 1);
    // Despite its name this returns the time of the last start, about 0.6 here, and not a length
    // of time. The tolerance of 0.02 leaves room for the frame in which the tap is handled.
    double started = hud->StartGameGap();
    EXPECT_NEAR(started, 0.6, 0.02);

    // A retry enters the level again at once: a press 0.3 s after the start is ignored, one 0.7 s after
    // counts.
    hud->Init(20);
    // These fall at about 0.9 and 1.3. The second is only 0.4 s after the ignored one yet must
    // count, which shows that the gap is measured from the last start and not from the last press.
    events = test::PlayEngine::tap(started + 0.3, kBottomCentre);
    for (auto e : test::PlayEngine::tap(started + 0.7, kBottomCentre))
        events.push_back(e);
    play.script(events);
    play.runUntil(started + 0.5);
    EXPECT_EQ(starts, 1);
    play.runUntil(started + 0.8);
    EXPECT_EQ(starts, 2);
}

TEST_F(MainUITest, BetweenRunsEverythingShowsAndDuringARunOnlyDiamondsAndSettings) {
    EXPECT_EQ(text("Game/Top/LevelProgress/LevelTxt"), "12");
    EXPECT_EQ(text("Game/Top/Diamond/Txt"), "345");
    for (const char* path : {"Game/Top/LevelProgress", "Game/Down/Guide_img", "Game/Down/Guide_img/Finger",
                             "Game/RightCenter/SkinBtn", "Game/Top/Diamond", "Game/Top/SettingBtn"})
        EXPECT_TRUE(shown(path)) << path;
    EXPECT_FALSE(shown("Game/Top/Progress"));

    // Called directly, with no press, so the half-second gap does not come into it and no frame
    // has to run before the checks.
    hud->GameStart();
    EXPECT_EQ(starts, 1);
    for (const char* path :
         {"Game/Top/LevelProgress", "Game/Down/Guide_img", "Game/RightCenter/SkinBtn", "Game/Top/Progress"})
        EXPECT_FALSE(shown(path)) << path;
    EXPECT_TRUE(shown("Game/Top/Diamond"));
    EXPECT_TRUE(shown("Game/Top/SettingBtn"));

    // The next level's entry shows the saved level unchanged, past the number of layouts.
    User::Instance(play.scene()).Data().level = 41;
    hud->Init(20);
    EXPECT_EQ(text("Game/Top/LevelProgress/LevelTxt"), "41");
    // The saved level of 41 lies beyond the 20 passed to Init(), and neither number changes the
    // other.
    EXPECT_EQ(hud->MaxLevel(), 20);
    EXPECT_TRUE(shown("Game/Down/Guide_img"));
}

TEST_F(MainUITest, DiamondCountIsPlainDecimal) {
    const std::pair<int, const char*> cases[] = {{0, "0"}, {-12, "-12"}, {1234567, "1234567"}};
    for (auto [value, shownText] : cases) {
        hud->SetDiamond(value);
        EXPECT_EQ(text("Game/Top/Diamond/Txt"), shownText);
    }
}

TEST_F(MainUITest, FingerSwingsLeftAndBackForever) {
    engine::Object* finger = at("Game/Down/Guide_img/Finger");
    ASSERT_NE(finger, nullptr);
    // One swing out and back takes two seconds: x is -240 at the odd seconds and 0 at the even
    // ones. Sampling a second round shows that the movement repeats and does not end after one.
    const std::pair<double, float> samples[] = {{1.0, -240}, {2.0, 0}, {3.0, -240}, {4.0, 0}};
    for (auto [t, x] : samples) {
        play.runUntil(t);
        EXPECT_NEAR(finger->transform().localPosition().x, x, 1.0f) << "at " << t << " s";
    }
}

class OfflineMainUITest : public MainUITest {
protected:
    OfflineMainUITest() : MainUITest({.offline = true}) {}
};

TEST_F(OfflineMainUITest, OfflinePressesShowOneWarningAndTheHudKeepsWaiting) {
    // The taps are 0.7 s apart and the first comes 0.7 s after launch, so the press gap lets both
    // through and only the network check can hold them back.
    auto events = test::PlayEngine::tap(0.7, kBottomCentre);
    for (auto e : test::PlayEngine::tap(1.4, kBottomCentre))
        events.push_back(e);
    play.script(events);
    play.runUntil(1.0);
    EXPECT_EQ(warnings(), 1);
    play.runUntil(1.6);
    EXPECT_EQ(warnings(), 1) << "a second press shows the same warning, never a second one";
    EXPECT_EQ(starts, 0);
    // A refused press must not be recorded as a start, so the time of the last start is still
    // zero.
    EXPECT_EQ(hud->StartGameGap(), 0.0);
    EXPECT_TRUE(shown("Game/Down/Guide_img"));
    EXPECT_TRUE(shown("Game/Top/LevelProgress"));
}

TEST_F(OfflineMainUITest, TheWarningChecksAgainOnItsButtonAndHidesWhenTheNetworkIsBack) {
    play.script(test::PlayEngine::tap(0.7, kBottomCentre));
    play.runUntil(1.0);
    auto* warning = UIRoot::Instance(play.scene()).FindUI<NoNetWarningUI>();
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(warning->RetryBtn.get(), nullptr) << "the template's check-again button";
    EXPECT_FALSE(warning->CheckAgain()) << "still offline";
    // Leaves the warning up long enough for its own timed checks to run, which must not hide it
    // while the network is away.
    play.runUntil(3.0);
    EXPECT_EQ(warnings(), 1) << "the checks of its own find no network either";
    // The network returns (no reachability service counts as online): the next check hides it.
    play.scene().setService<engine::NetworkReachability>(nullptr);
    // A full check interval plus 0.1 s contains at least one check, wherever in its interval the
    // warning was when the network came back.
    play.runUntil(3.0 + NoNetWarningUI::CheckSeconds + 0.1);
    EXPECT_EQ(warnings(), 0);
    // This time is absolute and has to lie after the wait above, which holds while CheckSeconds is
    // below 1.4. The start it brings shows that the warning no longer stands in the way.
    play.script(test::PlayEngine::tap(4.5, kBottomCentre));
    play.runUntil(5.0);
    EXPECT_EQ(starts, 1);
}

} // namespace

// The victory and fail screens on the real HUD template: unlock progress by level, the video bonus and
// its payout, the delayed cancel and retry buttons, the skip outcome, a missing bonus multiplier, and the
// diamond flight that lands the payout on the HUD's counter.

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_gates.h"
#include "game/ads/ad_play_mgr.h"
#include "game/audio/sound_extension.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/level/table_data.h"
#include "game/screens/fail_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/succeed_ui.h"
#include "game/screens/unlock_ui.h"
#include "game/ui/loading_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/ads/ad_fakes.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace game;

namespace {

constexpr const char* kRoot = R"({"name":"UIRoot","components":[{"type":"Canvas"},
    {"type":"CanvasScaler","referenceResolution":[750,1334]},{"type":"UIRoot"}]})";

// The sounds asked for, by name, in order.
struct RecordedSounds : SoundPort {
    std::vector<std::string> names;
    void PlaySound(std::string_view name) override { names.emplace_back(name); }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

class ResultScreensTest : public ::testing::Test {
protected:
    // The order matters: a replacement ParamTable has to be in place before TableDataMgr::Init,
    // and the ad source and overlay are set before the HUD loads. A null paramTable leaves the
    // table as it is. Members with initialisers, such as onEnter, are ready before this body runs.
    explicit ResultScreensTest(const char* paramTable = nullptr) {
        play.scene().setService<SoundPort>(&sounds);
        if (paramTable) play.overlayText("Cfg/ParamTable", paramTable);
        play.overlayText("Test/HudRoot", kRoot);
        play.instantiate("Test/HudRoot");
        TableDataMgr::Instance(play.scene()).Init();
        GameMain::Instance(play.scene()).RegisterMessage(EventMsgID::EnterGame, MessageHandler::Of(onEnter));
        rewarded().SetSource(&ads);
        VideoADPlayMgr::Instance(play.scene()).SetOverlay(&overlay);
        hud = UIRoot::Instance(play.scene()).LoadUI<MainUI>("UI/MainUI");
    }

    RewardedVideoAD& rewarded() { return RewardedVideoAD::Instance(play.scene()); }
    GameData& data() { return User::Instance(play.scene()).Data(); }
    SucceedUI& succeed() { return *hud->succeedUI; }
    FailUI& fail() { return *hud->failUI; }
    engine::Object& at(engine::Component& screen, const char* path) { return *screen.object().find(path); }
    bool shown(engine::Component& screen, const char* path) { return at(screen, path).activeInHierarchy(); }
    std::string text(engine::Component& screen, const char* path) {
        return at(screen, path).getComponent<engine::Text>()->text();
    }
    // Invokes the button's handlers directly, with no pointer event, so the click itself does not
    // prove that the button can be seen. Tests that care check shown first.
    void click(engine::Component& screen, const char* path) {
        at(screen, path).getComponent<engine::Button>()->onClick().invoke();
    }
    void runFor(double seconds) { play.runUntil(play.now() + seconds); }
    std::string counter() {
        return hud->object().find("Game/Top/Diamond/Txt")->getComponent<engine::Text>()->text();
    }
    // Flight images still showing.
    int flying() {
        // Slots without an image are skipped. activeInHierarchy is also false under a hidden
        // parent, so the images of a closed screen do not count as flying.
        auto& images = succeed().Diamonds();
        return static_cast<int>(std::count_if(images.begin(), images.end(), [](const auto& image) {
            return image && image->object().activeInHierarchy();
        }));
    }
    // A won run as the flow delivers it: the payout is banked, the screen opens, then Money brings the
    // balance.
    void win(int balanceBefore, int payout) {
        // With win(100, 35) the money becomes 135, the counter is set to 100, the screen opens
        // with 35, and only then is the counter asked to show 135. Because the screen is already
        // open at that last call, the flight can hold the counter at 100 until the diamonds land.
        data().money = balanceBefore + payout;
        hud->SetDiamond(balanceBefore);
        hud->ShowSucceed(payout, 0);
        hud->SetDiamond(data().money);
    }

    test::PlayEngine play;
    RecordedSounds sounds;
    test::CountingOverlay overlay;
    test::ScriptedAdSource ads;
    MainUI* hud = nullptr;
    // Empty until an EnterGame arrives, so a message that never came is not mistaken for a replay,
    // which is false. It keeps its value until the next message.
    std::optional<bool> entered; // NextLevel of the last EnterGame
    int enters = 0;
    std::function<void(EventMsgArgs*)> onEnter = [this](EventMsgArgs* args) {
        ++enters;
        entered = static_cast<EventMsgArgs_EnterGame*>(args)->NextLevel;
    };
};

struct Progress {
    int level;
    int picture; // -1: both pictures hidden
    float fillFrom, fillTo;
    const char* text;
    bool unlock;
};

TEST_F(ResultScreensTest, VictoryShowsTheUnlockProgressOfTheLevelWon) {
    // The rows follow three levels to a picture. Level 5 gives picture (5 - 1) / 3 = 1 and step (5
    // - 1) % 3 = 1, so its bar goes from 0.33 to 0.66. Level 12 completes picture 3, and level 13
    // has no picture left.
    for (const Progress& c : {Progress{1, 0, 0, 0.33f, "33%", false}, Progress{3, 0, 0.66f, 1, "100%", true},
                              Progress{5, 1, 0.33f, 0.66f, "66%", false},
                              Progress{12, 3, 0.66f, 1, "100%", true}, Progress{13, -1, 0, 0, "", false}}) {
        SCOPED_TRACE(c.level);
        UIRoot& uiRoot = UIRoot::Instance(hud->scene());
        // The popup stays open once a full bar has opened it. Without this, the row for level 5
        // would still see the one from level 3.
        if (UnlockUI* earlier = uiRoot.FindUI<UnlockUI>()) earlier->object().setActive(false);
        data().level = c.level;
        hud->ShowSucceed(10, 0);
        UnlockUI* popup = uiRoot.FindUI<UnlockUI>();
        EXPECT_EQ(popup && popup->object().activeSelf(), c.unlock) << "the unlock popup opens on a full bar";
        EXPECT_EQ(succeed().PictureIndex(), c.picture);
        EXPECT_EQ(text(succeed(), "Top/ImageProgressTxt"), c.text);
        EXPECT_EQ(shown(succeed(), "Top/Image_1"), c.picture >= 0);
        EXPECT_EQ(shown(succeed(), "Top/Image_2"), c.picture >= 0);
        if (c.picture < 0) continue;
        auto* fill = at(succeed(), "Top/Image_1").getComponent<engine::Image>();
        EXPECT_NEAR(fill->fillAmount(), c.fillFrom, 0.011);
        runFor(SucceedUI::FillSeconds + 0.05);
        // The end value is checked to 1e-4, close enough to tell 0.33 from a true third; the start
        // is checked more loosely.
        EXPECT_NEAR(fill->fillAmount(), c.fillTo, 1e-4);
    }
}

TEST_F(ResultScreensTest, WhatAResultOpensIsMadeHiddenWithTheHudAndReused) {
    // The frame a result arrives in only fills and shows: the popup and the overlay exist, hidden, from the
    // HUD's creation on, and every later opening reuses them.
    UIRoot& uiRoot = UIRoot::Instance(hud->scene());
    // The pointer argument only carries the type to look for and is never followed, which is why
    // callers pass a cast nullptr.
    auto count = [&uiRoot]<class T>(T*) {
        return std::count_if(uiRoot.object().children().begin(), uiRoot.object().children().end(),
                             [](engine::Object* child) { return child->getComponent<T>() != nullptr; });
    };
    ASSERT_EQ(count(static_cast<UnlockUI*>(nullptr)), 1);
    ASSERT_EQ(count(static_cast<LoadingUI*>(nullptr)), 1);
    UnlockUI* popup = uiRoot.FindUI<UnlockUI>();
    EXPECT_FALSE(popup->object().activeSelf());
    EXPECT_FALSE(uiRoot.FindUI<LoadingUI>()->object().activeSelf());

    // Levels 3 and 6 both fill the bar and so both open the popup. Hiding it at the end of each
    // pass makes the next opening a real one.
    for (int level : {3, 6}) {
        data().level = level;
        hud->ShowSucceed(10, 0);
        EXPECT_EQ(uiRoot.FindUI<UnlockUI>(), popup);
        EXPECT_TRUE(popup->object().activeSelf());
        popup->Hide();
    }
    uiRoot.ShowLoadingUI();
    uiRoot.HideLoadingUI();
    EXPECT_EQ(count(static_cast<UnlockUI*>(nullptr)), 1);
    EXPECT_EQ(count(static_cast<LoadingUI*>(nullptr)), 1);
}

TEST_F(ResultScreensTest, TheWatchedVideoPaysTheMultipliedBonusAndEntersTheNextLevel) {
    // The bonus is 3 * 35 = 105, which takes 100 to 205. The 35 of the run itself is not in the
    // sum, because this test calls ShowSucceed directly and not win, which banks the payout.
    data().money = 100;
    hud->ShowSucceed(35, 0);
    EXPECT_TRUE(succeed().object().activeSelf());
    EXPECT_EQ(text(succeed(), "Top/DiamondImg/Txt"), "+35");
    EXPECT_EQ(text(succeed(), "Top/LookBtn/Txt"), "+105"); // row 5 holds 3
    click(succeed(), "Top/LookBtn");
    EXPECT_FALSE(succeed().object().activeSelf());
    EXPECT_EQ(data().money, 205);
    EXPECT_EQ(entered, std::optional<bool>(true));
}

TEST_F(ResultScreensTest, AFailedVideoEntersTheNextLevelWithoutTheBonus) {
    ads.answerNow = false;
    data().money = 100;
    hud->ShowSucceed(0, 0);
    EXPECT_EQ(text(succeed(), "Top/LookBtn/Txt"), "+0");
    click(succeed(), "Top/LookBtn");
    EXPECT_EQ(data().money, 100);
    EXPECT_EQ(entered, std::optional<bool>(true));
}

TEST_F(ResultScreensTest, TheCancelButtonShowsTwoSecondsAfterTheLastShowAndEntersTheNextLevel) {
    hud->ShowSucceed(10, 0);
    // A delay left over from the first show would bring the button up at 2.0 seconds, yet it must
    // still be hidden at 3.0. The second show at 1.5 makes it due at 3.5, and the next check comes
    // at 3.6.
    runFor(1.5);
    hud->ShowSucceed(10, 0);
    runFor(1.5);
    EXPECT_FALSE(shown(succeed(), "Top/CancelBtn"));
    runFor(0.6);
    ASSERT_TRUE(shown(succeed(), "Top/CancelBtn"));
    click(succeed(), "Top/CancelBtn");
    EXPECT_EQ(entered, std::optional<bool>(true));
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(succeed().object().activeSelf());
}

TEST_F(ResultScreensTest, TheRetryButtonShowsTwoSecondsAfterTheLastShowAndReplaysTheLevel) {
    hud->ShowFail();
    EXPECT_TRUE(fail().object().activeSelf());
    EXPECT_TRUE(shown(fail(), "LookBtn"));
    runFor(1.5);
    hud->ShowFail();
    runFor(1.5);
    EXPECT_FALSE(shown(fail(), "RetryBtn"));
    runFor(0.6);
    ASSERT_TRUE(shown(fail(), "RetryBtn"));
    click(fail(), "RetryBtn");
    // False asks for the same level again, where the victory screen's cancel button sends true.
    EXPECT_EQ(entered, std::optional<bool>(false));
    EXPECT_FALSE(fail().object().activeSelf());
}

TEST_F(ResultScreensTest, TheSkipButtonEntersTheNextLevelOnlyWhenTheVideoWasWatched) {
    // The watched case comes first so that the second pass has to turn entered from true to false;
    // a value left over from the first would fail.
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        ads.answerNow = watched;
        hud->ShowFail();
        click(fail(), "LookBtn");
        EXPECT_FALSE(fail().object().activeSelf());
        EXPECT_EQ(entered, std::optional<bool>(watched));
    }
}

TEST_F(ResultScreensTest, TheFailScreenSoundsAsItOpensAndEachLandingDiamondChimes) {
    hud->ShowFail();
    EXPECT_EQ(sounds.count("fail"), 1);
    fail().Hide();
    // A payout of 3 sends three diamonds, so three chimes mean one for each landing.
    win(100, 3);
    EXPECT_EQ(sounds.count("coin"), 0) << "nothing has landed yet";
    runFor(2);
    ASSERT_TRUE(succeed().IsClose());
    EXPECT_EQ(sounds.count("coin"), 3);
    EXPECT_EQ(sounds.count("fail"), 1);
}

// The images field is the number expected in the air at the start: a payout of 3 sends one for
// each diamond, while 35 is held to FlightSize.
struct Flight {
    int payout;
    int images;
};

TEST_F(ResultScreensTest, ThePayoutFliesToTheCounterWhichCountsUpToTheBalanceWithTheLastDiamond) {
    for (Flight c : {Flight{35, SucceedUI::FlightSize}, Flight{3, 3}}) {
        SCOPED_TRACE(c.payout);
        win(100, c.payout);
        EXPECT_EQ(flying(), c.images);
        EXPECT_EQ(counter(), "100") << "the balance before the payout while the diamonds are in the air";
        int last = 100;
        // The limit of 10 on the engine's clock ends the loop if the flight never finishes, and
        // the IsClose check after it then fails. Small steps let the counter be read between
        // landings.
        while (!succeed().IsClose() && play.now() < 10) {
            runFor(1.0 / 60);
            const int shown = std::stoi(counter());
            EXPECT_GE(shown, last) << "the counter only counts up";
            if (!succeed().IsClose()) {
                EXPECT_LT(shown, 100 + c.payout) << "the balance lands with the last one";
            }
            last = shown;
        }
        EXPECT_TRUE(succeed().IsClose());
        EXPECT_EQ(counter(), std::to_string(100 + c.payout));
        EXPECT_EQ(flying(), 0);
        succeed().Hide();
    }
}

TEST_F(ResultScreensTest, ClosingTheScreenMidFlightLandsTheCountAndLeavesNoDiamondBehind) {
    win(100, 35);
    runFor(0.3);
    ASSERT_GT(flying(), 0);
    succeed().Hide();
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(counter(), "135");
    hud->SetDiamond(140); // a later Money shows at once: nothing holds the counter any more
    EXPECT_EQ(counter(), "140");
    // Runs on long enough for a landing left over from the closed flight to show itself by moving
    // the counter off 140.
    runFor(1.0);
    EXPECT_EQ(counter(), "140");
    // Hiding the screen early settles the count but does not pass for a flight that ran to its
    // end.
    EXPECT_FALSE(succeed().IsClose());

    // The next win flies afresh.
    win(140, 10);
    EXPECT_EQ(flying(), SucceedUI::FlightSize);
    runFor(0.85);
    EXPECT_TRUE(succeed().IsClose());
    EXPECT_EQ(counter(), "150");
}

TEST_F(ResultScreensTest, ShowingAgainMidFlightStartsOneFreshFlight) {
    win(100, 35);
    runFor(0.45);
    // The second win starts from 135, the first payout counted in full, while the first flight is
    // still under way. The counter has to jump to 135 at once and then end on 155, with nothing of
    // the first flight added on top.
    win(135, 20);
    EXPECT_EQ(counter(), "135");
    runFor(0.85);
    EXPECT_TRUE(succeed().IsClose());
    EXPECT_EQ(counter(), "155");
    EXPECT_EQ(flying(), 0);
}

TEST_F(ResultScreensTest, NothingFliesForAnEmptyPayout) {
    win(100, 0);
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(counter(), "100");
    runFor(1.0);
    // With no last diamond to land, nothing marks the flight as finished, however long the screen
    // stays up.
    EXPECT_FALSE(succeed().IsClose());
}

TEST_F(ResultScreensTest, TheFlightEndsOnTheHudsDiamondIcon) {
    hud->ShowSucceed(10, 0);
    // A frame has to run so that the layout is up to date before positions are read. They are
    // compared on screen because the two objects sit under different parents, where local
    // coordinates would not match.
    play.frames(1);
    auto centre = [](engine::Object& o) {
        return o.getComponent<engine::RectTransform>()->localToScreen({0, 0});
    };
    const engine::Vec2 end = centre(at(succeed(), "Top/FlyEndPos"));
    const engine::Vec2 icon = centre(*hud->object().find("Game/Top/Diamond/Icon"));
    EXPECT_NEAR(end.x, icon.x, 2);
    EXPECT_NEAR(end.y, icon.y, 2);
}

struct NoMultiplier : ResultScreensTest, ::testing::WithParamInterface<const char*> {
    // GetParam is static and gtest sets the parameter before it constructs the test, so it can be
    // read while the bases are still being built. The table has to go in through the base
    // constructor, since that is where Init reads the tables.
    NoMultiplier() : ResultScreensTest(GetParam()) {}
};

TEST_P(NoMultiplier, IsAnErrorAndHidesTheBonusButTheRunPaysAndLeadsOn) {
    test::LogCapture log;
    data().money = 50;
    hud->ShowSucceed(35, 0);
    EXPECT_TRUE(log.hasError("ParamTable row 5"));
    EXPECT_EQ(text(succeed(), "Top/DiamondImg/Txt"), "+35");
    EXPECT_FALSE(shown(succeed(), "Top/LookBtn"));
    runFor(SucceedUI::CancelDelay + 0.05);
    click(succeed(), "Top/CancelBtn");
    // The 35 is only displayed here: neither showing the screen nor leaving it by the cancel
    // button changes the money.
    EXPECT_EQ(data().money, 50);
    EXPECT_EQ(entered, std::optional<bool>(true));
}

// Two ways to have no multiplier: a table without row 5, and a row 5 whose value is not a number.
// Both have to end the same way.
INSTANTIATE_TEST_SUITE_P(RowFive, NoMultiplier,
                         ::testing::Values(R"({"tables":[{"ID":1,"Value":"20"}]})",
                                           R"({"tables":[{"ID":5,"Value":"three"}]})"));

} // namespace

// The ad play managers: the interstitial cadence, ads switched off, gates that fail, answer late or
// never (the 15 s game-time time-out, also under a slowed clock), one answer per request, and a second
// request while one is waiting.

#include "engine/core/scene.h"
#include "engine/motion/tweens.h"
#include "game/ads/ad_play_mgr.h"
#include "game/ui/ui_root.h"
#include "tests/game/ads/ad_fakes.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;

namespace {

// Drives the two ad play managers through a scripted ad source and a counting overlay, and
// compares the order of callbacks with what callers should hear. A request runs from a manager's
// Open to its gate, InterstitialAD or RewardedVideoAD, and on to the source, which answers inside
// the call or holds the answer until a test releases it. The time-out runs on the scene's Tweens
// service, so time passes only when play steps it. Managers and gates live in the scene; overlay,
// source, switch and list of heard callbacks belong to the fixture. The gates have their source
// from the start, but each test must connect a gate to its manager.
class AdPlayTest : public ::testing::Test {
protected:
    AdPlayTest() {
        interstitial = &InterstitialAD::Instance(scene);
        rewarded = &RewardedVideoAD::Instance(scene);
        insert = &InsertADPlayMgr::Instance(scene);
        video = &VideoADPlayMgr::Instance(scene);
        interstitial->SetSource(&source);
        rewarded->SetSource(&source);
        // The casts give the list one element type; two different pointer types would not deduce
        // one.
        for (ADPlayMgrBase* mgr : {static_cast<ADPlayMgrBase*>(insert), static_cast<ADPlayMgrBase*>(video)}) {
            mgr->SetOverlay(&overlay);
            // Reads the fixture's flag at the time of asking, so a test can switch ads off and on
            // without setting this again.
            mgr->SetAdsOn([this] { return adsOn; });
        }
    }

    // One result through the cadence; what the caller heard.
    void result() {
        insert->Open([this](bool ok) { heard.push_back(ok ? "complete(true)" : "complete(false)"); },
                     [this] { heard.push_back("noInter"); });
    }
    void reward() {
        video->Open([this](bool ok) { heard.push_back(ok ? "reward(true)" : "reward(false)"); });
    }
    // Frames of 1/60 s real time under the scene's time scale.
    void play(double realSeconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.2 s gives 12 frames, and a product that
        // falls just short of a whole number does not lose one.
        for (int i = 0, n = static_cast<int>(realSeconds * 60 + 0.5); i < n; ++i) {
            // The clock moves first, so the timers are stepped with this frame's time.
            scene.time().advance(1.0 / 60);
            tweens.stepSequencesAndTimers();
        }
    }

    // Members are destroyed in reverse order, which would take tweens away before scene. Clearing
    // the scene in the destructor body runs while both still exist.
    ~AdPlayTest() override { scene.clear(); } // objects go before the Tweens service

    engine::Scene scene;
    engine::Tweens tweens{scene};
    test::CountingOverlay overlay;
    test::ScriptedAdSource source;
    InterstitialAD* interstitial = nullptr;
    RewardedVideoAD* rewarded = nullptr;
    // Owned by the scene. A test that destroys the manager's object must not use this pointer
    // again unless it points it at the new manager.
    InsertADPlayMgr* insert = nullptr;
    VideoADPlayMgr* video = nullptr;
    bool adsOn = true;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

} // namespace

TEST_F(AdPlayTest, InterstitialCadenceByGap) {
    struct Case {
        int gap;
        Heard heard;
    };
    // An ad is due at every gap-th result. With 3, results one and two are passed over, the third
    // shows an ad and the fourth starts a new count. A gap of 0 acts like 1.
    const Case cases[] = {
        {2, {"noInter", "complete(true)", "noInter", "complete(true)"}},
        {3, {"noInter", "noInter", "complete(true)", "noInter"}},
        {1, {"complete(true)", "complete(true)", "complete(true)", "complete(true)"}},
        {0, {"complete(true)", "complete(true)", "complete(true)", "complete(true)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        scene.destroyImmediate(&insert->object()); // a fresh manager: the count starts at 0
        // Overlay and gate have to be set again on the new manager. The ads switch is left unset,
        // and the expected completions show that ads then play.
        InsertADPlayMgr& fresh = InsertADPlayMgr::Instance(scene);
        fresh.SetOverlay(&overlay);
        fresh.SetGate(interstitial);
        fresh.SetInterADGap(c.gap);
        // Both result() and the next round's destroyImmediate go through this pointer, so it must
        // follow the new manager.
        insert = &fresh;
        heard.clear();
        // Resets the counters in place; the address handed to the manager stays valid.
        overlay = {};
        for (int i = 0; i < 4; ++i)
            result();
        EXPECT_EQ(heard, c.heard);
        int shown = static_cast<int>(std::count(c.heard.begin(), c.heard.end(), "complete(true)"));
        EXPECT_EQ(overlay.shows, shown);
        EXPECT_EQ(overlay.hides, shown);
        EXPECT_FALSE(overlay.visible);
        // The source answers inside Open, so no time-out may be left running afterwards.
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

TEST_F(AdPlayTest, InterstitialLogsItsDecision) {
    test::LogCapture log;
    insert->SetGate(interstitial);
    result();
    EXPECT_TRUE(log.hasTrace("没有插页，直接显示结算........."));
    // No gap was set, and the second result is already the one that shows an ad: the default
    // cadence is every second result.
    result();
    EXPECT_TRUE(log.hasTrace("显示插页广告"));
}

TEST_F(AdPlayTest, AdsOffSkipsEveryInterstitialWithoutCountingAndGrantsRewards) {
    insert->SetGate(interstitial);
    video->SetGate(rewarded);
    adsOn = false;
    for (int i = 0; i < 3; ++i)
        result();
    reward();
    EXPECT_EQ(heard, (Heard{"noInter", "noInter", "noInter", "reward(true)"}));
    // Three results passed with ads off and none was counted, although a reward was granted
    // without asking the source.
    EXPECT_EQ(insert->CurInterAdGap(), 0);
    EXPECT_EQ(overlay.shows, 0);
    EXPECT_EQ(source.requests, 0);
    adsOn = true;
    result();
    EXPECT_EQ(heard.back(), "noInter") << "the count starts where it was";
}

TEST_F(AdPlayTest, GateThatFailsAnswersFalseAtOnceAndStopsTheTimeOut) {
    insert->SetGate(interstitial);
    // With a gap of 1 the very first result reaches the gate.
    insert->SetInterADGap(1);
    source.answerNow = false;
    result();
    EXPECT_EQ(heard, Heard{"complete(false)"});
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_FALSE(overlay.visible);
    // Well past 15 s, so a time-out that had survived the answer would add a second entry.
    play(20);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AdPlayTest, GateThatNeverAnswersTimesOutAfterFifteenGameSecondsOnce) {
    struct Case {
        float timeScale;
        double realSecondsToTimeOut;
    };
    // The limit counts game time: at a scale of 0.3, 15 game seconds take 15 / 0.3 = 50 real
    // seconds.
    for (Case c : {Case{1.0f, 15.0}, Case{0.3f, 50.0}}) {
        SCOPED_TRACE(c.timeScale);
        heard.clear();
        scene.time().setTimeScale(c.timeScale);
        video->SetGate(rewarded);
        source.mode = test::ScriptedAdSource::Mode::Hold;
        reward();
        EXPECT_TRUE(overlay.visible);
        EXPECT_TRUE(heard.empty());
        // Stops 0.1 s short and then steps 0.2 s across the limit, which pins the moment from both
        // sides.
        play(c.realSecondsToTimeOut - 0.1);
        EXPECT_TRUE(heard.empty()) << "not before the time-out";
        play(0.2);
        EXPECT_EQ(heard, Heard{"reward(false)"});
        EXPECT_FALSE(overlay.visible);
        EXPECT_FALSE(rewarded->Pending()) << "the gate forgets the request";
        source.AnswerHeld(true); // the ad turns up after all
        play(30);
        EXPECT_EQ(heard, Heard{"reward(false)"});
    }
}

TEST_F(AdPlayTest, TimeStandsStillUnderATimeScaleOfZero) {
    video->SetGate(rewarded);
    source.mode = test::ScriptedAdSource::Mode::Hold;
    scene.time().setTimeScale(0);
    reward();
    play(100);
    EXPECT_TRUE(heard.empty());
    scene.time().setTimeScale(1);
    // The 100 real seconds at scale 0 used up none of the wait, so the full 15 s still has to run.
    play(15.1);
    EXPECT_EQ(heard, Heard{"reward(false)"});
}

TEST_F(AdPlayTest, LateAnswerCompletesOnceAndCancelsTheTimeOut) {
    insert->SetGate(interstitial);
    insert->SetInterADGap(1);
    source.mode = test::ScriptedAdSource::Mode::Hold;
    result();
    play(5);
    source.AnswerHeld(true);
    EXPECT_EQ(heard, Heard{"complete(true)"});
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_EQ(overlay.hides, 1);
    // Goes to 25 s after the request, past the point where the cancelled time-out would have
    // fired.
    play(20);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AdPlayTest, SecondOpenWhileOneWaitsIsAnsweredAtOnceAndTheFirstKeepsItsOwn) {
    test::LogCapture log;
    insert->SetGate(interstitial);
    insert->SetInterADGap(1);
    source.mode = test::ScriptedAdSource::Mode::Hold;
    insert->Open([this](bool ok) { heard.push_back(ok ? "first(true)" : "first(false)"); }, nullptr);
    // A gap of 1 makes this request due for an ad, so it hears false and not its noInter callback.
    insert->Open([this](bool ok) { heard.push_back(ok ? "second(true)" : "second(false)"); },
                 [this] { heard.push_back("second(noInter)"); });
    EXPECT_EQ(heard, Heard{"second(false)"});
    EXPECT_TRUE(log.hasError("still awaited"));
    // The source keeps only one held answer. A second request reaching it would replace the first
    // caller's.
    EXPECT_EQ(source.requests, 1);
    EXPECT_TRUE(overlay.visible) << "the first request still waits";
    play(15.1);
    EXPECT_EQ(heard, (Heard{"second(false)", "first(false)"})) << "the first time-out still runs";
    EXPECT_FALSE(overlay.visible);

    // Once nothing waits, the next result goes through as usual.
    source.mode = test::ScriptedAdSource::Mode::AnswerNow;
    result();
    EXPECT_EQ(heard.back(), "complete(true)");
}

TEST_F(AdPlayTest, SecondRewardWhileOneWaitsEarnsNothingAndTheFirstStillEarns) {
    video->SetGate(rewarded);
    source.mode = test::ScriptedAdSource::Mode::Hold;
    reward();
    reward();
    // Both calls write the same words, so order tells them apart: this false is the second
    // caller's, and the true below is the first's.
    EXPECT_EQ(heard, Heard{"reward(false)"});
    source.AnswerHeld(true);
    EXPECT_EQ(heard, (Heard{"reward(false)", "reward(true)"}));
    play(20);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AdPlayTest, WithoutAnOverlaySetTheUIRootsLoadingOverlayIsUsed) {
    // The fixture's manager already has an overlay, so a new one is needed to reach the fallback.
    scene.destroyImmediate(&video->object());
    VideoADPlayMgr& plain = VideoADPlayMgr::Instance(scene);
    plain.SetGate(rewarded);
    source.mode = test::ScriptedAdSource::Mode::Hold;
    plain.Open(nullptr);
    UIRoot* root = UIRoot::Existing(scene);
    ASSERT_NE(root, nullptr) << "the UI root is made on first use";
    source.AnswerHeld(true);
    EXPECT_EQ(root->FindUI<LoadingUI>(), nullptr) << "no overlay template in this scene: nothing shown";
}

TEST_F(AdPlayTest, GateWithoutSourceAnswersSuccessInsideOpen) {
    rewarded->SetSource(nullptr);
    video->SetGate(rewarded);
    reward();
    EXPECT_EQ(heard, Heard{"reward(true)"});
    // One show and one hide although the answer came inside Open: the overlay is shown before the
    // gate is asked.
    EXPECT_EQ(overlay.shows, 1);
    EXPECT_EQ(overlay.hides, 1);
}

TEST_F(AdPlayTest, WithoutTheScenesTimersNoAdIsAwaited) {
    test::LogCapture log;
    // No Tweens service is made for this scene, so a time-out could not run. The manager then
    // refuses at once and does not ask the source.
    engine::Scene bare;
    VideoADPlayMgr& lonely = VideoADPlayMgr::Instance(bare);
    lonely.SetGate(rewarded);
    lonely.Open([this](bool ok) { heard.push_back(ok ? "reward(true)" : "reward(false)"); });
    EXPECT_EQ(heard, Heard{"reward(false)"});
    EXPECT_EQ(source.requests, 0);
    EXPECT_TRUE(log.hasError("no timers in the scene"));
}

TEST_F(AdPlayTest, AbsentCallbacksAreSkipped) {
    insert->SetGate(interstitial);
    insert->Open(nullptr, nullptr);
    insert->Open(nullptr, nullptr);
    video->SetGate(rewarded);
    video->Open(nullptr);
    // The first interstitial call is passed over by the cadence and the second asks for an ad; the
    // reward call makes the other request.
    EXPECT_EQ(source.requests, 2);
    EXPECT_FALSE(overlay.visible);
}

TEST(BannerADTest, RemembersTheLastRequestUntilDestroyed) {
    engine::Scene scene;
    BannerAD& banner = BannerAD::Instance(scene);
    EXPECT_FALSE(banner.Requested());
    banner.Show(BannerAD::Style::Normal, false);
    banner.Show(BannerAD::Style::Big, true);
    // The later Show replaces the earlier one, both its style and its second argument.
    EXPECT_EQ(banner.Requested(), BannerAD::Style::Big);
    EXPECT_TRUE(banner.ReRequested());
    banner.Destroy();
    EXPECT_FALSE(banner.Requested());
}

TEST_F(AdPlayTest, AnswersAfterTheManagerIsGoneReachNobody) {
    scene.destroyImmediate(&video->object());
    VideoADPlayMgr& doomed = VideoADPlayMgr::Instance(scene);
    engine::Object& other = doomed.object();
    doomed.SetGate(rewarded);
    source.mode = test::ScriptedAdSource::Mode::Hold;
    doomed.Open([this](bool) { heard.push_back("doomed"); });
    // The manager goes while its request is held, but gate and source live on, so the late answer
    // still has somewhere to arrive.
    scene.destroyImmediate(&other);
    source.AnswerHeld(true);
    // Covers the other way back to the caller: the time-out must not fire for a destroyed manager
    // either.
    play(20);
    EXPECT_TRUE(heard.empty());
}

// What stands behind the gates, through the play managers: the test network's rewarded ad (the reward only
// after its countdown, nothing when closed early), its interstitial (skippable after 3 s), its banner
// strips; no fill; an ad network that never answers (the 15 s time-out); and the names of the choices.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_gates.h"
#include "game/ads/ad_play_mgr.h"
#include "game/ads/test_ad_network.h"
#include "game/ui/ui_root.h"
#include "tests/game/ads/ad_fakes.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace game;

namespace {

// Requests go in through reward() and interstitial(), which open the play managers, and each
// answer lands in heard as a word naming the callback and its argument. The constructor builds the
// screens, both managers, one shared overlay and the network; each test then installs a mode and
// moves game time with play(). Nothing here moves the clock except play(), so what a test sees
// right after a request was done inside that call. Comparing the whole of heard checks the order
// of the answers and that there is no extra one.
class TestNetworkTest : public ::testing::Test {
protected:
    TestNetworkTest() {
        // The screens the templates would give, under the UI root where the network looks for them.
        engine::Object& root = UIRoot::Instance(scene).object();
        // Inactive while its fields are set, as a template's copy is.
        engine::Object& adObject = scene.createObject("TestAdUI", &root);
        adObject.setActive(false);
        engine::Object& shown = scene.createObject("Ad", &adObject);
        engine::Object& close = scene.createObject("CloseBtn", &shown);
        close.addComponent<engine::RectTransform>();
        ad = &adObject.addComponent<TestAdUI>();
        ad->Ad = &shown;
        ad->CloseBtn = &close.addComponent<engine::Button>();
        ad->Countdown = &shown.addComponent<engine::Text>();
        adObject.setActive(true);
        engine::Object& bannerObject = scene.createObject("TestBannerUI", &root);
        engine::Object& strip = scene.createObject("Strip", &bannerObject);
        strip.addComponent<engine::RectTransform>();
        banner = &bannerObject.addComponent<TestBannerUI>();
        banner->Strip = &strip;
        bannerObject.setActive(false); // shown by the first banner

        video = &VideoADPlayMgr::Instance(scene);
        insert = &InsertADPlayMgr::Instance(scene);
        insert->SetInterADGap(1);
        // The list's elements need one common type, hence the casts to the base class. Both
        // managers drive the same overlay, so its counts add up over rewarded ads and
        // interstitials.
        for (ADPlayMgrBase* mgr : {static_cast<ADPlayMgrBase*>(insert), static_cast<ADPlayMgrBase*>(video)})
            mgr->SetOverlay(&overlay);
        network = &scene.createObject("Network").addComponent<AdNetwork>();
        scene.runPendingStarts();
    }
    // This body runs before any member is destroyed, so the scene's objects go while the overlay
    // and tweens still exist. Left to the members' own reverse order, the scene would be emptied
    // after both.
    ~TestNetworkTest() override { scene.clear(); }

    void reward() {
        video->Open([this](bool ok) { heard.push_back(ok ? "reward(true)" : "reward(false)"); });
    }
    void interstitial() {
        // The second callback writes a word of its own, so a test expecting only complete(...)
        // also fails if the "no interstitial" path is taken.
        insert->Open([this](bool ok) { heard.push_back(ok ? "complete(true)" : "complete(false)"); },
                     [this] { heard.push_back("noInter"); });
    }
    // Frames of 1/60 s: updates, then timers, as a frame runs them.
    void play(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that falls just short of a whole
        // number does not lose one: 0.2 s gives 12 frames and 14.9 s gives 894.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
            scene.time().advance(1.0 / 60);
            scene.runPendingStarts();
            scene.runUpdates();
            tweens.stepSequencesAndTimers();
        }
    }

    // Until the ad has loaded (0.4 .. 1.2 s); false if it never shows.
    bool untilShown() {
        // At most 120 single frames, 2 s in all, which leaves room beyond the longest load.
        // Stepping one frame at a time stops close to the moment the ad appears, so the countdowns
        // measured afterwards start almost whole.
        for (int i = 0; i < 120 && !ad->Showing(); ++i)
            play(1.0 / 60);
        return ad->Showing();
    }

    engine::Scene scene;
    // Takes the scene, so it must be declared after it.
    engine::Tweens tweens{scene};
    test::CountingOverlay overlay;
    TestAdUI* ad = nullptr;
    TestBannerUI* banner = nullptr;
    VideoADPlayMgr* video = nullptr;
    InsertADPlayMgr* insert = nullptr;
    AdNetwork* network = nullptr;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(TestNetworkTest, ARewardedAdLoadsWithTheOverlayAndRewardsOnlyAfterItsCountdown) {
    network->Install(AdNetworkMode::Test);
    reward();
    EXPECT_TRUE(overlay.visible);
    EXPECT_TRUE(ad->Loading());
    ASSERT_TRUE(untilShown());
    EXPECT_TRUE(ad->Ad->activeSelf());
    // Stops half a second before the reward is earned, so closing here must count as early.
    play(TestAdUI::RewardSeconds - 0.5);
    EXPECT_GT(ad->Remaining(), 0);
    EXPECT_TRUE(ad->CloseBtn->object().activeSelf()) << "a rewarded ad can be closed at once";
    ad->Close(); // early: no reward
    EXPECT_EQ(heard, Heard{"reward(false)"});
    EXPECT_FALSE(overlay.visible);
    EXPECT_FALSE(ad->object().activeSelf());

    // Asking again also shows that the early close left the manager and the screen ready for
    // another ad.
    reward();
    ASSERT_TRUE(untilShown());
    play(TestAdUI::RewardSeconds + 0.1);
    EXPECT_TRUE(heard.size() == 1u) << "watched to the end, it still waits for its close";
    EXPECT_FLOAT_EQ(ad->Remaining(), 0);
    ad->Close();
    EXPECT_EQ(heard, (Heard{"reward(false)", "reward(true)"}));
    // Longer than the 15 s time-out, so a timer left running by either request would add a third
    // answer.
    play(20);
    EXPECT_EQ(heard.size(), 2u) << "the time-out of an answered request never fires";
}

TEST_F(TestNetworkTest, AnInterstitialIsSkippableOnlyAfterThreeSeconds) {
    network->Install(AdNetworkMode::Test);
    interstitial();
    ASSERT_TRUE(untilShown());
    play(TestAdUI::SkipSeconds - 0.5);
    EXPECT_FALSE(ad->CloseBtn->object().activeSelf());
    // Calls Close() directly although its button is hidden, so the refusal must come from Close()
    // itself and not just from the missing button.
    ad->Close();
    EXPECT_TRUE(heard.empty()) << "not skippable yet";
    // Half a second was left, so 0.6 s ends 0.1 s past the skip limit.
    play(0.6);
    EXPECT_TRUE(ad->CloseBtn->object().activeSelf());
    ad->Close();
    EXPECT_EQ(heard, Heard{"complete(true)"});
}

TEST_F(TestNetworkTest, NoFillFailsAtOnceAndSlowIsEndedByTheTimeOut) {
    network->Install(AdNetworkMode::NoFill);
    reward();
    interstitial();
    // No frame has run since the requests, so both failures were delivered inside Open().
    EXPECT_EQ(heard, (Heard{"reward(false)", "complete(false)"}));
    EXPECT_FALSE(overlay.visible);

    heard.clear();
    network->Install(AdNetworkMode::Slow);
    reward();
    // The two steps bracket the time-out: 894 frames reach 14.9 s and 12 more reach 15.1 s. The
    // margin of 0.1 s on each side absorbs the rounding in the summed frame times.
    play(14.9);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(overlay.visible);
    play(0.2);
    EXPECT_EQ(heard, Heard{"reward(false)"});
    EXPECT_FALSE(overlay.visible);
}

TEST_F(TestNetworkTest, InstantAnswersAtOnceAsTheGatesDoAlone) {
    network->Install(AdNetworkMode::Test);
    network->Install(AdNetworkMode::Instant); // takes the test network away again
    reward();
    interstitial();
    EXPECT_EQ(heard, (Heard{"reward(true)", "complete(true)"}));
    // The overlay is shown and hidden once per request even when the answer comes at once; the
    // counts show this, where its final visibility alone would not.
    EXPECT_EQ(overlay.shows, 2);
    EXPECT_EQ(overlay.hides, 2);
    EXPECT_FALSE(ad->Showing());
}

TEST_F(TestNetworkTest, BannersAreStripsOfTheirStyleUntilHiddenOrReleased) {
    BannerAD& gate = BannerAD::Instance(scene);
    gate.Show(BannerAD::Style::Normal, false);
    EXPECT_FALSE(banner->object().activeSelf()) << "no test network, no banner";
    network->Install(AdNetworkMode::Test);
    gate.Show(BannerAD::Style::Normal, false);
    EXPECT_TRUE(banner->object().activeSelf());
    EXPECT_FALSE(banner->Big());
    // Changes the style of a banner that is already up, with no Destroy() between: the same object
    // takes the new style.
    gate.Show(BannerAD::Style::Big, true);
    EXPECT_TRUE(banner->Big());
    // Read from the strip's own rectangle, so the style must reach the layout and not only the
    // Big() flag.
    EXPECT_FLOAT_EQ(banner->Strip->getComponent<engine::RectTransform>()->sizeDelta().y, 120);
    gate.Destroy();
    EXPECT_FALSE(banner->object().activeSelf());
}

TEST(AdNetworkModeTest, NamesReadBackAndOthersAreRefused) {
    // Each listed mode must survive the trip to its name and back. The list is written by hand, so
    // a new mode is covered only once it is added here.
    for (AdNetworkMode mode : {AdNetworkMode::Instant, AdNetworkMode::Test, AdNetworkMode::NoFill,
                               AdNetworkMode::Slow, AdNetworkMode::Off})
        EXPECT_EQ(ParseAdNetworkMode(AdNetworkModeName(mode)), std::optional<AdNetworkMode>(mode));
    EXPECT_EQ(ParseAdNetworkMode("Test"), std::nullopt);
    EXPECT_EQ(ParseAdNetworkMode(""), std::nullopt);
}

} // namespace

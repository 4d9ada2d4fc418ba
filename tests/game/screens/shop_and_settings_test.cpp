// The settings panel and the skin shop on their real templates, opened from the HUD: saved switches
// shown as saved, the shop's price boundary, selecting a locked skin, rebuilding the runner only on a
// change, the reward video, and the shop covering the start area.

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ad_gates.h"
#include "game/ads/ad_play_mgr.h"
#include "game/audio/sound_extension.h"
#include "game/audio/sound_group.h"
#include "game/audio/sound_mgr.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/player/player.h"
#include "game/screens/main_ui.h"
#include "game/screens/setting_ui.h"
#include "game/screens/shop_skin_ui.h"
#include "game/screens/unlock_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"
#include "tests/game/screens/hud_places.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace game;
using engine::Vec2;

namespace {

using test::hud::kBottomCentre;
using test::hud::kRoot;
using test::hud::kSettingButton;
using test::hud::kSkinButton;

// Window pixels (540 x 960, origin bottom left).
constexpr Vec2 kSoundSwitch{140, 810};
// Taps go to this point through real pointer input, so moving the entry in the shop template means
// changing the point as well.
constexpr Vec2 kSkin1Entry{392, 523};
constexpr Vec2 kBuyButton{151, 307};

// Fixture that loads the HUD into a headless engine and watches it from two sides: taps go in as
// scripted pointer events, and results are read from the saved record, the panels and two message
// handlers. play is declared first, so it is built before the members below and destroyed after
// them.
class ShopAndSettingsTest : public ::testing::Test {
protected:
    // Both handlers are registered before the HUD loads, so starts and moneySent would also catch
    // a message sent while it loads. The default member values are already set when this body
    // runs, so the handlers are ready to register.
    ShopAndSettingsTest() {
        play.overlayText("Test/HudRoot", kRoot);
        play.instantiate("Test/HudRoot");
        GameMain& main = GameMain::Instance(play.scene());
        main.RegisterMessage(EventMsgID::GameStart, MessageHandler::Of(countStart));
        main.RegisterMessage(EventMsgID::Money, MessageHandler::Of(recordMoney));
        // The lambda reads adsOn at each call, so a test can turn ads on long after this
        // constructor has run.
        VideoADPlayMgr::Instance(play.scene()).SetAdsOn([this] { return adsOn; });
        hud = UIRoot::Instance(play.scene()).LoadUI<MainUI>("UI/MainUI");
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed load is only
        // skipped here; the first test asserts that hud and shop are not null.
        if (hud) hud->Init(20);
        // The shop is looked up, not loaded, so it has to exist once the HUD is up.
        shop = UIRoot::Instance(play.scene()).FindUI<ShopSkinUI>();
    }

    // The live record, by reference. A write through it changes memory only: load() afterwards
    // brings back the stored value, which the reload checks rely on.
    GameData& data() { return User::Instance(play.scene()).Data(); }
    // A path that finds nothing counts as not shown, and an object under a hidden parent does too.
    bool shown(engine::Object& root, const char* path) {
        engine::Object* o = root.find(path);
        return o && o->activeInHierarchy();
    }
    // Each tap starts where the last one ended: the first goes down at 0.6 s and runs to 0.9, the
    // second starts at 0.9. Scripted times therefore never lie in the engine's past.
    void tapAt(Vec2 at) {
        play.script(test::PlayEngine::tap(t, at));
        t += 0.3;
        play.runUntil(t);
    }
    bool owns(int skin) {
        const auto& owned = data().SkinUnLockLst;
        return std::find(owned.begin(), owned.end(), skin) != owned.end();
    }

    test::PlayEngine play;
    double t = 0.6;
    bool adsOn = false; // with ads off a reward video succeeds at once
    int starts = 0;
    // Captures this, as recordMoney does, so neither handler may be called once the fixture is
    // gone.
    std::function<void(EventMsgArgs*)> countStart = [this](EventMsgArgs*) { ++starts; };
    int moneySent = -1; // the last total sent to the HUD
    std::function<void(EventMsgArgs*)> recordMoney = [this](EventMsgArgs* args) {
        // The cast is unchecked, so this handler may be registered for the Money message only.
        moneySent = static_cast<EventMsgArgs_Money*>(args)->Value;
    };
    MainUI* hud = nullptr;
    ShopSkinUI* shop = nullptr;
};

TEST_F(ShopAndSettingsTest, TheHudButtonsOpenThePanelsWhichLoadCleanly) {
    // Capturing starts after the fixture has loaded the HUD, so the checks at the end cover only
    // what opening the panels logs.
    test::LogCapture log;
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->settingUI);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(hud->settingUI->object().activeSelf());
    EXPECT_FALSE(shop->object().activeSelf());
    tapAt(kSettingButton);
    EXPECT_TRUE(hud->settingUI->object().activeSelf());
    // The same button closes the panel, so it must stay within reach of a tap while the panel is
    // open.
    tapAt(kSettingButton);
    EXPECT_FALSE(hud->settingUI->object().activeSelf());
    tapAt(kSkinButton);
    EXPECT_TRUE(shop->object().activeSelf());
    EXPECT_FALSE(log.hasError("UI"));
    EXPECT_FALSE(log.hasError("Skin"));
}

// One switch: its path below the panel, which is also the prefix of its two pictures, and the
// field of the record it flips.
struct SwitchCase {
    const char* path;
    bool GameData::*setting;
};

TEST_F(ShopAndSettingsTest, ASwitchPressIsSavedAndShownAsSavedAfterAReload) {
    for (SwitchCase c : {SwitchCase{"TopLeft/Sound", &GameData::OpenSound},
                         SwitchCase{"TopLeft/Shake", &GameData::OpenShake}}) {
        SCOPED_TRACE(c.path);
        engine::Object& panel = hud->settingUI->object();
        hud->settingUI->Show();
        // A new record has both switches on; the second press at the end of each round turns the
        // switch on again.
        ASSERT_TRUE(data().*c.setting);
        engine::Object* button = panel.find(c.path);
        ASSERT_NE(button, nullptr);
        button->getComponent<engine::Button>()->onClick().invoke();
        EXPECT_FALSE(data().*c.setting);
        hud->settingUI->Hide();

        // As after a restart: the stored record is read back and the panel opens again.
        data().*c.setting = true;
        // Memory was just set to true, so a false after loading can only have come from the store.
        User::Instance(play.scene()).load();
        EXPECT_FALSE(data().*c.setting);
        // Show has to take the pictures from the reloaded record: img_1 stands for on, img_2 for
        // off.
        hud->settingUI->Show();
        std::string on = std::string(c.path) + "/img_1", off = std::string(c.path) + "/img_2";
        EXPECT_FALSE(shown(panel, on.c_str()));
        EXPECT_TRUE(shown(panel, off.c_str()));
        // The first press then turns it back on.
        button->getComponent<engine::Button>()->onClick().invoke();
        EXPECT_TRUE(data().*c.setting);
        EXPECT_TRUE(shown(panel, on.c_str()));
        hud->settingUI->Hide();
    }
}

TEST_F(ShopAndSettingsTest, APressOnTheSoundSwitchFlipsTheSavedSettingAndMutesTheGroup) {
    SoundMgr& sound = SoundMgr::Instance(play.scene());
    // The groups are made before the lookup, so that there is one for the switch to mute.
    SoundExtension::BatchCreateGroup(sound);
    SoundGroup* group = sound.GetSoundGroup(SoundExtension::GROUP_NAME_SOUND);
    ASSERT_NE(group, nullptr);
    tapAt(kSettingButton);
    tapAt(kSoundSwitch);
    EXPECT_FALSE(data().OpenSound);
    EXPECT_TRUE(group->IsMute());
    tapAt(kSoundSwitch);
    EXPECT_TRUE(data().OpenSound);
    EXPECT_FALSE(group->IsMute());
    // Neither the panel's button nor its switch let a tap through to the start area.
    EXPECT_EQ(starts, 0);
}

TEST_F(ShopAndSettingsTest, FirstOpeningSelectsTheOwnedSkinAndLocksTheOther) {
    shop->Show();
    ASSERT_EQ(shop->Items().size(), 2u);
    EXPECT_TRUE(shop->Items()[0].IsUnlock());
    EXPECT_FALSE(shop->Items()[1].IsUnlock());
    // Btn_1 is the buy button; it is off because the selected skin is already owned.
    EXPECT_FALSE(shop->Btn_1->enabled());
    EXPECT_FALSE(shop->SourceItem->activeSelf());
}

// moneyAfter equals money when the purchase is refused, and money less 6000 when it goes through.
struct BuyCase {
    int money;
    bool bought;
    int moneyAfter;
};

TEST_F(ShopAndSettingsTest, BuyingSkin1NeedsSixThousandDiamonds) {
    // One short of the price, exactly the price (0 left) and 500 above it (500 left).
    for (BuyCase c : {BuyCase{5999, false, 5999}, BuyCase{6000, true, 0}, BuyCase{6500, true, 500}}) {
        SCOPED_TRACE(c.money);
        test::LogCapture log;
        data().money = c.money;
        // A bought skin would carry over into the next round, so ownership and the worn skin are
        // put back each time.
        data().SkinUnLockLst = {0};
        data().SkinIndex = 0;
        // No real total is -1, so finding it unchanged shows that a refused purchase sent no
        // message.
        moneySent = -1;
        tapAt(kSkinButton);
        tapAt(kSkin1Entry);
        EXPECT_EQ(shop->SelectedIndex(), 1);
        // The button is on even with 5999: the money is checked when it is pressed.
        EXPECT_TRUE(shop->Btn_1->enabled());
        tapAt(kBuyButton);
        EXPECT_EQ(data().money, c.moneyAfter);
        EXPECT_EQ(owns(1), c.bought);
        // Buying also puts the skin on; a refusal leaves skin 0.
        EXPECT_EQ(data().SkinIndex, c.bought ? 1 : 0);
        EXPECT_EQ(moneySent, c.bought ? c.moneyAfter : -1);
        // The texts mean "purchase succeeded" and "purchase failed". log belongs to this round, so
        // an earlier round's trace cannot satisfy the check.
        EXPECT_TRUE(log.hasTrace(c.bought ? "购买成功" : "购买失败"));
        shop->Hide();
    }
}

// The run data object serves as the mark of a runner: the same object after closing means that it
// was not rebuilt.
TEST_F(ShopAndSettingsTest, ClosingRebuildsTheRunnerOnlyWhenTheSavedSkinChanged) {
    GameLevelMgr& builder = GameLevelMgr::Instance(play.scene());
    builder.LoadPlayer(0);
    ASSERT_TRUE(builder.Own);
    auto runData = builder.Own->Data();

    // A locked skin selected, then closed: nothing changes.
    shop->Show();
    shop->SelectIndex(1);
    shop->CloseShop();
    EXPECT_EQ(data().SkinIndex, 0);
    EXPECT_EQ(builder.Own->Data(), runData);

    // Bought and closed: the runner of skin 1 (character 2).
    data().money = 6000;
    shop->Show();
    shop->SelectIndex(1);
    shop->Buy();
    shop->CloseShop();
    ASSERT_TRUE(builder.Own);
    EXPECT_EQ(builder.Own->Data()->ID, 2);
    // A new baseline, since the rebuilt runner carries other data than the first.
    runData = builder.Own->Data();

    // Opened and closed again without a change: no rebuild.
    shop->Show();
    shop->CloseShop();
    EXPECT_EQ(builder.Own->Data(), runData);
    EXPECT_FALSE(shop->object().activeSelf());
}

// Ads are off here, so the video pays before WatchVideo returns: 120 + 500 = 620. Loading then
// reads the store, which would give another total had the reward stayed in memory.
TEST_F(ShopAndSettingsTest, TheShopVideoAddsFiveHundredAndSavesAtOnce) {
    data().money = 120;
    shop->Show();
    shop->WatchVideo();
    EXPECT_EQ(data().money, 620);
    EXPECT_EQ(moneySent, 620);
    User::Instance(play.scene()).load();
    EXPECT_EQ(data().money, 620);
    EXPECT_TRUE(shop->object().activeSelf());
}

TEST_F(ShopAndSettingsTest, WhileTheShopIsOpenTheStartAreaBeneathCannotStartARun) {
    tapAt(kSkinButton);
    tapAt(kBottomCentre);
    EXPECT_EQ(starts, 0);
    shop->CloseShop();
    // The same point now starts a run, which proves that the first tap was blocked and did not
    // simply miss.
    tapAt(kBottomCentre);
    EXPECT_EQ(starts, 1);
}

struct UnlockCase {
    bool owned;
    int moneyAfter;
};

// The first video grants the skin and leaves the 10 diamonds alone; the second finds the skin
// owned and pays 500 instead, giving 510.
TEST_F(ShopAndSettingsTest, TheUnlockVideoGrantsSkin1OnceThenDiamonds) {
    auto* popup = UIRoot::Instance(play.scene()).LoadUI<UnlockUI>("UI/UnlockUI");
    ASSERT_NE(popup, nullptr);
    data().money = 10;
    for (UnlockCase c : {UnlockCase{true, 10}, UnlockCase{true, 510}}) {
        popup->Show();
        popup->Look();
        EXPECT_EQ(owns(1), c.owned);
        EXPECT_EQ(data().money, c.moneyAfter);
        EXPECT_FALSE(popup->object().activeSelf());
    }
    User::Instance(play.scene()).load();
    EXPECT_TRUE(owns(1));
    EXPECT_EQ(data().money, 510);
}

// Counts the rewarded videos asked for; each is watched to the end.
struct CountingVideos : AdSource {
    int requests = 0;
    // Answers before returning, so the popup has dealt with the result by the time Look or Cancel
    // returns.
    void Request(std::function<void(bool)> answer) override {
        ++requests;
        answer(true);
    }
};

TEST_F(ShopAndSettingsTest, DecliningTheUnlockGrantsNothingAndAsksForTheVideoOnlyAfterLevels3And12) {
    auto* popup = UIRoot::Instance(play.scene()).LoadUI<UnlockUI>("UI/UnlockUI");
    ASSERT_NE(popup, nullptr);
    CountingVideos videos;
    // With ads off a video succeeds without being asked for, and the counter would stay at 0.
    adsOn = true;
    RewardedVideoAD::Instance(play.scene()).SetSource(&videos);
    data().money = 10;
    // The counts add up over the rounds: level 3 asks once, level 6 adds none, level 12 makes it
    // 2.
    for (auto [level, asked] : {std::pair{3, 1}, std::pair{6, 1}, std::pair{12, 2}}) {
        data().level = level;
        popup->Show();
        popup->Cancel();
        EXPECT_EQ(videos.requests, asked) << "level " << level;
        EXPECT_FALSE(owns(1)) << "level " << level;
        EXPECT_EQ(data().money, 10) << "level " << level;
        EXPECT_FALSE(popup->object().activeSelf());
    }
    popup->Show();
    popup->Look(); // only the watch button pays
    // Two from declining and one from the watch button.
    EXPECT_EQ(videos.requests, 3);
    EXPECT_TRUE(owns(1));
    // videos dies with this test body while the fixture's scene lives on, so the pointer to it is
    // taken back first.
    RewardedVideoAD::Instance(play.scene()).SetSource(nullptr);
}

TEST_F(ShopAndSettingsTest, TheUnlockPopupNamesWhatItsVideoGrants) {
    auto* popup = UIRoot::Instance(play.scene()).LoadUI<UnlockUI>("UI/UnlockUI");
    ASSERT_NE(popup, nullptr);
    auto reward = [&] {
        return popup->object().find("Panel/RewardTxt")->getComponent<engine::Text>()->text();
    };
    popup->Show();
    EXPECT_EQ(reward(), "A NEW SKIN: THE PRINCE");
    popup->Look(); // the video grants the skin
    // Shown again, because the text is chosen by whether the skin is owned at that moment.
    popup->Show();
    EXPECT_EQ(reward(), "+500 DIAMONDS");
}

} // namespace

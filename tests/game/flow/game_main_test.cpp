// The game flow controller: level numbers to layouts, set-up, entering and replaying levels (saved before
// building), run start, results through the interstitial cadence to the screens with their reports, and
// the boot sequence that hands over to it.

#include "engine/io/preferences.h"
#include "engine/motion/tweens.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_components.h"
#include "game/ads/ad_gates.h"
#include "game/ads/ad_play_mgr.h"
#include "game/ads/attribution.h"
#include "game/core/user.h"
#include "game/flow/game_components.h"
#include "game/flow/game_main.h"
#include "game/flow/init.h"
#include "game/ui/ui_root.h"
#include "tests/game/level/level_assets.h"
#include "tests/support/log_capture.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;

namespace {

using Calls = std::vector<std::string>;

// Fakes for the HUD, the level builder, the sound groups and the reports all write lines into one
// list, so a test can compare calls across them in the order they came. The fixture adds small
// config tables, real preferences and a tagged camera. A test may store a level first, then calls
// Init and sends messages as play would; Init has to come before a message that should have an
// effect.
struct FakeMainUI : engine::Component, MainScreen {
    explicit FakeMainUI(Calls* calls) : calls(calls) {}
    Calls* calls;
    void Init(int maxLevel) override { calls->push_back("hud " + std::to_string(maxLevel)); }
    void SetDiamond(int value) override { calls->push_back("diamonds " + std::to_string(value)); }
    void ShowSucceed(int value, int nipple) override {
        calls->push_back("victory " + std::to_string(value) + " " + std::to_string(nipple));
    }
    void ShowFail() override { calls->push_back("fail screen"); }
    // Keeps the callback instead of granting at once, so the test decides the prize and when it is
    // paid.
    void ShowLottery(engine::Vec3, std::function<void(int)> granted) override {
        calls->push_back("lottery wheel");
        lotteryGranted = std::move(granted);
    }
    void TakePhoto() override { calls->push_back("photo"); }
    std::function<void(int)> lotteryGranted;
};

// One object serves as both services and is registered under each type, so the fixture needs a
// single pointer to the list and to the preferences.
struct FakeBuilder : LevelBuilder, SoundGroups {
    Calls* calls;
    engine::Preferences* prefs;
    void LoadLevel(int levelID) override {
        // What a restart during this level would find stored.
        std::string stored = prefs->getString("FrogRun_SAVE_DATA");
        // The searched text is 8 characters long, so the number starts at at + 8 and runs to the
        // next comma or brace. In {"level":23} it is found at 1, the number starts at 9 and the
        // brace is at 11: 11 - 1 - 8 gives the 2 characters "23".
        auto at = stored.find("\"level\":");
        calls->push_back("build " + std::to_string(levelID) + " (saved level " +
                         (at == std::string::npos
                              ? "none"
                              : stored.substr(at + 8, stored.find_first_of(",}", at) - at - 8)) +
                         ")");
    }
    void StartRun() override { calls->push_back("run"); }
    void AddPrizeDiamonds(int value) override { calls->push_back("prize " + std::to_string(value)); }
    void BatchCreateGroup() override { calls->push_back("sound groups"); }
    void Mute_SoundGroup(bool mute) override { calls->push_back(mute ? "muted" : "sound on"); }
};

struct Reports : AnalyticsSink {
    Calls* calls;
    // Flattens an event into one line of status, labels in order, and the score if there is one.
    void Send(const AnalyticsEvent& e) override {
        std::string line = "report " + e.status;
        for (const auto& label : e.labels)
            line += " " + label;
        if (e.score) line += " score " + std::to_string(*e.score);
        calls->push_back(line);
    }
};

class GameMainTest : public ::testing::Test {
protected:
    GameMainTest() {
        engine::registerUiComponents(assets.registry);
        registerGameComponents(assets.registry);
        // The MainUI layout below names this type, so opening the screen builds the fake over this
        // fixture's list.
        assets.registry.define<FakeMainUI>("FakeMainUI",
                                           [this] { return std::make_unique<FakeMainUI>(&calls); });
        assets.text("Project", R"({"Setting":{"GameName":"FrogRun"}})");
        assets.text("UI/MainUI", R"({"name":"MainUI","components":[{"type":"FakeMainUI"}]})");
        assets.text("Cfg/MappingTable", R"({"tables":["LevelTable","ParamTable","TeamTable"]})");
        // Tests see these values as a MaxLevel of 20 and an interstitial gap of 2.
        assets.text("Cfg/ParamTable", R"({"tables":[{"ID":1,"Value":"20"},{"ID":2,"Value":"2"}]})");
        assets.text("Cfg/LevelTable", R"({"tables":[{"ID":1}]})");
        assets.text("Cfg/TeamTable", R"({"tables":[]})");
        scene.setService<engine::Preferences>(&prefs);
        builder.calls = &calls;
        builder.prefs = &prefs;
        reports.calls = &calls;
        scene.setService<LevelBuilder>(&builder);
        scene.setService<SoundGroups>(&builder);
        scene.setService<AnalyticsSink>(&reports);
        camera.setTag("MainCamera");
        // Set before a test can call Init, so this pose and the field of view below are what each
        // level entry returns to.
        camera.transform().setPosition({0, 6, 17});
        camera.addComponent<engine::Camera>().setFieldOfView(50);
    }
    // The scene is declared first and so destroyed last, after the fakes, the preferences and the
    // list; clearing it here ends its components while those still exist.
    ~GameMainTest() override { scene.clear(); }

    // Call it before the User is first made, since that is when the record is loaded. The level
    // alone is enough, as absent members take their defaults.
    void storeLevel(int level) {
        prefs.setString("FrogRun_SAVE_DATA", R"({"level":)" + std::to_string(level) + "}");
        prefs.save();
    }
    GameMain& game() { return GameMain::Instance(scene); }
    void result(bool win, int value) {
        game().SendMessage(ReferencePool::Acquire<EventMsgArgs_Result>().Fill(win, value, 0));
    }
    void enter(bool next) { game().SendMessage(ReferencePool::Acquire<EventMsgArgs_EnterGame>().Fill(next)); }
    // Steps whole frames at 60 a second, with time moving before starts and timers run. Adding 0.5
    // rounds to the nearest frame: 0.45 seconds make 27 frames, 0.1 make 6.
    void frames(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
            scene.time().advance(1.0 / 60);
            scene.runPendingStarts();
            tweens.stepSequencesAndTimers();
        }
    }

    engine::Scene scene;
    engine::Tweens tweens{scene};
    test::LevelAssets assets{scene};
    test::TempFolder data;
    engine::PosixFileSystem fs;
    engine::Preferences prefs{fs, data.path()};
    engine::Object& camera = scene.createObject("Main Camera");
    FakeBuilder builder;
    Reports reports;
    Calls calls;
};

} // namespace

TEST(GameMainLayout, LevelNumbersToLayoutIds) {
    struct Case {
        int maxLevel, level, id;
    };
    // Layouts repeat in blocks of maxLevel: with 20, level 40 ends the second block on layout 20
    // and 41 begins again at 1. A maxLevel of 0 passes the level through unchanged, which also
    // avoids dividing by it.
    const Case cases[] = {{20, 1, 1}, {20, 19, 19}, {20, 20, 20}, {20, 21, 1}, {20, 40, 20}, {20, 41, 1},
                          {1, 1, 1},  {1, 2, 1},    {1, 57, 1},   {0, 1, 1},   {0, 7, 7},    {0, 123, 123}};
    for (const Case& c : cases)
        EXPECT_EQ(GameMain::LevelLayoutId(c.level, c.maxLevel), c.id) << c.maxLevel << " " << c.level;
}

TEST_F(GameMainTest, InitSetsUpAndEntersTheSavedLevelWithoutAdvancingIt) {
    storeLevel(23);
    game().Init();
    // Level 23 is the third of the second block of 20, hence layout 3; the stored level is still
    // 23, as Init resumes and does not advance.
    EXPECT_EQ(calls, (Calls{"sound groups", "sound on", "hud 20", "build 3 (saved level 23)"}));
    EXPECT_EQ(game().MaxLevel(), 20);
    EXPECT_EQ(scene.time().targetFrameRate(), 60);
    EXPECT_EQ(BannerAD::Instance(scene).Requested(), BannerAD::Style::Normal);
    EXPECT_EQ(InsertADPlayMgr::Instance(scene).InterADGap(), 2);
}

TEST_F(GameMainTest, NextLevelIsSavedBeforeItIsBuiltAndARetryRebuildsTheSameLayout) {
    storeLevel(20);
    game().Init();
    calls.clear();
    // Going on from 20 stores 21 and builds layout 1. The retry keeps 21 and builds the same
    // layout, and the last entry stores 22 for layout 2. Each line shows the new level already
    // stored when the build begins.
    enter(true);
    enter(false);
    enter(true);
    EXPECT_EQ(calls, (Calls{"hud 20", "build 1 (saved level 21)", "hud 20", "build 1 (saved level 21)",
                            "hud 20", "build 2 (saved level 22)"}));
}

TEST_F(GameMainTest, TheNextLevelAfterTheLastOneIsTheLastOneAgainAcrossARestart) {
    storeLevel(INT_MAX);
    game().Init();
    test::LogCapture log;
    enter(true);
    EXPECT_TRUE(log.hasError("level 2147483647 is the last there is"));
    EXPECT_EQ(User::Instance(scene).Data().level, INT_MAX);
    // Separate preferences on the same folder show what reached the disk, not what the running
    // game holds.
    engine::Preferences relaunch(fs, data.path());
    EXPECT_EQ(GameDataFromJson(relaunch.getString("FrogRun_SAVE_DATA")).data.level, INT_MAX)
        << "the next launch resumes at the last level, not at level 1";
}

TEST_F(GameMainTest, ResultsPassTheCadenceToTheirScreenAndReportTheLevelJustPlayed) {
    storeLevel(7);
    game().Init();
    calls.clear();
    game().SendMessage(EventMsgID::GameStart);
    result(true, 120);
    game().SendMessage(EventMsgID::GameStart);
    result(true, 80);
    game().SendMessage(EventMsgID::GameStart);
    result(false, 0);
    // With a gap of 2 the first win reports AdNo and the second AdOk. The fail report carries
    // other labels. No level is entered between the runs, so level 7 appears in each report: a
    // result alone does not advance it.
    EXPECT_EQ(calls,
              (Calls{"run", "report start 1 2 score 7", "report complete 1 AdNo 7 score 1", "victory 120 0",
                     "run", "report start 1 2 score 7", "report complete 1 AdOk 7 score 1", "victory 80 0",
                     "run", "report start 1 2 score 7", "report fail 1 2 7", "fail screen"}));
    EXPECT_EQ(BannerAD::Instance(scene).Requested(), BannerAD::Style::Big);
}

TEST_F(GameMainTest, AdsOffSkipsBannersAndInterstitials) {
    // Set before Init, which would otherwise request the normal banner.
    game().Ad = false;
    game().Init();
    EXPECT_FALSE(BannerAD::Instance(scene).Requested());
    calls.clear();
    // Two results are enough to reach the gap of 2, yet with ads off both report AdNo and go
    // straight on to the victory screen.
    result(true, 5);
    result(true, 5);
    EXPECT_EQ(calls, (Calls{"report complete 1 AdNo 1 score 1", "victory 5 0",
                            "report complete 1 AdNo 1 score 1", "victory 5 0"}));
}

TEST_F(GameMainTest, MoneyGoesToTheHudAndMessagesBeforeInitReachNobody) {
    // The controller exists once game() returns, but until Init has run nothing passes its
    // messages on.
    game().SendMessage(ReferencePool::Acquire<EventMsgArgs_Money>().Fill(3));
    EXPECT_TRUE(calls.empty());
    game().Init();
    calls.clear();
    game().SendMessage(ReferencePool::Acquire<EventMsgArgs_Money>().Fill(640));
    EXPECT_EQ(calls, Calls{"diamonds 640"});
}

TEST_F(GameMainTest, LotteryOpensTheWheelWhosePrizeTheBuilderPaysAndTakePhotoOpensThePhoto) {
    game().Init();
    calls.clear();
    game().SendMessage(EventMsgID::Lottery);
    game().SendMessage(EventMsgID::TakePhoto);
    EXPECT_EQ(calls, (Calls{"lottery wheel", "photo"}));
    auto* hud = UIRoot::Instance(scene).FindUI<FakeMainUI>();
    ASSERT_NE(hud, nullptr);
    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(hud->lotteryGranted);
    hud->lotteryGranted(25);
    EXPECT_EQ(calls.back(), "prize 25");
}

TEST_F(GameMainTest, EveryLevelEntryPutsTheCameraBackToItsStartPose) {
    game().Init();
    // Both position and field of view are moved away, so a reset of just one of them would fail.
    camera.transform().setPosition({3, 1, 90});
    camera.getComponent<engine::Camera>()->setFieldOfView(70);
    enter(true);
    EXPECT_TRUE(engine::approximately(camera.transform().position(), {0, 6, 17}));
    EXPECT_FLOAT_EQ(camera.getComponent<engine::Camera>()->fieldOfView(), 50);
}

TEST_F(GameMainTest, MissingSubsystemsAreErrorLinesNotCrashes) {
    // Taken away before Init, so set-up, level entry, run start and result all have to cope with
    // the gaps.
    scene.setService<LevelBuilder>(nullptr);
    scene.setService<SoundGroups>(nullptr);
    assets.remove("UI/MainUI");
    test::LogCapture log;
    game().Init();
    enter(true);
    game().SendMessage(EventMsgID::GameStart);
    result(true, 1);
    EXPECT_TRUE(log.hasError("soundGroup is null..."));
    EXPECT_TRUE(log.hasError("no level builder"));
    EXPECT_TRUE(log.hasError("UI/MainUI"));
}

TEST_F(GameMainTest, BootWaitsTwiceHalfASecondThenHidesTheSplashAndHandsOver) {
    test::LogCapture log;
    UIRoot& root = UIRoot::Instance(scene);
    engine::Object& splash = scene.createObject("Splash", &root.object());
    // Set before the boot component is added, so the sequence finds a splash to hide.
    root.Splash = &splash.addComponent<engine::Image>();
    scene.createObject("Boot").addComponent<Init>();
    // The ad helper exists before a single frame has run; the others checked below come after the
    // first wait.
    EXPECT_NE(AdMediationHelper::Existing(scene), nullptr);
    // Just short of the first half second: 27 frames. The next 6 reach 0.55 seconds, past the
    // first wait, and the last 30 reach 1.05, past the second.
    frames(0.45);
    EXPECT_EQ(GaHelper::Existing(scene), nullptr);
    frames(0.1);
    EXPECT_NE(GaHelper::Existing(scene), nullptr);
    EXPECT_NE(DeepLinkHelper::Existing(scene), nullptr);
    EXPECT_NE(InstallTrackingHelper::Existing(scene), nullptr);
    EXPECT_NE(AppEventsHelper::Existing(scene), nullptr);
    // The first wait brings the helpers only: the flow controller has built nothing and the splash
    // still covers the screen.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(splash.activeSelf());
    frames(0.5);
    EXPECT_FALSE(splash.activeSelf());
    EXPECT_TRUE(log.hasTrace("开始进入游戏"));
    // No record was stored beforehand, so "saved level 1" in place of "none" shows that the record
    // is written before the first build.
    EXPECT_EQ(calls.back(), "build 1 (saved level 1)");
}

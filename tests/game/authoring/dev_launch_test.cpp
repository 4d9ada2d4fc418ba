// The command line's developer requests: nothing happens before the game has entered its first level;
// then the wipe, the jump and the screen, in that order; a request that cannot be carried out is a failure.

#include "engine/io/preferences.h"
#include "game/authoring/dev_launch.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/dev_screens.h"
#include "game/core/game_data.h"
#include "game/core/user.h"
#include "game/level/table_data.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using game::DevLaunch;

namespace {

// Runs developer launch requests through a headless boot and checks what they leave in the user's
// record, the preferences and the built level. Each Launch owns a whole engine and hands its
// request to the component before the test runs a frame; runToDone() then runs frames until Done()
// turns true or three seconds pass. A screen that a request should find has to be added before
// that, because it is opened during those frames.
constexpr const char* kKey = "FrogRun_SAVE_DATA";

struct Launch {
    test::PlayEngine play;
    game::DevScreens screens;
    DevLaunch* launch = nullptr;

    explicit Launch(game::DevLaunchRequest request) {
        play.scene().setService<game::DevScreens>(&screens);
        play.instantiate("Scenes/Start");
        launch = &play.scene().createObject("DevTools").addComponent<DevLaunch>();
        launch->Request = std::move(request);
    }
    bool runToDone() {
        return play.runUntil([&] { return launch->Done(); }, 3.0);
    }
};

TEST(DevLaunch, WaitsForTheFirstLevelThenWipesJumpsAndOpensInThatOrder) {
    game::DevLaunchRequest request;
    request.resetData = true;
    request.level = 4;
    request.money = 300;
    request.openScreen = "alpha";
    Launch l(request);
    auto* prefs = l.play.scene().service<engine::Preferences>();
    game::GameData old;
    old.level = 9;
    old.money = 900;
    // The old record differs from the request in both level and money, so a leftover value cannot
    // pass for a requested one. "other" lies outside the record and shows that the wipe takes more
    // than the save key.
    prefs->setString(kKey, game::GameDataToJson(old));
    prefs->setString("other", "from before");
    game::GameData atOpen;
    bool otherAtOpen = true;
    // The state is copied while the screen opens, since the end state alone could not show the
    // order. Both copies start at values that fail the checks below if the screen is never opened.
    l.screens.add("alpha", [&](engine::Scene& scene) {
        atOpen = game::User::Instance(scene).Data();
        otherAtOpen = prefs->hasKey("other");
        return true;
    });

    l.play.frames(10);
    EXPECT_FALSE(l.launch->Done()) << "the boot has not handed over to the game yet";
    EXPECT_TRUE(prefs->hasKey("other"));
    ASSERT_TRUE(l.runToDone());
    EXPECT_FALSE(l.launch->Failed());
    EXPECT_FALSE(otherAtOpen) << "wiped before the screen opened";
    EXPECT_EQ(atOpen.level, 4) << "jumped before the screen opened";
    EXPECT_EQ(atOpen.money, 300);
    EXPECT_EQ(game::GameLevelMgr::Existing(l.play.scene())->CurrentLevelTable()->ID, 4);
    // Read back from the stored text, so a jump that changed only the live record would fail here.
    EXPECT_EQ(game::GameDataFromJson(prefs->getString(kKey)).data.level, 4);
}

TEST(DevLaunch, ARequestThatCannotBeCarriedOutIsAFailure) {
    struct Case {
        const char* what;
        game::DevLaunchRequest request;
        const char* error;
    };
    game::DevLaunchRequest levelZero, unknownScreen, moneyOnly;
    levelZero.level = 0;
    unknownScreen.openScreen = "nosuch";
    moneyOnly.money = 5;
    const Case cases[] = {
        {"level 0", levelZero, "0 is no level"},
        {"an unknown screen", unknownScreen, "no screen called \"nosuch\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        Launch l(c.request);
        // A refused request must still reach Done(), otherwise a launch with a bad argument would
        // wait forever; Failed() is what tells the two endings apart.
        ASSERT_TRUE(l.runToDone());
        EXPECT_TRUE(l.launch->Failed());
        EXPECT_TRUE(log.hasError(c.error));
        EXPECT_EQ(game::User::Instance(l.play.scene()).Data().level, 1) << "nothing changed";
    }
    Launch onlyMoney(moneyOnly);
    ASSERT_TRUE(onlyMoney.runToDone());
    EXPECT_FALSE(onlyMoney.launch->Failed());
    EXPECT_EQ(game::User::Instance(onlyMoney.play.scene()).Data().money, 5) << "at the saved level";
    EXPECT_EQ(game::User::Instance(onlyMoney.play.scene()).Data().level, 1);
}

} // namespace

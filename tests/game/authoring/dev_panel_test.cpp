// The developer panel on the booted game, pressed through the pointer as a developer would: F2 opens and
// closes it, closed it takes no press, its steppers and buttons drive the level test tool, the wipe
// wants a second press, and each screen name is a button.

#include "engine/platform/keyboard.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/authoring/dev_panel.h"
#include "game/authoring/test_level_mono.h"
#include "game/core/dev_screens.h"
#include "game/ui/ui_root.h"
#include "tests/game/authoring/booted_game.h"

using game::DevPanel;

namespace {

// Works the panel over a game already booted to its first level, using scripted taps and a
// keyboard the test owns. SetUp boots first, then puts both services in place before the panel
// component is added. Controls are looked up by path in the panel's view, so the panel must have
// been opened before a test measures, presses or reads one. Tests then compare the labels with the
// live record, the stored record and the built level.
class DevPanelTest : public test::BootedGame {
protected:
    void SetUp() override {
        BootedGame::SetUp();
        screens.add("alpha", [this](engine::Scene&) {
            ++alphaOpened;
            return true;
        });
        screens.add("beta", [](engine::Scene&) { return false; });
        scene().setService<game::DevScreens>(&screens);
        scene().setService<engine::Keyboard>(&keys); // in place of the engine's, so a test can press
        panel = &scene().createObject("DevTools").addComponent<DevPanel>();
    }

    // beginFrame() ends the press after the one frame meant to see it, so the next pressF2()
    // counts as a new press and toggles the panel again.
    void pressF2() {
        keys.press(engine::Key::F2);
        play.frames(1);
        keys.beginFrame();
    }
    void openPanel() {
        panel->Open();
        play.frames(1); // laid out
    }
    engine::Object* control(const std::string& path) { return panel->View()->find("Window/" + path); }
    // The midpoint of two opposite corners is the centre: corners at (100, 40) and (180, 80) give
    // (140, 60).
    engine::Vec2 centreOf(const std::string& path) {
        engine::Vec2 corners[4];
        control(path)->getComponent<engine::RectTransform>()->screenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    // The tap starts slightly ahead of the current time and frames run past it, so its effect can
    // be checked as soon as this returns.
    void tapAt(engine::Vec2 at) {
        double t = play.now() + 0.02;
        play.script(test::PlayEngine::tap(t, at));
        play.runUntil(t + 0.1);
    }
    void press(const std::string& path) { tapAt(centreOf(path)); }
    std::string shown(const std::string& path) { return control(path)->getComponent<engine::Text>()->text(); }
    bool runStarted() { return runner()->Data()->State == game::PlayerState::Move; }

    game::DevScreens screens;
    engine::Keyboard keys;
    DevPanel* panel = nullptr;
    int alphaOpened = 0;
};

TEST_F(DevPanelTest, F2OpensAndClosesThePanelAboveTheGame) {
    EXPECT_EQ(panel->View(), nullptr) << "nothing is built before the panel first opens";
    pressF2();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->View()->parent(), &game::UIRoot::Existing(scene())->object());
    pressF2();
    EXPECT_FALSE(panel->IsOpen());
    // Closing only deactivates the view; it is still there to be asked.
    EXPECT_FALSE(panel->View()->activeInHierarchy());
}

TEST_F(DevPanelTest, AClosedPanelTakesNoPress) {
    openPanel();
    // Measured while the panel is open, so that the ray and the tap below go exactly where the
    // button stood.
    engine::Vec2 enter = centreOf("Enter");
    panel->Close();
    play.frames(1);
    engine::Object* hit = scene().service<engine::UiSystem>()->raycast(enter);
    // The ray may hit a label or another child, so the whole chain of parents is searched for the
    // panel's view.
    for (engine::Object* o = hit; o; o = o->parent())
        EXPECT_NE(o, panel->View()) << "the press lands on the game, not on the closed panel";
    tapAt(enter);
    EXPECT_TRUE(runStarted()) << "the start area beneath took the press";
    EXPECT_EQ(builtLevel(), 1);
}

TEST_F(DevPanelTest, SteppersAndEnterJumpToTheShownLevelWithTheShownDiamonds) {
    save(2, 50);
    openPanel();
    EXPECT_EQ(shown("Level/Value"), "2");
    EXPECT_EQ(shown("Money/Value"), "50");
    press("Level/+10");
    press("Level/-1");
    press("Money/+1000");
    press("Money/-100");
    // From the saved values: 2 + 10 - 1 = 11 and 50 + 1000 - 100 = 950.
    EXPECT_EQ(shown("Level/Value"), "11");
    EXPECT_EQ(shown("Money/Value"), "950");
    press("Money/-1000");
    // 950 - 1000 would be -50 and stops at 0, so the +100 that follows gives the 100 that Enter
    // stores.
    EXPECT_EQ(shown("Money/Value"), "0") << "never below zero";
    press("Money/+100");
    press("Enter");
    EXPECT_EQ(builtLevel(), 11);
    EXPECT_EQ(stored()->level, 11);
    EXPECT_EQ(stored()->money, 100);
    EXPECT_FALSE(runStarted()) << "presses on the panel never reach the start area beneath";
    EXPECT_NE(panel->Status().find("Entered level 11"), std::string::npos);
}

TEST_F(DevPanelTest, AnOpenPanelShowsTheSavedValuesAsTheyChange) {
    openPanel();
    save(1, 321); // a payout while the panel stays open
    play.frames(1);
    EXPECT_EQ(shown("Money/Value"), "321");
}

TEST_F(DevPanelTest, TheWipeWantsASecondPress) {
    save(5, 400);
    openPanel();
    press("Wipe");
    EXPECT_EQ(stored()->level, 5) << "the first press only asks";
    EXPECT_EQ(shown("Wipe/Label"), "Sure? Wipe");
    press("Level/+1"); // anything else disarms it
    press("Wipe");
    EXPECT_EQ(stored()->level, 5);
    // The press before this one only armed the button again, because the stepper had disarmed it;
    // two presses in a row are needed.
    press("Wipe");
    EXPECT_EQ(live(), game::GameData{});
    EXPECT_EQ(stored()->level, 1);
    EXPECT_EQ(shown("Level/Value"), "1");
    EXPECT_EQ(shown("Wipe/Label"), "Wipe data");
}

TEST_F(DevPanelTest, EachScreenNameIsAButtonThatOpensIt) {
    openPanel();
    EXPECT_EQ(shown("Screens/alpha/Label"), "alpha");
    press("Screens/beta");
    EXPECT_TRUE(panel->IsOpen()) << "a screen that did not open leaves the panel with a message";
    EXPECT_NE(panel->Status().find("\"beta\" did not open"), std::string::npos);
    press("Screens/alpha");
    EXPECT_EQ(alphaOpened, 1);
    EXPECT_FALSE(panel->IsOpen()) << "out of the screen's way";
}

} // namespace

TEST_F(DevPanelTest, TheFrameReadoutShowsFramesPerSecondFrameTimeAndDrawCalls) {
    openPanel();
    EXPECT_EQ(shown("Frames"), "") << "nothing measured yet";
    // The extra 0.05 s is three frames at 1/60 s, which carries the run past the end of the
    // measuring interval.
    play.runUntil(play.now() + DevPanel::kReadoutSeconds + 0.05);
    // Headless frames are the fixed 1/60 s; the null back end makes no draw calls.
    EXPECT_EQ(panel->FrameReadout(), "60 fps  16.7 ms  0 draws");
    EXPECT_EQ(shown("Frames"), panel->FrameReadout());
}

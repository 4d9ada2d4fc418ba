// The game played with the keys alone, headless from the start scene: a display hands the engine key
// presses and releases as the window would, and the keyboard player turns them into presses and drags.

#include "engine/platform/display.h"
#include "engine/platform/keyboard.h"
#include "engine/ui/button.h"
#include "game/bot/keyboard_player.h"
#include "game/bot/run_report.h"
#include "game/bot/screen_view.h"
#include "tests/game/play_engine.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Key;

namespace {

// The headless screen with a keyboard: the test queues key events, the next frame's input step takes them.
class KeyDisplay final : public engine::Display {
public:
    struct Event {
        Key key;
        bool down;
    };
    std::vector<Event>* queue = nullptr;
    bool pollEvents(engine::Pointer&, double) override { return true; }
    void takeKeys(engine::Keyboard& keyboard) override {
        for (const Event& e : *queue)
            e.down ? keyboard.press(e.key) : keyboard.release(e.key);
        queue->clear();
    }
    void present() override {}
    engine::Vec2 size() const override { return {540, 960}; }
    bool headless() const override { return true; }
};

class KeyboardPlay : public ::testing::Test {
protected:
    void SetUp() override {
        auto display = std::make_unique<KeyDisplay>();
        display->queue = &queue;
        play = std::make_unique<test::PlayEngine>(test::PlayEngine::Options{}, std::move(display));
        play->engine->recordInput();
        auto source = std::make_unique<KeyboardPlayer>(play->scene());
        keys = source.get();
        play->engine->setPointerSource(std::move(source));
        ASSERT_NE(play->instantiate("Scenes/Start"), nullptr);
        screens = std::make_unique<ScreenView>(play->scene());
    }
    Screen front() { return screens->Front(); }
    bool until(Screen screen, double seconds) {
        return play->runUntil([&] { return front() == screen; }, play->now() + seconds);
    }
    // A key pressed and released after `hold` seconds.
    void press(Key key, double hold = 0.1) {
        queue.push_back({key, true});
        play->runUntil(play->now() + hold);
        queue.push_back({key, false});
        play->frames(2);
    }

    std::vector<KeyDisplay::Event> queue;
    std::unique_ptr<test::PlayEngine> play;
    KeyboardPlayer* keys = nullptr;
    std::unique_ptr<ScreenView> screens;
};

} // namespace

TEST_F(KeyboardPlay, ArrowsStartAndSteerARunAndEnterGoesOnFromItsResult) {
    std::vector<RunLine> lines;
    RunReport report(play->scene(), 0, [&](const RunLine& line) { lines.push_back(line); });
    ASSERT_TRUE(until(Screen::Waiting, 10));
    press(Key::Right, 0.3); // the finger goes down in the start area: the run starts
    ASSERT_TRUE(until(Screen::Running, 3)) << ScreenName(front());
    // Weave with the keys until the run ends.
    float before = 0;
    bool moved = false;
    for (int i = 0; front() == Screen::Running && i < 120; ++i) {
        before = play->engine->pointer().position().x;
        press(i % 2 ? Key::Left : Key::Right, 0.25);
        moved = moved || play->engine->pointer().position().x != before;
        report.AfterFrame();
    }
    EXPECT_TRUE(moved) << "held arrows drag the finger";
    ASSERT_TRUE(play->runUntil([&] { return front() == Screen::Victory || front() == Screen::Fail; },
                               play->now() + 30))
        << ScreenName(front());
    report.AfterFrame();
    ASSERT_EQ(lines.size(), 1u);
    // The result screen focuses the button that goes on (no offer taken) once it shows (the victory
    // screen's shows a moment after its offer); Enter presses it.
    auto goesOn = [&] {
        return keys->Focused() &&
               (keys->Focused() == screens->VictoryCancel() || keys->Focused() == screens->FailRetry());
    };
    ASSERT_TRUE(play->runUntil(goesOn, play->now() + 10));
    press(Key::Confirm);
    ASSERT_TRUE(until(Screen::Waiting, 30)) << ScreenName(front());
    press(Key::Confirm); // Enter on the waiting HUD starts the next run
    EXPECT_TRUE(until(Screen::Running, 3)) << ScreenName(front());
}

TEST_F(KeyboardPlay, DownFocusesTheButtonsConfirmPressesAndEscapeGoesBack) {
    ASSERT_TRUE(until(Screen::Waiting, 10));
    EXPECT_EQ(keys->Focused(), nullptr) << "the waiting HUD starts a run on Enter";
    press(Key::Down);
    ASSERT_EQ(keys->Focused(), screens->SettingButton());
    press(Key::Confirm);
    ASSERT_TRUE(until(Screen::Settings, 2)) << ScreenName(front());
    EXPECT_EQ(keys->Focused(), screens->SoundSwitch());
    press(Key::Up); // wraps round to the last button
    EXPECT_EQ(keys->Focused(), screens->SettingButton());
    press(Key::Back);
    EXPECT_TRUE(until(Screen::Waiting, 2)) << ScreenName(front());
    press(Key::Down);
    press(Key::Down);
    EXPECT_EQ(keys->Focused(), screens->SkinButton());
    press(Key::Confirm);
    ASSERT_TRUE(until(Screen::Shop, 2)) << ScreenName(front());
    press(Key::Back);
    EXPECT_TRUE(until(Screen::Waiting, 2)) << ScreenName(front());
}

TEST_F(KeyboardPlay, ThePausePanelFocusesResumeAndTheArrowsReachEachOfItsButtons) {
    ASSERT_TRUE(until(Screen::Waiting, 10));
    press(Key::Right, 0.3);
    ASSERT_TRUE(until(Screen::Running, 3)) << ScreenName(front());
    press(Key::Back); // the game's pause takes the key during a run
    ASSERT_TRUE(until(Screen::Paused, 2)) << ScreenName(front());
    EXPECT_EQ(keys->Focused(), screens->PauseResume());
    const engine::Button* order[] = {screens->PauseSoundSwitch(), screens->PauseShakeSwitch(),
                                     screens->PauseLanguageSwitch(), screens->PauseQuit(),
                                     screens->PauseResume()};
    for (const engine::Button* next : order) {
        ASSERT_NE(next, nullptr);
        press(Key::Down);
        EXPECT_EQ(keys->Focused(), next);
    }
    press(Key::Up); // wraps round to the last button
    EXPECT_EQ(keys->Focused(), screens->PauseQuit());
    press(Key::Down);
    press(Key::Confirm); // resume: the count-in, then the run goes on
    EXPECT_TRUE(until(Screen::Running, 3)) << ScreenName(front());
}

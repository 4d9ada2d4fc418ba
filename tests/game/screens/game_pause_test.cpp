// Pausing a run: the back key and a window that loses the player stop game time, the sounds and the
// runner under the pause panel; the settings panel opened mid-run pauses under itself; a resume counts
// in and the run goes on where it stopped; between runs and headless nothing pauses by itself.

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/keyboard.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/builder/game_level_mgr.h"
#include "game/flow/game_main.h"
#include "game/player/player.h"
#include "game/screens/game_pause.h"
#include "game/screens/main_ui.h"
#include "game/screens/pause_ui.h"
#include "game/screens/setting_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"
#include "tests/game/screens/hud_places.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// A headless screen whose attention and back key the test controls.
class TestDisplay final : public engine::Display {
public:
    bool pollEvents(engine::Pointer&, double) override { return true; }
    void takeKeys(engine::Keyboard& keyboard) override {
        // The press is handed over once and the flag cleared, so one pressBack() makes one press.
        // A flag left set would press again next frame, and while paused the back key resumes, so
        // the pause under test would turn into a count-in.
        if (backPressed) keyboard.press(engine::Key::Back);
        backPressed = false;
    }
    void present() override {}
    engine::Vec2 size() const override { return {540, 960}; }
    bool headless() const override { return true; }
    bool attended() const override { return attentive; }

    // Starts true because losing attention during a run pauses it; a test turns it false only when
    // it wants that.
    bool attentive = true;
    bool backPressed = false;
};

// Every test builds its own PausedGame, so no run, pause state or sound carries over from one test
// to the next.
struct PausedGame {
    // Not owned: the display belongs to the play engine after the constructor, so this pointer is
    // good only as long as play is.
    TestDisplay* display = nullptr;
    std::unique_ptr<test::PlayEngine> play;

    PausedGame() {
        auto owned = std::make_unique<TestDisplay>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
        display = owned.get();
        play = std::make_unique<test::PlayEngine>(test::PlayEngine::Options{}, std::move(owned));
    }
    engine::Scene& scene() { return play->scene(); }
    // Looked up on each call and null until the level manager exists and holds a runner, so waits
    // can poll it from the first frame.
    Player* runner() {
        GameLevelMgr* levels = GameLevelMgr::Existing(scene());
        return levels ? levels->Own.get() : nullptr;
    }
    // The pause component sits on the HUD's own object, so this is null as long as the HUD is not
    // found.
    GamePause* pause() {
        MainUI* hud = UIRoot::Instance(scene()).FindUI<MainUI>();
        return hud ? hud->object().getComponent<GamePause>() : nullptr;
    }
    // Boots, starts the first run with a tap on the start area and lets it run a second.
    void startRun() {
        ASSERT_NE(play->instantiate("Scenes/Start"), nullptr);
        ASSERT_TRUE(play->runUntil([&] { return runner() != nullptr && runner()->Data(); }, 3.0));
        // The HUD ignores presses in the first half second after launch. Waiting 0.6 s and tapping
        // 0.05 s later puts the tap at 0.65 s or more, even if the runner was there at once.
        play->runUntil(play->now() + 0.6);
        play->script(test::PlayEngine::tap(play->now() + 0.05, test::hud::kBottomCentre));
        ASSERT_TRUE(play->runUntil([&] { return runner()->Data()->State == PlayerState::Move; }, 5.0));
        // The extra second gets the runner well under way, so a later check that it stands still
        // compares against real movement.
        play->runUntil(play->now() + 1.0);
    }
    // The flag is only read when the engine polls the keys, so one frame must run before the pause
    // state can be checked.
    void pressBack() {
        display->backPressed = true;
        play->frames(1);
    }
    // Invokes the button's handler directly, with no pointer involved, so the result does not
    // depend on where the panel's layout puts the button. The frame after it lets the game act on
    // the click.
    void click(engine::Object* buttonObject) {
        ASSERT_NE(buttonObject, nullptr);
        buttonObject->getComponent<engine::Button>()->onClick().invoke();
        play->frames(1);
    }
};

TEST(GamePause, TheBackKeyStopsTimeSoundsAndTheRunnerUntilTheCountInEnds) {
    PausedGame game;
    game.startRun();
    ASSERT_NE(game.pause(), nullptr);
    auto* audio = game.scene().service<engine::AudioSystem>();
    engine::AudioSource* loop = nullptr;
    engine::Object& speaker = game.scene().createObject("speaker");
    loop = &speaker.addComponent<engine::AudioSource>();
    loop->setClip(audio->clip("Sound/win"));
    // Looping keeps the clip from running out during the waits, which would make the isPlaying()
    // check fail for a reason that has nothing to do with pausing.
    loop->setLoop(true);
    loop->play();
    game.play->frames(3);

    game.pressBack();
    ASSERT_EQ(game.pause()->state(), GamePause::State::Paused);
    ASSERT_NE(game.pause()->Panel(), nullptr);
    EXPECT_TRUE(game.pause()->Panel()->PanelShown());
    // All three readings are taken after the pause took hold, so the comparisons below can ask for
    // no change at all rather than a small one.
    const double gameTime = game.scene().time().time();
    const float z = game.runner()->transform().position().z;
    const double soundAt = loop->time();
    // Two clocks are at work: the play engine's now() runs on for two seconds while the scene's
    // game time is expected to stay put.
    game.play->runUntil(game.play->now() + 2.0);
    EXPECT_DOUBLE_EQ(game.scene().time().time(), gameTime) << "game time stands still";
    EXPECT_FLOAT_EQ(game.runner()->transform().position().z, z) << "the runner stands still";
    EXPECT_DOUBLE_EQ(loop->time(), soundAt) << "the sound holds where it was";
    // A held sound still counts as playing; that sets a pause apart from a stop, after which it
    // could not go on from the same place.
    EXPECT_TRUE(loop->isPlaying());

    game.click(game.pause()->Panel()->ResumeButton());
    EXPECT_EQ(game.pause()->state(), GamePause::State::CountingIn);
    EXPECT_TRUE(game.pause()->Panel()->CountInShown());
    EXPECT_EQ(game.pause()->Panel()->CountInText()->text(), "3");
    // One and a half steps land in the middle of the second number: "3" covers the first step, "2"
    // the next. Half a step either way keeps frame rounding from mattering.
    game.play->runUntil(game.play->now() + GamePause::CountInStepSeconds * 1.5);
    EXPECT_EQ(game.pause()->Panel()->CountInText()->text(), "2");
    EXPECT_DOUBLE_EQ(game.scene().time().time(), gameTime) << "nothing moves during the count-in";
    // Together with the 1.5 steps before, this makes 3.1 steps, just past the end of a count of
    // three.
    game.play->runUntil(game.play->now() + GamePause::CountInStepSeconds * 1.6);
    EXPECT_EQ(game.pause()->state(), GamePause::State::Running);
    EXPECT_FALSE(game.pause()->Panel()->object().activeSelf());
    game.play->runUntil(game.play->now() + 1.0);
    // (A kiss on the way may slow it down, never stop it.)
    EXPECT_GT(game.scene().time().time(), gameTime + 0.25);
    EXPECT_GT(game.runner()->transform().position().z, z + 1.5f) << "the run goes on";
    EXPECT_GT(loop->time(), soundAt) << "and the sound with it";
    EXPECT_EQ(game.runner()->Data()->State, PlayerState::Move);
}

TEST(GamePause, LosingThePlayerPausesAndTheBackKeyResumes) {
    PausedGame game;
    game.startRun();
    game.display->attentive = false;
    game.play->frames(2);
    EXPECT_EQ(game.pause()->state(), GamePause::State::Paused);
    EXPECT_TRUE(game.pause()->Panel()->PanelShown());
    game.display->attentive = true;
    game.play->frames(5);
    EXPECT_EQ(game.pause()->state(), GamePause::State::Paused) << "coming back does not resume by itself";
    game.pressBack();
    // The same key that pauses a run leads out of the pause, but into the count-in and not
    // straight back to running.
    EXPECT_EQ(game.pause()->state(), GamePause::State::CountingIn);
    game.display->attentive = false; // lost again in the count-in: paused again
    game.play->frames(1);
    EXPECT_EQ(game.pause()->state(), GamePause::State::Paused);
}

TEST(GamePause, TheSettingsPanelOpenedMidRunPausesUnderItselfAndClosingItCountsIn) {
    PausedGame game;
    game.startRun();
    MainUI* hud = UIRoot::Instance(game.scene()).FindUI<MainUI>();
    ASSERT_TRUE(hud && hud->settingUI);
    hud->settingUI->Show();
    game.play->frames(1);
    EXPECT_EQ(game.pause()->state(), GamePause::State::Paused);
    // The state is Paused as in the other cases, but the pause panel stays hidden so that two
    // panels do not lie over each other.
    EXPECT_FALSE(game.pause()->Panel()->PanelShown()) << "the settings panel is the cover";
    const float z = game.runner()->transform().position().z;
    game.play->runUntil(game.play->now() + 1.0);
    EXPECT_FLOAT_EQ(game.runner()->transform().position().z, z);
    hud->settingUI->Hide();
    game.play->frames(1);
    EXPECT_EQ(game.pause()->state(), GamePause::State::CountingIn);
    // The whole count, CountInFrom steps, plus 0.1 s so that the last step has surely ended.
    game.play->runUntil(game.play->now() + GamePause::CountInFrom * GamePause::CountInStepSeconds + 0.1);
    EXPECT_EQ(game.pause()->state(), GamePause::State::Running);
    game.play->runUntil(game.play->now() + 0.5);
    EXPECT_GT(game.runner()->transform().position().z, z + 2.0f);
}

TEST(GamePause, NothingPausesBetweenRunsAndQuitLeavesTheRun) {
    PausedGame game;
    ASSERT_NE(game.play->instantiate("Scenes/Start"), nullptr);
    ASSERT_TRUE(game.play->runUntil([&] { return game.runner() != nullptr; }, 3.0));
    game.play->frames(2);
    // Both triggers are tried before the first start: the back key with a frame of its own, then
    // lost attention for two frames. Neither may leave the state or the scene time paused.
    game.pressBack();
    game.display->attentive = false;
    game.play->frames(2);
    EXPECT_EQ(game.pause()->state(), GamePause::State::Running) << "before the start there is no run";
    EXPECT_FALSE(game.scene().time().paused());
    // Attention must be back before the tap, or the run would be paused as soon as it began.
    game.display->attentive = true;

    // The same wait, tap and second of running as in startRun(), written out because the scene is
    // already loaded and must not be instantiated again.
    game.play->runUntil(game.play->now() + 0.6);
    game.play->script(test::PlayEngine::tap(game.play->now() + 0.05, test::hud::kBottomCentre));
    ASSERT_TRUE(game.play->runUntil([&] { return game.runner()->Data()->State == PlayerState::Move; }, 5.0));
    game.play->runUntil(game.play->now() + 1.0);
    game.pressBack();
    ASSERT_TRUE(game.pause()->Paused());
    game.click(game.pause()->Panel()->QuitButton());
    game.play->frames(2);
    // Three frames after the click both game time and the audio system must be released; a pause
    // left on either would carry over into the next start.
    EXPECT_FALSE(game.scene().time().paused());
    EXPECT_FALSE(game.scene().service<engine::AudioSystem>()->paused());
    ASSERT_NE(game.runner(), nullptr);
    EXPECT_EQ(game.runner()->Data()->State, PlayerState::None) << "the level waits for a new start";
    EXPECT_FLOAT_EQ(game.runner()->transform().position().z, 25.0f);
}

} // namespace

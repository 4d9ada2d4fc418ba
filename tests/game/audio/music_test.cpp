// The music: the generated loop starts with the game, loops, is silent while the sound switch is off
// (muted from the saved switch at start, and with each press of the switch) and holds during a pause.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/audio/sound.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/screens/main_ui.h"
#include "game/screens/setting_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

const engine::AudioSource* bootAndFindMusic(test::PlayEngine& play) {
    EXPECT_NE(play.instantiate("Scenes/Start"), nullptr);
    EXPECT_TRUE(play.runUntil([&] { return GameMain::Existing(play.scene()) != nullptr; }, 3.0));
    play.frames(10);
    Sound* sound = Sound::Existing(play.scene());
    return sound ? sound->Music() : nullptr;
}

} // namespace

TEST(Music, StartsWithTheGameLoopsAndFollowsTheSoundSwitch) {
    test::PlayEngine play;
    const engine::AudioSource* music = bootAndFindMusic(play);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->name(), "bgm");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_FALSE(music->mute());

    MainUI* hud = UIRoot::Instance(play.scene()).FindUI<MainUI>();
    ASSERT_TRUE(hud && hud->settingUI);
    hud->settingUI->ToggleSound();
    EXPECT_TRUE(music->mute()) << "the sound switch off silences the music";
    EXPECT_TRUE(music->isPlaying()) << "muted, not stopped: it goes on where it is";
    hud->settingUI->ToggleSound();
    EXPECT_FALSE(music->mute());

    play.runUntil(play.now() + music->clip()->length() + 1.0);
    EXPECT_TRUE(music->isPlaying()) << "past its length it loops";
}

TEST(Music, AGameStartedWithTheSoundOffHasItsMusicMuted) {
    test::PlayEngine play;
    // A record saved with the switch off (members it lacks take their defaults).
    play.engine->preferences().setString("FrogRun_SAVE_DATA", R"({"OpenSound":false})");
    const engine::AudioSource* music = bootAndFindMusic(play);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->mute());
}

// The game's sounds in a booted game: every name the game plays has a clip, the start-up creates the
// group "Sound" and mutes it when the saved sound switch is off, and a part's sound reaches the group.

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/audio/sound.h"
#include "game/audio/sound_extension.h"
#include "game/audio/sound_mgr.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

const char* const kGameSounds[] = {"diamond", "xingxing", "qingwa", "clothes", "kiss1",        "kiss2",
                                   "kiss3",   "win",      "fail",   "coin",    "image_capture"};

SoundGroup* soundGroup(engine::Scene& scene) {
    SoundMgr* mgr = SoundMgr::Existing(scene);
    return mgr ? mgr->GetSoundGroup("Sound") : nullptr;
}

// Boots from the start scene until the flow controller has set up, with the saved sound switch given.
void boot(test::PlayEngine& play, bool openSound) {
    User& user = User::Instance(play.scene());
    user.Data().OpenSound = openSound;
    ASSERT_TRUE(user.save());
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    ASSERT_TRUE(play.runUntil([&] { return GameMain::Existing(play.scene()) != nullptr; }, 3.0));
    play.frames(2);
}

TEST(GameSounds, EveryNameTheGamePlaysHasAClipAndStartsASound) {
    test::PlayEngine play;
    test::LogCapture log;
    SoundMgr& mgr = SoundMgr::Instance(play.scene());
    SoundExtension::BatchCreateGroup(mgr);
    SoundGroup* group = mgr.GetSoundGroup(SoundExtension::GROUP_NAME_SOUND);
    ASSERT_NE(group, nullptr);
    for (const char* name : kGameSounds) {
        SoundExtension::PlaySound(mgr, name, false);
        ASSERT_FALSE(group->SoundInfos().empty()) << name;
        const SoundInfo& started = *group->SoundInfos().back();
        ASSERT_NE(started.AudioClip, nullptr) << name;
        EXPECT_EQ(started.AudioClip->name(), name);
        EXPECT_TRUE(started.IsPlaying()) << name;
        EXPECT_FALSE(started.IsLoop) << name;
    }
    EXPECT_EQ(group->SoundInfos().size(), std::size(kGameSounds));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    SoundExtension::PlaySound(mgr, "no_such_sound", false); // nothing to play: the lookup reports it
    EXPECT_EQ(group->SoundInfos().size(), std::size(kGameSounds));
    EXPECT_TRUE(log.hasError("no_such_sound"));
}

TEST(GameSounds, TheStartUpMutesTheGroupWhenSoundIsSwitchedOff) {
    for (bool openSound : {true, false}) {
        test::PlayEngine play;
        test::LogCapture log;
        boot(play, openSound);
        EXPECT_FALSE(log.hasError("soundGroup is null")) << openSound;
        SoundGroup* group = soundGroup(play.scene());
        ASSERT_NE(group, nullptr) << openSound;
        EXPECT_EQ(group->IsMute(), !openSound);

        // A course part's sound, through the scene's port: none starts while muted.
        std::size_t before = group->SoundInfos().size();
        SoundExtension::PlaySound(play.scene(), "diamond");
        EXPECT_EQ(group->SoundInfos().size(), before + (openSound ? 1 : 0)) << openSound;

        // The settings panel's switch.
        SoundExtension::Mute_SoundGroup(*SoundMgr::Existing(play.scene()), openSound);
        EXPECT_EQ(group->IsMute(), openSound);
    }
}

TEST(GameSounds, TheSoundPlayerLoopsMusicAndMutesBothSources) {
    test::PlayEngine play;
    Sound& sound = Sound::Instance(play.scene());
    std::vector<engine::AudioSource*> sources;
    sound.object().getComponentsInChildren(sources, true);
    ASSERT_EQ(sources.size(), 2u);
    engine::AudioSource& bgm = *sources[0];
    engine::AudioSource& oneShots = *sources[1];

    sound.SetBGM("Sound/win");
    sound.PlaySound("Sound/coin", 0.5f);
    EXPECT_TRUE(bgm.isPlaying() && bgm.loop());
    EXPECT_EQ(bgm.clip()->name(), "win");
    EXPECT_TRUE(oneShots.isPlaying());
    EXPECT_FALSE(oneShots.loop());

    sound.mute(true);
    EXPECT_TRUE(sound.mute() && bgm.mute() && oneShots.mute());
    sound.volume(0.4f);
    EXPECT_FLOAT_EQ(play.engine->audio().listenerVolume(), 0.4f);
    EXPECT_FLOAT_EQ(sound.volume(), 0.4f);
}

} // namespace

// The sound group over the null audio back end: pooled sources, mute, fade-in, stop and reclaim.

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/audio/sound_group.h"
#include "game/audio/sound_mgr.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Sounds are started through the manager and tracked by the group as records, each holding a clip
// and a source. Time passes only in frames(), in steps of this length, so a clip's end, a fade and
// the reclaiming of sources fall on known frames. A sound that has ended or been stopped keeps its
// record until the group's next pass, which clears it and puts the source on the idle list for
// later sounds.
constexpr double kFrame = 0.1;

// Silent samples at 1000 per second, so the length follows from the sample count: 0.3 s is 300
// samples, or three frames.
engine::AudioClipPtr clipOf(const std::string& name, double seconds) {
    return engine::AudioClip::fromSamples(name, 1000, 1,
                                          std::vector<std::int16_t>(std::size_t(seconds * 1000), 0));
}

class SoundGroups : public ::testing::Test {
protected:
    void SetUp() override {
        audio.attach(scene);
        mgr = &scene.createObject("holder").addComponent<SoundMgr>();
        mgr->AddSoundGroup("Sound", false, 1.0f);
        group = mgr->GetSoundGroup("Sound");
        ASSERT_NE(group, nullptr);
    }
    // Idle records are kept outside the fixture and would carry over into the next test. This runs
    // while the scene and its group still exist, as members are destroyed only after TearDown().
    void TearDown() override { ReferencePool::ClearIdle(); }

    SoundInfo& play(const std::string& name, double seconds, bool loop = false, float fade = 0.0f) {
        mgr->Play(*group, clipOf(name, seconds), loop, fade);
        // A new sound is appended, so the last record is the one just started. The reference stays
        // meaningful only until that sound is reclaimed, since the record is then cleared and may
        // serve another sound.
        return *group->SoundInfos().back();
    }
    // One frame: the audio clock, then the group's pass.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock goes first so that a clip ending in this frame is already over when the
            // group looks. The other way round, each reclaim would come a frame later.
            audio.update(kFrame);
            group->OnUpdate(float(kFrame));
        }
    }
    // Counts playing and idle sources alike, so it grows only when the group has to make a new
    // one.
    std::size_t sourceObjects() const { return group->Root().children().size(); }

    // Declared before the scene because members are destroyed in reverse order.
    engine::AudioSystem audio; // outlives the scene
    engine::Scene scene;
    SoundMgr* mgr = nullptr;
    SoundGroup* group = nullptr;
};

TEST_F(SoundGroups, SoundsOfOneFrameTakeTheirOwnSourcesAndAreReclaimedTogetherOldestIdleFirst) {
    EXPECT_EQ(group->Root().name(), "Sound_Group");
    EXPECT_EQ(group->Root().parent(), &mgr->object());
    engine::AudioSource* first = play("diamond", 0.3).AudioSource;
    engine::AudioSource* second = play("diamond", 0.3).AudioSource;
    play("coin", 0.3);
    ASSERT_NE(first, second);
    EXPECT_EQ(sourceObjects(), 3u);
    EXPECT_EQ(first->object().name(), "AudioSource");

    frames(2);
    EXPECT_EQ(group->SoundInfos().size(), 3u);
    frames(1); // all three end in this frame, and this frame's pass reclaims all of them
    EXPECT_TRUE(group->SoundInfos().empty());
    ASSERT_EQ(group->FreeAudioSources().size(), 3u);
    // Idle sources are listed in the order their sounds were started and taken from the front, so
    // the next two sounds get first and then second.
    EXPECT_EQ(group->FreeAudioSources()[0], first);

    EXPECT_EQ(play("diamond", 0.3).AudioSource, first);
    EXPECT_EQ(play("diamond", 0.3).AudioSource, second);
    EXPECT_EQ(group->FreeAudioSources().size(), 1u);
    EXPECT_EQ(sourceObjects(), 3u); // no new source while one is idle
}

TEST_F(SoundGroups, ReclaimedRecordsAreClearedAndReused) {
    SoundInfo* info = &play("win", 0.1);
    frames(1);
    EXPECT_EQ(info->AudioClip, nullptr);
    EXPECT_EQ(info->AudioSource, nullptr);
    // The same address comes back: the cleared record is reused rather than a new one made, so an
    // old pointer to it now describes "fail".
    EXPECT_EQ(&play("fail", 0.1), info);
    EXPECT_EQ(info->AudioClip->name(), "fail");
}

TEST_F(SoundGroups, MuteSilencesPlayingSoundsWithoutStoppingThem) {
    SoundInfo& info = play("kiss1", 1.0);
    group->SetMute(true);
    EXPECT_TRUE(group->IsMute());
    // Runs 0.3 s of a 1 s clip while muted, so the sound has time left and must still be playing.
    frames(3);
    EXPECT_TRUE(info.IsPlaying());
    EXPECT_TRUE(info.AudioSource->mute());
    group->SetMute(false);
    EXPECT_FALSE(info.AudioSource->mute());
    EXPECT_TRUE(info.IsPlaying());

    group->SetMute(true);
    EXPECT_TRUE(play("kiss2", 1.0).AudioSource->mute()); // a sound started through the manager starts silent
}

TEST_F(SoundGroups, AFadeRisesLinearlyToTheGroupVolume) {
    SoundInfo& info = play("win", 5.0, false, 2.0f);
    const struct {
        int framesSoFar;
        float volume;
    } cases[] = {{0, 0.0f}, {10, 0.5f}, {20, 1.0f}, {30, 1.0f}};
    // The table counts frames from the start, so only the difference is played each time. With a 2
    // s fade, 10 frames are 1 s and give half the volume, 20 give all of it, and 30 show that it
    // stays there. The 5 s clip outlasts the 3 s played.
    int done = 0;
    for (const auto& c : cases) {
        frames(c.framesSoFar - done);
        done = c.framesSoFar;
        EXPECT_NEAR(info.AudioSource->volume(), c.volume, 1e-4) << "after " << c.framesSoFar * kFrame << " s";
    }
}

TEST_F(SoundGroups, GroupVolumeReachesPlayingSoundsAndLaterOnes) {
    SoundInfo& playing = play("diamond", 1.0);
    mgr->SetVolume("Sound", 0.25f);
    EXPECT_FLOAT_EQ(playing.AudioSource->volume(), 0.25f);
    EXPECT_FLOAT_EQ(play("coin", 1.0).AudioSource->volume(), 0.25f);
    // A volume above the range is cut to 1 rather than stored as given.
    mgr->SetVolume("Sound", 3.0f);
    EXPECT_FLOAT_EQ(mgr->GetVolume("Sound"), 1.0f);
}

TEST_F(SoundGroups, StopSoundStopsOnlyTheOldestPlayingSoundOfThatName) {
    SoundInfo& older = play("diamond", 1.0);
    SoundInfo& newer = play("diamond", 1.0);
    SoundInfo& other = play("coin", 1.0);
    // No sound of this name is playing, so the call must leave the others alone.
    group->StopSound("clothes");
    EXPECT_TRUE(older.IsPlaying() && newer.IsPlaying() && other.IsPlaying());

    group->StopSound("diamond");
    EXPECT_FALSE(older.IsPlaying());
    EXPECT_TRUE(newer.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    frames(1);
    EXPECT_EQ(group->SoundInfos().size(), 2u);
    EXPECT_EQ(group->FreeAudioSources().size(), 1u);
}

TEST_F(SoundGroups, ALoopedSoundPlaysUntilStopped) {
    const struct {
        const char* how;
        // Lambdas without captures convert to plain function pointers, so both ways of stopping
        // fit one table. The cases share the group, so each must leave it empty for the next one's
        // count of 1 to hold.
        void (*stop)(SoundGroup&);
    } cases[] = {{"StopSound", [](SoundGroup& g) { g.StopSound("bgm"); }},
                 {"StopSoundGroup", [](SoundGroup& g) { g.StopSoundGroup(); }}};
    for (const auto& c : cases) {
        SoundInfo& loop = play("bgm", 0.2, true);
        frames(10); // five times its length
        EXPECT_TRUE(loop.IsPlaying()) << c.how;
        ASSERT_EQ(group->SoundInfos().size(), 1u) << c.how;
        c.stop(*group);
        EXPECT_EQ(group->SoundInfos().size(), 1u) << c.how; // reclaimed by the next pass, not at once
        frames(1);
        EXPECT_TRUE(group->SoundInfos().empty()) << c.how;
    }
}

TEST_F(SoundGroups, AnUnknownGroupIsNoneWithAnErrorLine) {
    test::LogCapture log;
    EXPECT_EQ(mgr->GetSoundGroup("Music"), nullptr);
    EXPECT_TRUE(log.hasError("soundGroup is null...Music"));
    mgr->SetVolume("Music", 0.5f); // nothing to change, nothing breaks
    EXPECT_FLOAT_EQ(mgr->GetVolume("Music"), 0.0f);

    // Drops the earlier error so that the next check can be met only by the duplicate name.
    log.clear();
    mgr->AddSoundGroup("Sound", true, 0.5f);
    EXPECT_TRUE(log.hasError("exists already"));
    EXPECT_EQ(mgr->GetSoundGroup("Sound"), group);
    // The refused call asked for a muted group, so this shows that the existing one kept its
    // settings.
    EXPECT_FALSE(group->IsMute());
}

} // namespace

// Audio sources over the null back end: ending on time, looping, mute, volumes, one-shots, lifecycle.

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives AudioSource through an AudioSystem whose back end makes no sound, with time moving only
// when a test calls update. The fixture keeps a plain pointer to that back end, so tests can
// compare what the source reports with the voices and volumes the back end holds. Clips are
// silent, since only their length matters here. A scene must be attached to the system before its
// sources can play.
AudioClipPtr clipOf(double seconds, int rate = 44100) {
    return AudioClip::fromSamples("clip", rate, 1, std::vector<std::int16_t>(std::size_t(seconds * rate), 0));
}

// Gives each test a new system, scene and source. The scene is attached before the source is
// added, so the source has a system from its first moment.
class AudioSources : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move hands ownership to the system; the pointer stays good for as long
        // as `audio` lives.
        null = backend.get();
        audio = std::make_unique<AudioSystem>(std::move(backend));
        audio->attach(scene);
        source = &scene.createObject("Speaker").addComponent<AudioSource>();
    }
    // Frames until the source stops, up to `limit`.
    int framesUntilSilent(double dt, int limit) {
        // Frames count from 1, and the check follows the step, so the result is the number of
        // updates it took. -1 means the source was still playing after `limit` updates.
        for (int frame = 1; frame <= limit; ++frame) {
            audio->update(dt);
            if (!source->isPlaying()) return frame;
        }
        return -1;
    }
    // Volume the back end plays the source's clip at.
    float deviceVolume() {
        // The tests rely on a negative volume meaning that no such voice exists, which keeps a
        // muted voice at 0 apart from none at all. The lowest live id wins, so with overlapping
        // voices only one of them is read.
        for (VoiceId v = 1; v < 100; ++v)
            if (null->volume(v) >= 0) return null->volume(v);
        return -1;
    }

    NullAudioBackend* null = nullptr;
    std::unique_ptr<AudioSystem> audio; // outlives the scene
    Scene scene;
    AudioSource* source = nullptr;
};

} // namespace

TEST_F(AudioSources, AClipEndsAfterExactlyItsLength) {
    const struct {
        double length, dt;
        int frames; // the frame whose step first reads not playing
    } cases[] = {{0.5, 1.0 / 60, 30}, {1.0, 1.0 / 30, 30}, {0.25, 0.1, 3}, {2.0, 1.0 / 60, 120}};
    for (const auto& c : cases) {
        source->setClip(clipOf(c.length));
        source->play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(framesUntilSilent(c.dt, 1000), c.frames) << c.length << " s at " << c.dt;
        EXPECT_EQ(null->playingCount(), 0u);
    }
}

TEST_F(AudioSources, TimeAdvancesAndALoopingClipKeepsPlayingUntilStopped) {
    source->setClip(clipOf(0.5));
    source->setLoop(true);
    source->play();
    for (int i = 0; i < 3; ++i)
        audio->update(0.1);
    EXPECT_NEAR(source->time(), 0.3, 1e-9);
    EXPECT_EQ(framesUntilSilent(1.0 / 60, 600), -1) << "ten seconds of a half-second loop";
    // Any whole number of passes leaves the time within one clip length, here below 0.5.
    EXPECT_LT(source->time(), 0.5) << "time wraps with each pass";
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSources, PlayAgainRestartsFromTheBeginning) {
    source->setClip(clipOf(0.5));
    source->play();
    audio->update(0.4);
    source->play();
    EXPECT_EQ(null->playingCount(), 1u);
    // Five steps of 0.1 play the whole half second again. Had the clip gone on from 0.4, one step
    // would have ended it.
    EXPECT_EQ(framesUntilSilent(0.1, 100), 5);
}

TEST_F(AudioSources, AMutedSourceIsPlayingButSilent) {
    source->setClip(clipOf(1.0));
    source->setVolume(0.8f);
    source->setMute(true);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(deviceVolume(), 0.0f) << "the back end sees volume 0";
    audio->update(0.5);
    source->setMute(false);
    EXPECT_FLOAT_EQ(deviceVolume(), 0.8f) << "audible again, where it had got to";
    EXPECT_NEAR(source->time(), 0.5, 1e-9);
    source->setMute(true);
    EXPECT_EQ(deviceVolume(), 0.0f) << "muting a playing source silences it";
    // Half of the one-second clip was left, so a single 0.5 step finishes it, muted or not.
    EXPECT_EQ(framesUntilSilent(0.5, 10), 1) << "and it still ends on time";
}

TEST_F(AudioSources, ListenerVolumeScalesEveryVoiceAndIsClamped) {
    source->setClip(clipOf(1.0));
    source->setVolume(0.5f);
    source->play();
    audio->setListenerVolume(0.5f);
    EXPECT_FLOAT_EQ(deviceVolume(), 0.25f);
    // Clamped to 1, and the voice already playing follows at once: 0.5 from the source times 1 is
    // 0.5.
    audio->setListenerVolume(3);
    EXPECT_EQ(audio->listenerVolume(), 1.0f);
    EXPECT_FLOAT_EQ(deviceVolume(), 0.5f);
    source->setVolume(-2);
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioSources, OneShotsOverlapAndCountAsPlaying) {
    AudioClipPtr shot = clipOf(0.2);
    // No clip is set on the source; each shot brings its own and gets its own voice.
    source->playOneShot(shot, 0.5f);
    source->playOneShot(shot, 0.5f);
    EXPECT_EQ(null->playingCount(), 2u);
    EXPECT_TRUE(source->isPlaying());
    source->setMute(true);
    EXPECT_EQ(deviceVolume(), 0.0f);
    EXPECT_EQ(framesUntilSilent(0.1, 10), 2);
}

TEST_F(AudioSources, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
    source->setClip(clipOf(1.0));
    source->play();
    source->object().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    // This is a new start through play on awake, which is on by default. With the flag off, the
    // disabling and enabling below leaves the source silent.
    source->object().setActive(true);
    EXPECT_TRUE(source->isPlaying()) << "play on awake";
    source->setPlayOnAwake(false);
    source->setEnabled(false);
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSources, ChangingTheClipStopsTheOldOne) {
    source->setClip(clipOf(1.0));
    source->play();
    source->setClip(clipOf(2.0));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(null->playingCount(), 0u);
}

TEST_F(AudioSources, NoClipAndEmptyClipPlayNothing) {
    source->play();
    EXPECT_FALSE(source->isPlaying());
    source->setClip(AudioClip::fromSamples("empty", 44100, 1, {}));
    source->play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSources, DestroyingTheSourceStopsItsSound) {
    source->setClip(clipOf(1.0));
    source->play();
    // This only asks for the destruction; destroyPending carries it out, and the voice must be
    // gone after that.
    scene.destroy(&source->object());
    scene.destroyPending();
    EXPECT_EQ(null->playingCount(), 0u);
}

TEST(AudioSourceWithoutSystem, PlaysNothingWithOneErrorLine) {
    Scene scene;
    auto& source = scene.createObject("Speaker").addComponent<AudioSource>();
    // The clip has samples, so the missing system is the only reason left for silence.
    source.setClip(AudioClip::fromSamples("c", 44100, 1, std::vector<std::int16_t>(100)));
    test::LogCapture log;
    source.play();
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.hasError("no audio system: Speaker"));
}

TEST(AudioClipSamples, RefusesBadFormats) {
    test::LogCapture log;
    // Three samples cannot be split into whole frames of two channels.
    EXPECT_EQ(AudioClip::fromSamples("odd", 44100, 2, std::vector<std::int16_t>(3)), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("rate", 0, 1, {}), nullptr);
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(AudioSources, APausedSystemHoldsEveryVoiceWhereItIsAndResumesIt) {
    source->setClip(clipOf(0.5));
    source->play();
    audio->update(0.2);
    audio->setPaused(true);
    for (int i = 0; i < 60; ++i)
        audio->update(0.1);
    EXPECT_TRUE(source->isPlaying()) << "six seconds paused do not end a half-second clip";
    EXPECT_NEAR(source->time(), 0.2, 1e-9);
    audio->setPaused(false);
    audio->update(0.2);
    EXPECT_NEAR(source->time(), 0.4, 1e-9);
    // The pause cost no time: 0.4 plus one step of 0.1 reaches the end of the clip.
    EXPECT_EQ(framesUntilSilent(0.1, 10), 1);
}

// The SDL_mixer back end on SDL's dummy audio driver: voices start, report playing, stop and end.

#include "engine/audio/audio_system.h"
#include "engine/audio/sdl/sdl_mixer_backend.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

class SdlMixer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = SdlMixerBackend::open();
        ASSERT_NE(backend, nullptr);
    }
    std::unique_ptr<SdlMixerBackend> backend;
};

AudioClipPtr tone(double seconds, int rate, int channels) {
    std::vector<std::int16_t> samples(std::size_t(seconds * rate) * std::size_t(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t((i % 100) * 300);
    return AudioClip::fromSamples("tone", rate, channels, std::move(samples));
}

} // namespace

TEST_F(SdlMixer, PlaysStopsAndNeverConfusesVoices) {
    AudioClipPtr clip = tone(5.0, 22050, 1); // converted to the device's rate and channels
    VoiceId a = backend->play(clip, false, 1.0f);
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(backend->isPlaying(a));
    backend->setVolume(a, 0.0f);
    EXPECT_TRUE(backend->isPlaying(a)) << "silent is still playing";
    backend->stop(a);
    EXPECT_FALSE(backend->isPlaying(a));
    VoiceId b = backend->play(clip, true, 0.5f); // may take the same channel
    EXPECT_NE(a, b);
    EXPECT_FALSE(backend->isPlaying(a));
    EXPECT_TRUE(backend->isPlaying(b));
}

TEST_F(SdlMixer, ManyVoicesGetMoreChannels) {
    AudioClipPtr clip = tone(5.0, 44100, 2);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 40; ++i)
        voices.push_back(backend->play(clip, false, 0.1f));
    for (VoiceId v : voices)
        EXPECT_TRUE(backend->isPlaying(v));
}

TEST_F(SdlMixer, AShortClipEndsOnTheDevice) {
    VoiceId v = backend->play(tone(0.05, 44100, 1), false, 1.0f);
    ASSERT_NE(v, 0u);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (backend->isPlaying(v) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(backend->isPlaying(v));
    backend->advance(0.016); // releases the finished channel's clip
}

TEST_F(SdlMixer, APausedDeviceHoldsItsVoicesAndNewOnesWait) {
    // The dummy device may mix faster than real time; a clip held through a longer pause shows it waits.
    // SDL_mixer marks a pause with SDL's tick count, which reads 0 in the first millisecond after start.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    backend->setPaused(true);
    VoiceId v = backend->play(tone(0.3, 44100, 1), false, 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(backend->isPlaying(v)) << "a 0.3 s clip holds through 0.6 s of pause";
    EXPECT_LT(backend->position(v), 0.05);
    backend->setPaused(false);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (backend->isPlaying(v) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(backend->isPlaying(v));
}

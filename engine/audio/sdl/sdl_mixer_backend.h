#pragma once
// Sound on the audio device through SDL_mixer: each voice on a mixer channel, clips converted once to the
// device's format and cached while the clip lives. The only file that knows SDL_mixer, which it loads when
// the first device opens.

#include "engine/audio/audio_backend.h"
#include "engine/audio/mix_limiter.h"

#include <chrono>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    // Null, with an error line, when the device cannot be opened (SDL_AUDIODRIVER=dummy opens a silent one).
    static std::unique_ptr<SdlMixerBackend> open();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    VoiceId play(const AudioClipPtr& clip, bool loop, float volume) override;
    void prepare(const AudioClipPtr& clip) override {
        if (clip && clip->frames() > 0) chunkFor(clip);
    }
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void advance(double seconds) override;
    void setPaused(bool paused) override;

private:
    struct Converted;
    struct Channel {
        VoiceId voice = 0;
        AudioClipPtr clip; // kept alive while it plays
        bool loop = false;
        std::chrono::steady_clock::time_point start;
    };
    SdlMixerBackend(int frequency, std::uint16_t format, int channels);
    static void postMix(void* self, std::uint8_t* stream, int bytes);
    int channelVolume(float volume) const;
    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    int channelOf(VoiceId voice) const;

    int m_frequency;
    std::uint16_t m_format;
    int m_deviceChannels;
    std::vector<Channel> m_channels;
    std::vector<std::unique_ptr<Converted>> m_cache;
    VoiceId m_next = 1;
    // Voices mix at half level and the limiter brings the sum back (16-bit devices; others mix as they are).
    std::unique_ptr<MixLimiter> m_limiter;
    float m_voiceScale = 1.0f;
    bool m_paused = false;
    std::chrono::steady_clock::time_point m_pausedAt;
};

} // namespace engine

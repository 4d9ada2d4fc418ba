#pragma once
// Where sound goes: a device (SDL_mixer on the desktop, OpenAL in a browser) or nowhere (the null back end,
// for headless runs and tests). A voice is one playing clip; its id is never reused, so an ended voice reads
// as not playing even when its channel is playing something else by then.

#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

using VoiceId = std::uint64_t; // 0: no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` at `volume` (0..1, everything already applied); 0 when it cannot be played.
    virtual VoiceId play(const AudioClipPtr& clip, bool loop, float volume) = 0;
    // Readies a clip as it is loaded (a device converts it to its own format), so that its first play
    // does no work and allocates nothing.
    virtual void prepare(const AudioClipPtr& /*clip*/) {}
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (within the current pass for a looping voice).
    virtual double position(VoiceId voice) const = 0;
    // The frame's step with the real (unscaled) seconds since the last one.
    virtual void advance(double seconds) = 0;
    // Holds every voice where it is (the game is paused) or lets them go on.
    virtual void setPaused(bool paused) = 0;
};

// The platform's sound device (sdl/ or web/): none, with an error line, when it cannot be opened.
std::unique_ptr<AudioBackend> openDeviceBackend();

// Plays nothing but keeps time: a voice lasts exactly its clip's length of the time given to `advance`
// (the engine's unscaled frame time, so a headless run is the same run at any speed); a looping voice
// lasts until stopped. Tests read each voice's volume here.
class NullAudioBackend final : public AudioBackend {
public:
    NullAudioBackend() { m_voices.reserve(kVoicesReady); }
    VoiceId play(const AudioClipPtr& clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override { return find(voice) != nullptr; }
    double position(VoiceId voice) const override;
    void advance(double seconds) override;
    void setPaused(bool paused) override { m_paused = paused; }
    bool paused() const { return m_paused; }

    // -1 for a voice that is not playing.
    float volume(VoiceId voice) const;
    std::size_t playingCount() const { return m_voices.size(); }

private:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        bool loop;
        float volume;
        double elapsed;
    };
    const Voice* find(VoiceId voice) const;

    // A few voices at a time: a vector searched in order, which keeps its capacity, so starting a
    // sound allocates nothing once the most voices ever playing together have been seen.
    static constexpr std::size_t kVoicesReady = 16;
    std::vector<Voice> m_voices;
    VoiceId m_next = 1;
    bool m_paused = false;
};

} // namespace engine

#pragma once
// The audio service of a scene: one back end (device or null), the global listener volume, and the
// voices of every source with the volume and mute they were given, so a change of the listener volume
// reaches them all. Register it with `attach(scene)`; it must outlive the scene, whose sources stop as
// they go.
//
// Frame step: `update(unscaledDeltaTime)` right after input, before pending starts. Sound plays in real
// time, so its clock is the unscaled frame time: a slow-motion moment does not stretch a sound. Run at
// the frame's start, the step counts the time since the frame in which a sound was started, so a clip
// of length L started in frame N reads as not playing from frame N + L/dt on, in the null back end as on
// a device.

#include "engine/audio/audio_backend.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;
class Scene;

class AudioSystem {
public:
    // A null back end when none is given.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The device when `headless` is false and one opens; otherwise the null back end.
    static std::unique_ptr<AudioBackend> openBackend(bool headless);

    void attach(Scene& scene);
    AudioBackend& backend() { return *m_backend; }

    // Clips from the packaged resources ("Sound/diamond"), read once, readied for the back end and
    // shared; none with an error line when absent or unreadable (reported once per path). Needs
    // `setResources`.
    void setResources(const Resources* resources) { m_resources = resources; }
    AudioClipPtr clip(std::string_view path);

    float listenerVolume() const { return m_listenerVolume; }
    void setListenerVolume(float volume);

    // For audio sources: `volume` is the source's own (0..1); muted voices play at volume 0.
    VoiceId play(const AudioClipPtr& clip, bool loop, float volume, bool muted);
    void setVoiceVolume(VoiceId voice, float volume, bool muted);
    void stop(VoiceId voice);
    bool isPlaying(VoiceId voice) const;
    double time(VoiceId voice) const;

    // The frame step (see above). While paused, no time passes for the voices.
    void update(double unscaledDeltaTime);

    // Every voice holds where it is until resumed (a paused game); sounds started meanwhile wait too.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }

private:
    struct Voice {
        VoiceId id;
        float volume;
        bool muted;
    };
    float effective(const Voice& v) const;

    std::unique_ptr<AudioBackend> m_backend;
    float m_listenerVolume = 1.0f;
    bool m_paused = false;
    static constexpr std::size_t kVoicesReady = 16;
    std::vector<Voice> m_voices;
    const Resources* m_resources = nullptr;
    std::map<std::string, AudioClipPtr, std::less<>> m_clips;
};

} // namespace engine

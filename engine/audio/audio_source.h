#pragma once
// A sound emitter on an object: a clip, loop, volume and mute, play and stop, one-shots on top. A muted
// source plays on in silence (its voice at volume 0), so unmuting mid-sound brings it back where it is.
// Disabling the source (or deactivating its object) stops it; enabling it plays the clip again when
// playOnAwake is set. Without an audio service in the scene it plays nothing, with one error line.

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

#include <vector>

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return m_clip; }
    // Changing the clip stops what plays.
    void setClip(AudioClipPtr clip);
    // Takes effect at the next play.
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    float volume() const { return m_volume; }
    void setVolume(float volume);
    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool on) { m_playOnAwake = on; }

    // Starts the clip from its beginning (a playing clip restarts).
    void play();
    // Plays `clip` once over whatever plays, at the source's volume times `volumeScale`.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void stop();
    // The clip or a one-shot is playing (silent ones too).
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioSystem* system();
    const AudioSystem* system() const;
    void applyVolume();

    AudioClipPtr m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_playOnAwake = true;
    VoiceId m_voice = 0;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    std::vector<OneShot> m_oneShots;
    bool m_reportedNoSystem = false;
};

} // namespace engine

#pragma once
// A named group of sounds: it reuses its audio sources (idle ones queue up, oldest first, new ones are made
// only when none is idle), plays at one volume, mutes as one, and keeps every sound it started until the
// frame pass that finds it ended. `SoundInfo` is one started sound, a pooled record.

#include "engine/audio/audio_clip.h"
#include "game/core/reference_pool.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class Object;
} // namespace engine

namespace game {

class SoundInfo : public IReference {
public:
    bool IsLoop = false;
    // Seconds over which the sound fades in from silence; 0 for none.
    float FadeVolumeDuration = 0.0f;
    engine::AudioClipPtr AudioClip;
    engine::AudioSource* AudioSource = nullptr;

    // The source takes the record's clip and loop flag, `volume` and `mute`; the fade aims at `volume`.
    void SetAudioSource(engine::AudioSource* source, float volume, bool mute);
    bool IsPlaying() const;
    void Play();
    void Stop();
    void SetMute(bool mute);
    void SetVolume(float volume);
    // The fade-in step, once per frame with the frame's game time.
    void Update(float deltaTime);
    void Clear() override;

private:
    float m_volume = 0.0f;
    float m_time = 0.0f;
};

class SoundGroup {
public:
    SoundGroup(std::string groupName, engine::Object& root, bool isMute, float volume);
    ~SoundGroup();
    SoundGroup(const SoundGroup&) = delete;
    SoundGroup& operator=(const SoundGroup&) = delete;

    const std::string& GroupName() const { return m_groupName; }
    bool IsMute() const { return m_isMute; }
    float Volume() const { return m_volume; }
    engine::Object& Root() const { return *m_root; }

    // Plays the record on an idle source (or a new one) and lists it.
    void PlaySound(SoundInfo& soundInfo);
    // Playing sounds go silent or audible again; they keep playing either way.
    void SetMute(bool mute);
    void StopSoundGroup();
    // Stops the oldest playing sound of that clip name, if any.
    void StopSound(std::string_view soundName);
    void SetVolume(float volume);
    // Fades, then hands ended sounds' sources back to the idle queue and their records to the pool.
    void OnUpdate(float deltaTime);
    engine::AudioSource* CreateAudioSource();
    // Makes idle sources (and pooled sound records) until `count` sources are idle, so that starting up
    // to that many sounds at once makes no object and allocates nothing.
    void ReserveSources(std::size_t count);

    // Sounds listed and sources idle, for tests and diagnostics.
    const std::vector<SoundInfo*>& SoundInfos() const { return m_soundInfos; }
    const std::vector<engine::AudioSource*>& FreeAudioSources() const { return m_freeAudioSource; }

private:
    std::string m_groupName;
    engine::Object* m_root;
    bool m_isMute;
    float m_volume;
    // Vectors rather than a list and a queue: both stay short, and a start or a reclaim in steady state
    // then allocates nothing.
    std::vector<SoundInfo*> m_soundInfos;                // oldest first
    std::vector<engine::AudioSource*> m_freeAudioSource; // oldest idle first
};

} // namespace game

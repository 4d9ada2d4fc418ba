/*
 * Holds a source's settings and the ids of the voices it started, and turns both into calls on the
 * scene's AudioSystem, which is looked up afresh each time. The clip has one voice and each
 * one-shot has its own, stored with its scale so that later volume and mute changes can reach it.
 * An id may outlast its sound, so the system is asked whether it still plays.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

AudioSystem* AudioSource::system() {
    AudioSystem* s = scene().service<AudioSystem>();
    if (!s && !m_reportedNoSystem) {
        log::errorf("no audio system: ", object().path(), " plays nothing");
        m_reportedNoSystem = true;
    }
    return s;
}

const AudioSystem* AudioSource::system() const {
    return scene().service<AudioSystem>();
}

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == m_clip) return;
    // Only the clip's own voice ends here; one-shots play on.
    if (AudioSystem* s = scene().service<AudioSystem>()) s->stop(m_voice);
    m_voice = 0;
    m_clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    m_volume = clamp01(volume);
    applyVolume();
}

void AudioSource::setMute(bool mute) {
    m_mute = mute;
    applyVolume();
}

void AudioSource::applyVolume() {
    AudioSystem* s = scene().service<AudioSystem>();
    if (!s) return;
    s->setVoiceVolume(m_voice, m_volume, m_mute);
    // Each one-shot keeps its share of the source's volume: scale 0.5 on a source at 0.8 gives
    // 0.4.
    for (const OneShot& o : m_oneShots)
        s->setVoiceVolume(o.voice, m_volume * o.scale, m_mute);
}

void AudioSource::play() {
    AudioSystem* s = system();
    if (!s || !m_clip) return;
    s->stop(m_voice);
    m_voice = s->play(m_clip, m_loop, m_volume, m_mute);
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    AudioSystem* s = system();
    if (!s || !clip) return;
    // One-shots that have ended are dropped when the next one starts, which keeps the list from
    // growing with every sound.
    std::erase_if(m_oneShots, [s](const OneShot& o) { return !s->isPlaying(o.voice); });
    float scale = std::max(0.0f, volumeScale);
    // An id of 0 means nothing started, so it is not stored.
    if (VoiceId v = s->play(clip, false, m_volume * scale, m_mute)) m_oneShots.push_back({v, scale});
}

void AudioSource::stop() {
    AudioSystem* s = scene().service<AudioSystem>();
    if (s) {
        s->stop(m_voice);
        for (const OneShot& o : m_oneShots)
            s->stop(o.voice);
    }
    m_voice = 0;
    m_oneShots.clear();
}

bool AudioSource::isPlaying() const {
    const AudioSystem* s = system();
    if (!s) return false;
    if (s->isPlaying(m_voice)) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                       [s](const OneShot& o) { return s->isPlaying(o.voice); });
}

double AudioSource::time() const {
    const AudioSystem* s = system();
    return s ? s->time(m_voice) : 0.0;
}

void AudioSource::onEnable() {
    if (m_playOnAwake && m_clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

} // namespace engine

/*
 * Stands between the sources and the back end: it remembers each voice's own volume and mute, and
 * passes on the loudness that results once the listener volume is applied. The back end decides
 * when a voice has ended, and the list here follows it at each update.
 */
#include "engine/audio/audio_system.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    m_voices.reserve(kVoicesReady); // so that the first sounds of a run allocate nothing
}

std::unique_ptr<AudioBackend> AudioSystem::openBackend(bool headless) {
    if (!headless)
        if (auto device = openDeviceBackend()) return device;
    log::trace("audio: no device, sounds only keep time");
    return std::make_unique<NullAudioBackend>();
}

void AudioSystem::attach(Scene& scene) {
    scene.setService<AudioSystem>(this);
}

float AudioSystem::effective(const Voice& v) const {
    // The stored volume is left alone, so unmuting restores it. A voice at 0.5 under a listener
    // volume of 0.4 comes out at 0.2.
    return v.muted ? 0.0f : clamp01(v.volume) * m_listenerVolume;
}

void AudioSystem::setListenerVolume(float volume) {
    m_listenerVolume = clamp01(volume);
    for (const Voice& v : m_voices)
        m_backend->setVolume(v.id, effective(v));
}

VoiceId AudioSystem::play(const AudioClipPtr& clip, bool loop, float volume, bool muted) {
    Voice v{0, volume, muted};
    // The voice is filled in before it has an id, because its effective volume is needed to start
    // it.
    v.id = m_backend->play(clip, loop, effective(v));
    if (v.id) m_voices.push_back(v);
    return v.id;
}

void AudioSystem::setVoiceVolume(VoiceId voice, float volume, bool muted) {
    for (Voice& v : m_voices)
        if (v.id == voice) {
            v.volume = volume;
            v.muted = muted;
            m_backend->setVolume(voice, effective(v));
        }
}

void AudioSystem::stop(VoiceId voice) {
    if (!voice) return;
    m_backend->stop(voice);
    std::erase_if(m_voices, [voice](const Voice& v) { return v.id == voice; });
}

bool AudioSystem::isPlaying(VoiceId voice) const {
    return voice && m_backend->isPlaying(voice);
}

double AudioSystem::time(VoiceId voice) const {
    return voice ? m_backend->position(voice) : 0.0;
}

void AudioSystem::setPaused(bool paused) {
    m_paused = paused;
    m_backend->setPaused(paused);
}

void AudioSystem::update(double unscaledDeltaTime) {
    // Time moves first, so voices that end in this step are dropped in the same step.
    m_backend->advance(m_paused ? 0.0 : unscaledDeltaTime);
    std::erase_if(m_voices, [this](const Voice& v) { return !m_backend->isPlaying(v.id); });
}

} // namespace engine

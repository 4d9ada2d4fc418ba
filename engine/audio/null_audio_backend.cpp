#include "engine/audio/audio_backend.h"

#include <cmath>

namespace engine {

namespace {
// Steps of 1/60 s do not add up to whole seconds in binary; a clip must still end on its frame.
constexpr double kTimeSlack = 1e-9;
} // namespace

VoiceId NullAudioBackend::play(const AudioClipPtr& clip, bool loop, float volume) {
    if (!clip || clip->frames() == 0) return 0;
    VoiceId id = m_next++;
    m_voices.emplace(id, Voice{clip, loop, volume, 0.0});
    return id;
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = volume;
}

double NullAudioBackend::position(VoiceId voice) const {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return 0;
    const Voice& v = it->second;
    return v.loop ? std::fmod(v.elapsed, v.clip->length()) : v.elapsed;
}

void NullAudioBackend::advance(double seconds) {
    if (!(seconds > 0)) return;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& v = it->second;
        v.elapsed += seconds;
        if (!v.loop && v.elapsed + kTimeSlack >= v.clip->length())
            it = m_voices.erase(it);
        else
            ++it;
    }
}

float NullAudioBackend::volume(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? -1.0f : it->second.volume;
}

} // namespace engine

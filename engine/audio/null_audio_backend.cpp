/*
 * Keeps time for voices without making a sound: each one is a clip with its elapsed seconds, which
 * advance() moves on, removing voices without loop once they reach the clip's length. A voice no
 * longer in the list has position 0 and volume -1.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Steps of 1/60 s do not add up to whole seconds in binary; a clip must still end on its frame.
constexpr double kTimeSlack = 1e-9;
} // namespace

VoiceId NullAudioBackend::play(const AudioClipPtr& clip, bool loop, float volume) {
    if (!clip || clip->frames() == 0) return 0;
    VoiceId id = m_next++;
    m_voices.push_back(Voice{id, clip, loop, volume, 0.0});
    return id;
}

const NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) const {
    for (const Voice& v : m_voices)
        if (v.id == voice) return &v;
    return nullptr;
}

void NullAudioBackend::stop(VoiceId voice) {
    std::erase_if(m_voices, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    auto it =
        std::find_if(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it != m_voices.end()) it->volume = volume;
}

double NullAudioBackend::position(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return 0;
    // Elapsed time is not wrapped as a loop goes round, so it is reduced here: 2.5 s into a
    // looping 1 s clip reads as 0.5.
    return v->loop ? std::fmod(v->elapsed, v->clip->length()) : v->elapsed;
}

void NullAudioBackend::advance(double seconds) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (m_paused || !(seconds > 0)) return;
    std::erase_if(m_voices, [seconds](Voice& v) {
        v.elapsed += seconds;
        return !v.loop && v.elapsed + kTimeSlack >= v.clip->length();
    });
}

float NullAudioBackend::volume(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->volume : -1.0f;
}

} // namespace engine

/*
 * Scales interleaved samples in place, one frame at a time, with the same factor for all its
 * channels. The gain is kept between calls, so a recovery carries on across buffers.
 */
#include "engine/audio/mix_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

MixLimiter::MixLimiter(int sampleRate, int channels, float makeup, float ceilingDbfs, float releaseSeconds)
    : m_channels(std::max(1, channels)), m_makeup(makeup),
      m_ceiling(32767.0f * std::pow(10.0f, ceilingDbfs / 20.0f)),
      m_release(1.0f - std::exp(-1.0f / (std::max(1, sampleRate) * std::max(releaseSeconds, 1e-3f)))) {}

void MixLimiter::process(std::int16_t* samples, std::size_t count) {
    const std::size_t channels = static_cast<std::size_t>(m_channels);
    for (std::size_t frame = 0; frame + channels <= count; frame += channels) {
        int peak = 0;
        for (std::size_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(int(samples[frame + c])));
        // The gain at which this peak, after makeup, just meets the ceiling. With a ceiling near
        // 27570 and makeup 2, a peak of 20000 wants about 0.689; silence wants 1.
        const float wanted = peak > 0 ? std::min(1.0f, m_ceiling / (float(peak) * m_makeup)) : 1.0f;
        if (wanted < m_gain)
            m_gain = wanted; // at once: this frame stays under the ceiling
        else
            m_gain += (std::min(1.0f, wanted) - m_gain) * m_release;
        m_gain = std::min(m_gain, wanted);
        const float scale = m_gain * m_makeup;
        for (std::size_t c = 0; c < channels; ++c)
            samples[frame + c] = static_cast<std::int16_t>(std::lround(float(samples[frame + c]) * scale));
    }
}

} // namespace engine

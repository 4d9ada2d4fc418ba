#pragma once
// The last stage of the mix: the device mixes every voice at half level (so that sounds piling up do not
// saturate the sum), and this brings the sum back to full level while holding its peaks under a ceiling.
// A peak that would pass the ceiling lowers the gain at once (no overshoot, no clipped sample); the gain
// then recovers smoothly. Interleaved 16-bit samples, any number of channels.

#include <cstddef>
#include <cstdint>

namespace engine {

class MixLimiter {
public:
    // `makeup`: the gain back to full level (2 for voices mixed at half); `ceilingDbfs`: the highest peak
    // let through; `releaseSeconds`: how long the gain takes to come most of the way back.
    MixLimiter(int sampleRate, int channels, float makeup = 2.0f, float ceilingDbfs = -1.5f,
               float releaseSeconds = 0.15f);

    void process(std::int16_t* samples, std::size_t count);

    float gain() const { return m_gain; }
    float ceiling() const { return m_ceiling; } // as a sample value

private:
    int m_channels;
    float m_makeup;
    float m_ceiling;
    float m_release; // share of the way back to 1 per frame
    float m_gain = 1.0f;
};

} // namespace engine

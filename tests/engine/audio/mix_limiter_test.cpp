// The mix's last stage: a half-level sum comes back to full level, and peaks that would pass the ceiling
// are held under it without one clipped sample; the gain recovers once the loud moment has passed.

#include "engine/audio/mix_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using engine::MixLimiter;

namespace {

// A stereo sine at `level` (of full scale) for `seconds`, as a half-level mix would hold it.
std::vector<std::int16_t> halfLevelSine(double level, double seconds, int rate = 44100) {
    std::vector<std::int16_t> out;
    for (int i = 0; i < int(seconds * rate); ++i) {
        auto v = std::int16_t(std::lround(0.5 * level * 32767 * std::sin(2 * 3.14159265 * 440 * i / rate)));
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

int peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0) {
    int peak = 0;
    for (std::size_t i = from; i < s.size(); ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

} // namespace

TEST(MixLimiter, AQuietMixComesBackAtFullLevelUntouched) {
    MixLimiter limiter(44100, 2);
    auto mix = halfLevelSine(0.5, 0.2);
    limiter.process(mix.data(), mix.size());
    EXPECT_NEAR(peakOf(mix), 0.5 * 32767, 2);
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

TEST(MixLimiter, SoundsPilingUpPastFullScaleStayUnderTheCeilingAndTheGainComesBack) {
    MixLimiter limiter(44100, 2);
    // Twice full scale once brought back: a sum that would clip a full-level mix badly.
    auto loud = halfLevelSine(1.9, 0.3);
    limiter.process(loud.data(), loud.size());
    EXPECT_LE(peakOf(loud), int(limiter.ceiling()) + 1);
    EXPECT_GT(peakOf(loud), int(limiter.ceiling() * 0.95f)) << "held at the ceiling, not far below it";
    EXPECT_LT(limiter.gain(), 0.6f);
    auto after = halfLevelSine(0.4, 1.0);
    limiter.process(after.data(), after.size());
    EXPECT_GT(limiter.gain(), 0.99f) << "a second later it is back to full level";
    EXPECT_NEAR(peakOf(after, after.size() / 2), 0.4 * 32767, 0.01 * 32767);
}

/*
 * Scales raw 32-bit Mersenne Twister draws to a range by plain arithmetic, one draw per call,
 * except that an empty integer range draws nothing.
 */
#include "engine/core/random.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // For range(0, 10), a draw of 2^31 gives (2^31 * 10) >> 32 = 5.
    std::uint64_t r = (static_cast<std::uint64_t>(m_engine()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::value() {
    return static_cast<float>(m_engine() / 4294967295.0);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace engine

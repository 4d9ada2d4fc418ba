#pragma once
// The game's one random generator. Seeded, and the same sequence on every platform
// (the standard distributions differ between standard libraries, so ranges are computed here).

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : m_engine(seed) {}
    void seed(std::uint32_t seed) { m_engine.seed(seed); }

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float value();

private:
    std::mt19937 m_engine;
};

} // namespace engine

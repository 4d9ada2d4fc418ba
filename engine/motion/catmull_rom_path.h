#pragma once
// A Catmull-Rom curve through a list of points in 3D, walked at constant speed: a progress of 0.5
// is half the curve's length, not half its segments. Path tweens move objects along one.

#include "engine/core/math.h"

#include <vector>

namespace engine {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    // `resolution` samples per segment measure the length (more: closer to constant speed).
    // Consecutive duplicate points are dropped; fewer than two points make a path that stays put.
    CatmullRomPath(std::vector<Vec3> points, int resolution);

    const std::vector<Vec3>& points() const { return m_points; }
    float length() const { return m_length; }
    // The point at this fraction of the length: exactly the first point at 0 and the last at 1.
    Vec3 pointAt(float progress) const;
    // Unit direction of travel at this fraction; lookAhead (a fraction of the length) aims further on.
    // Zero when the path has no length.
    Vec3 directionAt(float progress, float lookAhead = 0.0f) const;

private:
    // Position on segment `segment` at local parameter u in [0, 1].
    Vec3 evaluate(std::size_t segment, float u) const;

    std::vector<Vec3> m_points;
    // Cumulative length at every sample: m_samples[s * resolution + k] is segment s at k / resolution.
    std::vector<float> m_samples;
    int m_resolution = 1;
    float m_length = 0.0f;
};

} // namespace engine

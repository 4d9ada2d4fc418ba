#include "engine/motion/catmull_rom_path.h"

#include <algorithm>
#include <cmath>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int resolution)
    : m_resolution(std::max(resolution, 1)) {
    for (const Vec3& p : points)
        if (m_points.empty() || glm::length(p - m_points.back()) > 1e-6f) m_points.push_back(p);
    if (m_points.size() < 2) return;
    std::size_t segments = m_points.size() - 1;
    m_samples.reserve(segments * m_resolution + 1);
    m_samples.push_back(0.0f);
    Vec3 previous = m_points.front();
    for (std::size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= m_resolution; ++k) {
            Vec3 p = evaluate(s, static_cast<float>(k) / m_resolution);
            m_length += glm::length(p - previous);
            m_samples.push_back(m_length);
            previous = p;
        }
}

Vec3 CatmullRomPath::evaluate(std::size_t segment, float u) const {
    // The ends are extended by reflection so the first and last segments leave and reach their
    // end points heading along the neighbouring chord.
    const Vec3& p1 = m_points[segment];
    const Vec3& p2 = m_points[segment + 1];
    Vec3 p0 = segment > 0 ? m_points[segment - 1] : p1 * 2.0f - p2;
    Vec3 p3 = segment + 2 < m_points.size() ? m_points[segment + 2] : p2 * 2.0f - p1;
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vec3 CatmullRomPath::pointAt(float progress) const {
    if (m_points.empty()) return Vec3(0.0f);
    if (m_points.size() < 2 || !(progress > 0.0f)) return m_points.front();
    if (progress >= 1.0f || m_length <= 0.0f) return m_points.back();
    float distance = progress * m_length;
    auto it = std::upper_bound(m_samples.begin(), m_samples.end(), distance);
    std::size_t hi =
        std::min<std::size_t>(static_cast<std::size_t>(it - m_samples.begin()), m_samples.size() - 1);
    std::size_t lo = hi - 1;
    float span = m_samples[hi] - m_samples[lo];
    float within = span > 0.0f ? (distance - m_samples[lo]) / span : 0.0f;
    // Sample lo is segment lo / resolution at (lo % resolution) / resolution.
    std::size_t segment = lo / m_resolution;
    float u = (static_cast<float>(lo % m_resolution) + within) / m_resolution;
    return evaluate(segment, u);
}

Vec3 CatmullRomPath::directionAt(float progress, float lookAhead) const {
    if (m_length <= 0.0f) return Vec3(0.0f);
    // Far enough apart for a stable direction, near enough to follow the curve.
    const float minStep = std::min(1e-3f, 0.01f / m_length);
    float step = std::max(lookAhead, minStep);
    float from = std::clamp(progress, 0.0f, 1.0f);
    float to = from + step;
    if (to > 1.0f) { // past the end: look back along the final stretch instead
        to = 1.0f;
        from = std::max(0.0f, std::min(from, 1.0f - minStep));
    }
    Vec3 d = pointAt(to) - pointAt(from);
    float len = glm::length(d);
    return len > 0.0f ? d / len : Vec3(0.0f);
}

} // namespace engine

#pragma once
// Small helpers on vectors that code otherwise spells out by hand: a vector with one component
// replaced, and the flat part of a vector (on the ground, y = 0) with distances measured there.

#include "engine/core/math.h"

namespace engine {

inline Vec3 withAxis(Vec3 v, Axis axis, float value) {
    v[static_cast<int>(axis)] = value;
    return v;
}
inline Vec3 withX(const Vec3& v, float x) {
    return {x, v.y, v.z};
}
inline Vec3 withY(const Vec3& v, float y) {
    return {v.x, y, v.z};
}
inline Vec3 withZ(const Vec3& v, float z) {
    return {v.x, v.y, z};
}
inline Vec2 withX(const Vec2& v, float x) {
    return {x, v.y};
}
inline Vec2 withY(const Vec2& v, float y) {
    return {v.x, y};
}

// The vector on the ground plane: its height dropped.
inline Vec3 flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}
// How far apart two points are seen from above (their heights ignored).
inline float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}
// The unit direction on the ground from one point to another; zero when one stands above the other.
inline Vec3 flatDirection(const Vec3& from, const Vec3& to) {
    Vec3 d = flat(to - from);
    float length = glm::length(d);
    return length > 1e-6f ? d / length : Vec3(0.0f);
}

} // namespace engine

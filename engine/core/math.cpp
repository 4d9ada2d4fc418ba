/*
 * Rotation, angle and interpolation helpers over glm. eulerToQuat and quatToEuler rely on the same
 * order, Ry * Rx * Rz, so the two must change together. Both quatToEuler and deltaAngle use
 * wrap360 to bring angles into a single turn.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat eulerToQuat(const Vec3& degrees) {
    Vec3 r = degrees * kDegToRad;
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in a float; this turns it into
    // 0.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

Vec3 quatToEuler(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so element (row r, column c) is m[c][r].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same axis and only their combination
        // is known, so z is 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Vec3 forward(const Quat& q) {
    return q * Vec3(0, 0, 1);
}
Vec3 right(const Quat& q) {
    return q * Vec3(1, 0, 0);
}
Vec3 up(const Quat& q) {
    return q * Vec3(0, 1, 0);
}

Quat lookRotation(const Vec3& direction, const Vec3& worldUp) {
    if (glm::length(direction) < 1e-6f) return identityQuat();
    Vec3 f = glm::normalize(direction);
    Vec3 r = glm::cross(worldUp, f);
    // A direction along worldUp gives no right vector, so +z stands in for up: straight up then
    // has (-1, 0, 0) as its right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: where x, y and z go
    return glm::normalize(glm::quat_cast(m));
}

bool approximately(const Vec3& a, const Vec3& b) {
    return glm::length(a - b) < 1e-5f;
}
bool approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float deltaAngle(float from, float to) {
    float d = wrap360(to - from);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; from 350 to 10 it is 20.
    return d > 180.0f ? d - 360.0f : d;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float inverseLerp(float a, float b, float v) {
    // Equal ends give 0 instead of a division by zero.
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

} // namespace engine

#pragma once
// Vector and rotation helpers shared by the whole engine.
// Axes: +x right, +y up, +z forward (left-handed, as game editors use); a camera looks along its +z.
// Euler angles are degrees, applied z first, then x, then y.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A coordinate axis (capsule directions, single-axis tweens).
enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color lerp(const Color& a, const Color& b, float t);
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

Quat eulerToQuat(const Vec3& degrees);
// Each angle in [0, 360).
Vec3 quatToEuler(const Quat& q);

inline Quat identityQuat() {
    return Quat(1, 0, 0, 0);
}
Vec3 forward(const Quat& q);
Vec3 right(const Quat& q);
Vec3 up(const Quat& q);
// Rotation whose +z points along `direction`, with +y as close to `worldUp` as it can be.
Quat lookRotation(const Vec3& direction, const Vec3& worldUp = Vec3(0, 1, 0));

// Approximate equality as game engines compare positions: distance below 1e-5.
bool approximately(const Vec3& a, const Vec3& b);
bool approximately(float a, float b);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
float moveTowards(float current, float target, float maxDelta);
// Shortest signed difference from one angle to another, in degrees (-180, 180].
float deltaAngle(float from, float to);
float clamp01(float v);
float inverseLerp(float a, float b, float v);

} // namespace engine

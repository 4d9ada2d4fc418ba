#include "engine/physics/shapes.h"

#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kEpsilon = 1e-7f;

float dot3(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}

// Squared distance from a point to the box [-h, h] and the closest point of the box.
float pointBoxDistanceSq(const Vec3& p, const Vec3& h, Vec3& closest) {
    closest = glm::clamp(p, -h, h);
    Vec3 d = p - closest;
    return dot3(d, d);
}

// The golden-section search for the least of f over [0, 1]: the middle of the interval it narrows to.
// `keptUpper`, if given, is set when a step kept the upper part (f(x1) > f(x2)).
template <class F>
float goldenSectionMiddle(const F& f, bool* keptUpper = nullptr) {
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 32 && hi - lo > 1e-6f; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = f(x1);
        } else {
            if (keptUpper) *keptUpper = true;
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = f(x2);
        }
    }
    return 0.5f * (lo + hi);
}

// Where the search ends for any f that never falls over [0, 1]: each step then keeps the lower part,
// whatever the values, as long as the probes stand in order (x1 <= x2), which the search on f(t) = t
// tells. NaN if some step would keep the upper part even so.
float neverFallingMiddle() {
    static const float middle = [] {
        bool keptUpper = false;
        float t = goldenSectionMiddle([](float x) { return x; }, &keptUpper);
        return keptUpper ? NAN : t;
    }();
    return middle;
}

// Whether the squared distance to the box [-h, h] of p0 + d * t, as computed in floats, never falls
// as t grows over [0, 1]: the segment runs along one box axis only (an upright capsule against an
// unturned or only yawed box, nearly every call), starting inside the box's slab on that axis or
// moving away from it. Rounding keeps the order of monotone steps: p0 + d * t moves one way only, the
// distance across the axis is constant, and the distance along it grows from the slab outwards.
bool distanceNeverFalls(const Vec3& p0, const Vec3& d, const Vec3& h) {
    int along = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(p0[axis]) || !std::isfinite(d[axis]) || !(h[axis] >= 0 && std::isfinite(h[axis])))
            return false;
        if (d[axis] == 0.0f) continue;
        if (along >= 0) return false;
        along = axis;
    }
    if (along < 0) return false;
    return d[along] > 0 ? p0[along] >= -h[along] : p0[along] <= h[along];
}

} // namespace

// The squared distance along a line to a convex set is convex, so a golden-section search finds its
// minimum. Where the distance never falls, the search's steps are known beforehand and only its end is
// looked at: the same answer to the last bit.
float segmentBoxParameter(const Vec3& p0, const Vec3& p1, const Vec3& h, bool fullSearch) {
    Vec3 d = p1 - p0;
    if (dot3(d, d) < kEpsilon) return 0.0f;
    auto f = [&](float t) {
        Vec3 c;
        return pointBoxDistanceSq(p0 + d * t, h, c);
    };
    const float known = neverFallingMiddle();
    float t =
        !fullSearch && !std::isnan(known) && distanceNeverFalls(p0, d, h) ? known : goldenSectionMiddle(f);
    // The ends are candidates too (the search converges inside the interval).
    float best = f(t);
    if (float f0 = f(0.0f); f0 < best) best = f0, t = 0.0f;
    if (float f1e = f(1.0f); f1e < best) t = 1.0f;
    return t;
}

namespace {

struct BoxFrame {
    Vec3 center;
    Vec3 axis[3];
    Vec3 half;
};

BoxFrame frameOf(const WorldShape& s) {
    glm::mat3 r = glm::mat3_cast(s.rotation);
    return {s.center, {r[0], r[1], r[2]}, s.halfExtents};
}

float projectedRadius(const BoxFrame& box, const Vec3& axis) {
    return box.half.x * std::abs(dot3(box.axis[0], axis)) + box.half.y * std::abs(dot3(box.axis[1], axis)) +
           box.half.z * std::abs(dot3(box.axis[2], axis));
}

// Separating-axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge crossings.
bool boxesOverlap(const WorldShape& s, const WorldShape& t) {
    BoxFrame a = frameOf(s), b = frameOf(t);
    Vec3 between = b.center - a.center;
    auto separated = [&](const Vec3& axis) {
        if (dot3(axis, axis) < 1e-10f) return false; // parallel edges: covered by the face axes
        return std::abs(dot3(between, axis)) > projectedRadius(a, axis) + projectedRadius(b, axis) + 1e-6f;
    };
    for (const Vec3& axis : a.axis)
        if (separated(axis)) return false;
    for (const Vec3& axis : b.axis)
        if (separated(axis)) return false;
    for (const Vec3& u : a.axis)
        for (const Vec3& v : b.axis)
            if (separated(glm::cross(u, v))) return false;
    return true;
}

float segmentBoxDistanceSq(const Vec3& a, const Vec3& b, const WorldShape& box, Vec3* localPoint = nullptr,
                           Vec3* localClosest = nullptr) {
    Quat inv = glm::conjugate(box.rotation);
    Vec3 p0 = inv * (a - box.center), p1 = inv * (b - box.center);
    float t = segmentBoxParameter(p0, p1, box.halfExtents);
    Vec3 p = p0 + (p1 - p0) * t, q;
    float d2 = pointBoxDistanceSq(p, box.halfExtents, q);
    if (localPoint) *localPoint = p;
    if (localClosest) *localClosest = q;
    return d2;
}

float segmentSegmentDistanceSq(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1,
                               Vec3* pc = nullptr, Vec3* qc = nullptr) {
    float s = 0, t = 0;
    closestSegmentParams(p0, p1, q0, q1, s, t);
    Vec3 c1 = p0 + (p1 - p0) * s, c2 = q0 + (q1 - q0) * t;
    if (pc) *pc = c1;
    if (qc) *qc = c2;
    Vec3 d = c1 - c2;
    return dot3(d, d);
}

} // namespace

namespace {
// Through the object, whose accessors are inline: this walk is the physics step's hot path.
const Transform* parentOf(const Transform& t) {
    const Object* p = t.object().parent();
    return p ? &p->transform() : nullptr;
}
} // namespace

Pose worldPose(const Transform& transform, std::uint64_t* chainHash) {
    Pose pose{transform.localPosition(), transform.localRotation(), transform.localScale()};
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* t = parentOf(transform); t; t = parentOf(*t)) {
        pose = Pose{t->localPosition(), t->localRotation(), t->localScale()}.compose(pose);
        h = (h ^ reinterpret_cast<std::uintptr_t>(t)) * 1099511628211ull;
    }
    if (chainHash) *chainHash = h;
    return pose;
}

bool Aabb::finite() const {
    return std::isfinite(min.x + min.y + min.z + max.x + max.y + max.z);
}

WorldShape WorldShape::box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = glm::abs(halfExtents);
    return s;
}

WorldShape WorldShape::capsule(const Vec3& a, const Vec3& b, float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = 0.5f * (a + b);
    s.radius = std::abs(radius);
    return s;
}

Aabb WorldShape::bounds() const {
    if (kind == Kind::Capsule) {
        Vec3 r(radius);
        return {glm::min(a, b) - r, glm::max(a, b) + r};
    }
    if (rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f)
        return {center - halfExtents, center + halfExtents};
    glm::mat3 m = glm::mat3_cast(rotation);
    Vec3 extent(0);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(m[axis]) * halfExtents[axis];
    return {center - extent, center + extent};
}

void closestSegmentParams(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, float& s,
                          float& t) {
    Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = dot3(d1, d1), e = dot3(d2, d2), f = dot3(d2, r);
    s = t = 0;
    if (a <= kEpsilon && e <= kEpsilon) return;
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    float c = dot3(d1, r);
    if (e <= kEpsilon) {
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    float b = dot3(d1, d2);
    float denom = a * e - b * b;
    s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

bool overlaps(const WorldShape& s, const WorldShape& t) {
    using Kind = WorldShape::Kind;
    if (s.kind == Kind::Capsule && t.kind == Kind::Capsule) {
        float r = s.radius + t.radius;
        return segmentSegmentDistanceSq(s.a, s.b, t.a, t.b) <= r * r;
    }
    if (s.kind == Kind::Capsule) return segmentBoxDistanceSq(s.a, s.b, t) <= s.radius * s.radius;
    if (t.kind == Kind::Capsule) return segmentBoxDistanceSq(t.a, t.b, s) <= t.radius * t.radius;
    return boxesOverlap(s, t);
}

std::optional<Penetration> capsulePenetration(const Vec3& a, const Vec3& b, float radius,
                                              const WorldShape& other) {
    Penetration result;
    if (other.kind == WorldShape::Kind::Capsule) {
        Vec3 pc, qc;
        float sum = radius + other.radius;
        float d2 = segmentSegmentDistanceSq(a, b, other.a, other.b, &pc, &qc);
        if (d2 >= sum * sum) return std::nullopt;
        float dist = std::sqrt(d2);
        result.normal = dist > 1e-6f ? (pc - qc) / dist : Vec3(0, 1, 0);
        result.depth = sum - dist;
        result.point = qc + result.normal * other.radius;
        return result;
    }
    Vec3 p, q;
    float d2 = segmentBoxDistanceSq(a, b, other, &p, &q);
    if (d2 >= radius * radius) return std::nullopt;
    float dist = std::sqrt(d2);
    Vec3 localNormal;
    if (dist > 1e-6f) {
        localNormal = (p - q) / dist;
        result.depth = radius - dist;
    } else {
        // The core segment is inside the box: leave through the nearest face.
        int axis = 0;
        float best = other.halfExtents[0] - std::abs(p[0]);
        for (int i = 1; i < 3; ++i) {
            float room = other.halfExtents[i] - std::abs(p[i]);
            if (room < best) best = room, axis = i;
        }
        localNormal = Vec3(0);
        localNormal[axis] = p[axis] < 0 ? -1.0f : 1.0f;
        q = p;
        q[axis] = localNormal[axis] * other.halfExtents[axis];
        result.depth = best + radius;
    }
    result.normal = other.rotation * localNormal;
    result.point = other.center + other.rotation * q;
    return result;
}

} // namespace engine

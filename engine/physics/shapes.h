#pragma once
// World-space collision shapes and the geometry on them: bounds, overlap tests and the penetration
// of a capsule into another shape (what the character controller resolves). Boxes are oriented;
// spheres are capsules whose segment has no length.

#include "engine/core/math.h"

#include <cstdint>
#include <optional>

namespace engine {

class Transform;

// World placement of an object as translation, rotation and per-axis scale (the scales multiplied up
// the chain, exact without rotated non-uniform parents).
struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};

    // Course pieces mostly stand unturned: skipping the quaternion products then is exact.
    bool unrotated() const {
        return rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f;
    }
    Vec3 apply(const Vec3& local) const {
        return unrotated() ? position + scale * local : position + rotation * (scale * local);
    }
    // This pose seen as the parent of `child`.
    Pose compose(const Pose& child) const {
        if (unrotated()) return {position + scale * child.position, child.rotation, scale * child.scale};
        return {position + rotation * (scale * child.position), rotation * child.rotation,
                scale * child.scale};
    }
};

// With `chainHash`, also a hash of the chain of parents, so a re-parented object is noticed
// without a hook in the transform.
Pose worldPose(const Transform& transform, std::uint64_t* chainHash = nullptr);

struct Aabb {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};

    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    Aabb expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
    // No infinity or NaN in it (their sum is not finite either; nor is an overflowing one).
    bool finite() const;
};

struct WorldShape {
    enum class Kind : unsigned char { Box, Capsule };
    Kind kind = Kind::Capsule;
    // Box: centre, orientation and half extents.
    Vec3 center{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0, 0, 0};
    // Capsule (a sphere when a == b): the core segment and the radius around it.
    Vec3 a{0, 0, 0};
    Vec3 b{0, 0, 0};
    float radius = 0;

    static WorldShape box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    static WorldShape capsule(const Vec3& a, const Vec3& b, float radius);
    Aabb bounds() const;
};

bool overlaps(const WorldShape& s, const WorldShape& t);

// How deep a capsule sits in a shape: `normal` points out of the shape towards the capsule, moving
// the capsule by normal * depth separates them; `point` is the deepest point on the shape's surface.
struct Penetration {
    Vec3 normal{0, 1, 0};
    float depth = 0;
    Vec3 point{0, 0, 0};
};
std::optional<Penetration> capsulePenetration(const Vec3& a, const Vec3& b, float radius,
                                              const WorldShape& other);

// The parameter along the segment p0-p1, in the box's own frame, nearest to the box [-h, h] (a
// golden-section search). `fullSearch` takes every step of the search even where they are known
// beforehand, for tests: the answer is the same to the last bit.
float segmentBoxParameter(const Vec3& p0, const Vec3& p1, const Vec3& halfExtents, bool fullSearch = false);

// Closest points between segments p0-p1 and q0-q1, as parameters along each.
void closestSegmentParams(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, float& s, float& t);

} // namespace engine

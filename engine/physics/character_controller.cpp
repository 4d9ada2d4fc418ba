/*
 * Moves a capsule in small steps and pushes it out of the solids it overlaps after each one.
 * simpleMove() turns gravity into a fall speed kept between calls and passes the displacement to
 * move(), which calls resolve() per step and writes the transform once at the end. resolve() sorts
 * contacts by their normal into ground, ceiling, ledge or wall, and the flags gathered on the way
 * decide whether the next simpleMove() starts from the ground.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

WorldShape CharacterController::shapeAt(const Pose& pose) const {
    return capsuleShape(pose, center(), m_radius, m_height, Axis::Y, true);
}

bool CharacterController::simpleMove(const Vec3& velocity) {
    if (!isActiveAndEnabled()) return m_grounded;
    float dt = scene().time().deltaTime();
    float gravity = world() ? world()->gravity().y : 0.0f;
    // A direct move() can ground the capsule without touching m_fallSpeed, so old fall speed is
    // dropped here. Gravity is still added afterwards, pressing the capsule down so that the
    // ground is met again.
    if (m_grounded && m_fallSpeed < 0) m_fallSpeed = 0;
    m_fallSpeed += gravity * dt;
    move(Vec3(velocity.x * dt, m_fallSpeed * dt, velocity.z * dt));
    if (m_flags & Below) m_fallSpeed = 0;
    if ((m_flags & Above) && m_fallSpeed > 0) m_fallSpeed = 0;
    return m_grounded;
}

std::uint8_t CharacterController::move(const Vec3& motion) {
    if (!isActiveAndEnabled()) return None;
    Pose pose = worldPose(transform());
    Vec3 start = pose.position;
    Vec3 position = start;
    std::uint8_t flags = None;
    if (std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z)) {
        // Steps of at most half the radius, so a fast move cannot pass through a thin wall.
        float radius = shapeAt(pose).radius;
        float length = glm::length(motion);
        // With radius 0.5 and length 1.1, 1.1 / 0.25 = 4.4 gives 5 steps. Zero motion still takes
        // one, which resolves existing overlaps.
        int steps = std::clamp(static_cast<int>(std::ceil(length / std::max(0.5f * radius, 1e-3f))), 1, 32);
        bool moving = motion.x != 0 || motion.z != 0;
        for (int i = 0; i < steps; ++i) {
            position += motion / static_cast<float>(steps);
            resolve(position, pose, moving, flags);
        }
    }
    transform().setPosition(position);
    float dt = scene().time().deltaTime();
    // Measured from the resolved position, so motion blocked by a wall does not count.
    m_velocity = dt > 0 ? (position - start) / dt : Vec3(0);
    m_flags = flags;
    m_grounded = (flags & Below) != 0;
    return flags;
}

void CharacterController::resolve(Vec3& position, const Pose& pose, bool moving, std::uint8_t& flags) {
    if (!world()) return;
    Pose at = pose;
    at.position = position;
    WorldShape capsule = shapeAt(at);
    Aabb region = capsule.bounds().expanded(std::max(m_stepOffset, 0.0f) + 0.05f);
    // Queried once for all iterations below; the margin takes in solids a step up could reach.
    world()->querySolids(region, object().layer(), &object(), m_hits);
    if (m_hits.empty()) return;

    const float cosSlope = std::cos(std::clamp(m_slopeLimit, 0.0f, 90.0f) * kDegToRad);
    Vec3 moved(0);
    for (int iteration = 0; iteration < 8; ++iteration) {
        // The deepest contact first; the others are looked at again after it is resolved.
        std::optional<Penetration> deepest;
        const WorldShape* deepestShape = nullptr;
        for (const auto& hit : m_hits) {
            auto p = capsulePenetration(capsule.a + moved, capsule.b + moved, capsule.radius, hit.shape);
            if (p && p->depth > 1e-6f && (!deepest || p->depth > deepest->depth)) {
                deepest = p;
                deepestShape = &hit.shape;
            }
        }
        if (!deepest) break;
        const Vec3& n = deepest->normal;
        float foot = std::min(capsule.a.y, capsule.b.y) + moved.y - capsule.radius;
        float ledge = deepestShape->bounds().max.y - foot;
        // A depth of 0.1 with n.y 0.8 lifts by 0.125, which is 0.1 along the normal.
        if (n.y >= cosSlope - 1e-4f) {
            // Ground: straight up, so standing on a slope does not slide down it.
            moved.y += deepest->depth / std::max(n.y, 0.05f);
            flags |= Below;
        } else if (n.y <= -cosSlope) {
            moved += n * deepest->depth;
            flags |= Above;
        } else if (moving && ledge > 0 && ledge <= m_stepOffset) {
            // With the foot at 0, a top at 0.25 and an offset of 0.3, this lifts by 0.2501, just
            // clear of the ledge.
            moved.y += ledge + 1e-4f;
            flags |= Below;
        } else {
            // Wall: out sideways only, so walls neither lift nor sink the capsule.
            Vec3 side(n.x, 0, n.z);
            float l = glm::length(side);
            if (l < 1e-6f) break;
            // Dividing by l makes up for the dropped vertical part; the 0.2 floor limits the push
            // to five times the depth.
            moved += side / l * (deepest->depth / std::max(l, 0.2f));
            flags |= Sides;
        }
    }
    position += moved;
}

} // namespace engine

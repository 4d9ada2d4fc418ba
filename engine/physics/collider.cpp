/*
 * Turns a collider's own parameters and its object's pose into a world-space shape, and keeps a
 * physics world told of changes. Enabling looks up the scene's PhysicsWorld, whose add sets
 * m_world; from then on the setters report to that world, and disabling or destruction takes the
 * collider out again. Without a world, changes are just stored.
 */
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace engine {

Collider::~Collider() {
    if (m_world) m_world->remove(*this);
}

void Collider::setTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    if (m_world) m_world->colliderChanged(*this);
}

void Collider::shapeChanged() {
    ++m_shapeVersion;
    if (m_world) m_world->colliderChanged(*this);
}

WorldShape Collider::worldShape() const {
    return shapeAt(worldPose(transform()));
}

void Collider::onEnable() {
    if (auto* world = scene().service<PhysicsWorld>())
        world->add(*this);
    else
        log::tracef("Collider on \"", object().path(),
                    "\": no PhysicsWorld in the scene, it takes part in nothing");
}

void Collider::onDisable() {
    if (m_world) m_world->remove(*this);
}

WorldShape BoxCollider::shapeAt(const Pose& pose) const {
    return WorldShape::box(pose.apply(center()), pose.rotation, 0.5f * m_size * pose.scale);
}

WorldShape SphereCollider::shapeAt(const Pose& pose) const {
    Vec3 s = glm::abs(pose.scale);
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    float scale = std::max({s.x, s.y, s.z});
    Vec3 c = pose.apply(center());
    return WorldShape::capsule(c, c, m_radius * scale);
}

WorldShape CapsuleCollider::shapeAt(const Pose& pose) const {
    return capsuleShape(pose, center(), m_radius, m_height, m_direction);
}

WorldShape capsuleShape(const Pose& pose, const Vec3& center, float radius, float height, Axis axis,
                        bool upright) {
    int along = static_cast<int>(axis);
    Vec3 s = glm::abs(pose.scale);
    float across = std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
    float r = std::abs(radius) * across;
    // Half the distance between the cap centres: height 2 and radius 0.5 at scale 1 give 1 - 0.5 =
    // 0.5. A height below twice the radius clamps to 0, which leaves a sphere.
    float half = std::max(0.0f, 0.5f * std::abs(height) * s[along] - r);
    Vec3 dir(0);
    dir[along] = 1;
    Vec3 c;
    if (upright) {
        c = pose.position + pose.scale * center;
    } else {
        c = pose.apply(center);
        dir = pose.rotation * dir;
    }
    return WorldShape::capsule(c - dir * half, c + dir * half, r);
}

} // namespace engine

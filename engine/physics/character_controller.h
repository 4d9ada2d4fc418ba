#pragma once
// Moves an upright capsule through the world: stands on solid ground colliders, slides along walls,
// climbs ledges up to the step offset, and falls under the world's gravity. It is itself a solid
// capsule for trigger contacts. Disabled, it neither moves nor collides, and setting the transform
// puts the object anywhere.

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

#include <cstdint>
#include <vector>

namespace engine {

class CharacterController : public Collider {
public:
    enum CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

    float height() const { return m_height; }
    void setHeight(float height) {
        m_height = height;
        shapeChanged();
    }
    float radius() const { return m_radius; }
    void setRadius(float radius) {
        m_radius = radius;
        shapeChanged();
    }
    // Steepest ground it stands on, in degrees from level; steeper surfaces are walls.
    float slopeLimit() const { return m_slopeLimit; }
    void setSlopeLimit(float degrees) { m_slopeLimit = degrees; }
    // Highest ledge it steps onto while moving.
    float stepOffset() const { return m_stepOffset; }
    void setStepOffset(float offset) { m_stepOffset = offset; }

    // Moves with `velocity` in units per second over this frame's game time; the vertical part is
    // ignored and gravity applied instead. Returns isGrounded().
    bool simpleMove(const Vec3& velocity);
    // Moves by a displacement with collisions and no gravity; what was touched, as CollisionFlags.
    std::uint8_t move(const Vec3& motion);

    bool isGrounded() const { return m_grounded; }
    // Of the last move, in units per second.
    const Vec3& velocity() const { return m_velocity; }
    std::uint8_t collisionFlags() const { return m_flags; }

    WorldShape shapeAt(const Pose& pose) const override;
    bool isBody() const override { return true; }

private:
    // Pushes the capsule at `position` out of the solids around it; updates the flags.
    void resolve(Vec3& position, const Pose& pose, bool moving, std::uint8_t& flags);

    float m_height = 2.0f;
    float m_radius = 0.5f;
    float m_slopeLimit = 45.0f;
    float m_stepOffset = 0.3f;
    bool m_grounded = false;
    std::uint8_t m_flags = None;
    float m_fallSpeed = 0;
    Vec3 m_velocity{0, 0, 0};
    // The solids met by one move. Made with room for far more than a runner ever touches at once, when the
    // controller is created (at a level's load), so that no move in a run grows it.
    std::vector<PhysicsWorld::SolidHit> m_hits = [] {
        std::vector<PhysicsWorld::SolidHit> room;
        room.reserve(64);
        return room;
    }();
};

} // namespace engine

#pragma once
// Colliders: the shapes an object occupies for trigger contacts and for the character controller
// to stand on or slide along. A trigger collider reports enter and exit to the components of its
// object (and the other side hears of it too); a solid one blocks character controllers.
// Colliders join the scene's PhysicsWorld while enabled and active.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/shapes.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool trigger);
    // In the object's local space.
    const Vec3& center() const { return m_center; }
    void setCenter(const Vec3& center) {
        m_center = center;
        shapeChanged();
    }

    // The shape where the object stands now, and its world bounds.
    WorldShape worldShape() const;
    Aabb bounds() const { return worldShape().bounds(); }
    // The shape for a given world placement of the object.
    virtual WorldShape shapeAt(const Pose& pose) const = 0;
    // Whether this collider makes its object a moving body by itself (the character controller).
    virtual bool isBody() const { return false; }

    void onEnable() override;
    void onDisable() override;

    // Counts changes of the shape's own parameters, so the world rebuilds a shape only when its
    // placement or its parameters changed.
    std::uint32_t shapeVersion() const { return m_shapeVersion; }

protected:
    // Tells the world, which looks again only at colliders that changed or moved.
    void shapeChanged();
    // The world this collider is registered with; none while disabled or without a world.
    PhysicsWorld* world() const { return m_world; }

private:
    friend class PhysicsWorld;
    bool m_isTrigger = false;
    Vec3 m_center{0, 0, 0};
    PhysicsWorld* m_world = nullptr;
    std::uint32_t m_slot = 0;
    std::uint32_t m_shapeVersion = 0;
};

class BoxCollider : public Collider {
public:
    const Vec3& size() const { return m_size; }
    void setSize(const Vec3& size) {
        m_size = size;
        shapeChanged();
    }
    WorldShape shapeAt(const Pose& pose) const override;

private:
    Vec3 m_size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void setRadius(float radius) {
        m_radius = radius;
        shapeChanged();
    }
    WorldShape shapeAt(const Pose& pose) const override;

private:
    float m_radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void setRadius(float radius) {
        m_radius = radius;
        shapeChanged();
    }
    // End to end, the caps included; never less than twice the radius in effect.
    float height() const { return m_height; }
    void setHeight(float height) {
        m_height = height;
        shapeChanged();
    }
    Axis direction() const { return m_direction; }
    void setDirection(Axis axis) {
        m_direction = axis;
        shapeChanged();
    }
    WorldShape shapeAt(const Pose& pose) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Axis m_direction = Axis::Y;
};

// A capsule along `axis` of the pose (or world up when `upright`), scaled as the pose is.
WorldShape capsuleShape(const Pose& pose, const Vec3& center, float radius, float height, Axis axis,
                        bool upright = false);

} // namespace engine

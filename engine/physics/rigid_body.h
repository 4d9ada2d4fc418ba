#pragma once
// Marks an object as a moving body for contact detection (contacts need a body on at least one
// side, so static course pieces never report each other). Its flags are kept for the code that
// drives the body; the world integrates no velocities: no general rigid-body dynamics.

#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;

class RigidBody : public Component {
public:
    ~RigidBody() override;

    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool use) { m_useGravity = use; }
    // A kinematic body is moved by setting its transform, never by forces.
    bool isKinematic() const { return m_isKinematic; }
    void setKinematic(bool kinematic) { m_isKinematic = kinematic; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    PhysicsWorld* m_world = nullptr;
};

} // namespace engine

#include "engine/physics/rigid_body.h"

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace engine {

RigidBody::~RigidBody() {
    if (m_world) m_world->removeBody(*this);
}

void RigidBody::onEnable() {
    if (m_world) return; // taken in already by a world made after it was enabled
    m_world = scene().service<PhysicsWorld>();
    if (m_world) m_world->addBody(object(), *this);
}

void RigidBody::onDisable() {
    if (m_world) m_world->removeBody(*this);
    m_world = nullptr;
}

} // namespace engine

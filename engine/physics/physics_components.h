#pragma once
// Declares the physics components and their fields for object templates.

namespace engine {

class ComponentRegistry;

// BoxCollider, SphereCollider, CapsuleCollider, CharacterController, RigidBody; the Axis enum.
void registerPhysicsComponents(ComponentRegistry& registry);

} // namespace engine

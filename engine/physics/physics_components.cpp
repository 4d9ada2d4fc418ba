/*
 * Binds the field names of object templates to component setters, so a box, sphere or capsule
 * value set by name takes the same path as a call from code and is reported to the world. A shared
 * helper gives these three their common fields, and each then adds its own.
 */
#include "engine/physics/physics_components.h"

#include "engine/io/component_registry.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// The fields every collider has.
template <class T>
ComponentDefinition<T> collider(ComponentRegistry& registry, const char* name) {
    return registry.define<T>(name)
        .property("isTrigger", &Collider::setTrigger)
        .property("center", &Collider::setCenter);
}

} // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
    // Lets a template give a capsule's direction as X, Y or Z.
    registry.defineEnum<Axis>({{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
    collider<BoxCollider>(registry, "BoxCollider").property("size", &BoxCollider::setSize);
    collider<SphereCollider>(registry, "SphereCollider").property("radius", &SphereCollider::setRadius);
    collider<CapsuleCollider>(registry, "CapsuleCollider")
        .property("radius", &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::setDirection);
    // Defined without the shared helper, so a template can set the controller's center but is
    // offered no isTrigger.
    registry.define<CharacterController>("CharacterController")
        .property("center", &Collider::setCenter)
        .property("radius", &CharacterController::setRadius)
        .property("height", &CharacterController::setHeight)
        .property("slopeLimit", &CharacterController::setSlopeLimit)
        .property("stepOffset", &CharacterController::setStepOffset);
    registry.define<RigidBody>("RigidBody")
        .property("useGravity", &RigidBody::setUseGravity)
        .property("isKinematic", &RigidBody::setKinematic);
}

} // namespace engine

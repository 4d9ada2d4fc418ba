/*
 * Binds template field names to Animator setters, so that a component can be filled from data by
 * name.
 */
#include "engine/motion/animation_components.h"

#include "engine/io/component_registry.h"
#include "engine/motion/animator.h"

namespace engine {

void registerAnimationComponents(ComponentRegistry& registry) {
    registry.defineEnum<AnimatorCullingMode>(
        {{"AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate},
         {"CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms}});
    // The culling centre and radius share one setter, so each lambda passes the animator's current
    // value for the other half and changes only its own.
    registry.define<Animator>("Animator")
        .property("controller", &Animator::setControllerPath)
        .property("speed", &Animator::setSpeed)
        .property("cullingMode", &Animator::setCullingMode)
        .property<Vec3>("cullingCentre",
                        [](Animator& a, Vec3 c) { a.setCullingBounds(c, a.cullingRadius()); })
        .property<float>("cullingRadius",
                         [](Animator& a, float r) { a.setCullingBounds(a.cullingCentre(), r); });
}

} // namespace engine

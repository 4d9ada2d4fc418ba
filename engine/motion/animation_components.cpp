#include "engine/motion/animation_components.h"

#include "engine/io/component_registry.h"
#include "engine/motion/animator.h"

namespace engine {

void registerAnimationComponents(ComponentRegistry& registry) {
    registry.define<Animator>("Animator")
        .property("controller", &Animator::setControllerPath)
        .property("speed", &Animator::setSpeed);
}

} // namespace engine

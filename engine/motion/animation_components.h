#pragma once
// Declares the Animator and its fields for object templates.

namespace engine {

class ComponentRegistry;

// Animator: "controller" (a controller asset path, loaded when the copy is enabled) and "speed".
void registerAnimationComponents(ComponentRegistry& registry);

} // namespace engine

#pragma once
// The template components of the runner and the course's animation tools: "Player" on the character's
// root, "CameraFlow" on the camera, "SceneryAnimation" (fields "Animation", "Loop") on baked animations.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerPlayerComponents(engine::ComponentRegistry& registry);

} // namespace game

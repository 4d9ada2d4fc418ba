#pragma once
// The runner's template components: "Player" on the character's root, "CameraFlow" on the camera.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerPlayerComponents(engine::ComponentRegistry& registry);

} // namespace game

#pragma once
// The game's UI components as templates name them, with their fields:
//   UIRoot          UICamera (object reference), Splash (Image reference)
//   LoadingUI       loadImages (sprite resource paths, in playing order), loadingImage (Image reference)
//   NoNetWarningUI  (no fields)

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerGameUiComponents(engine::ComponentRegistry& registry);

} // namespace game

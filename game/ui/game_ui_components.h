#pragma once
// The game's UI components as templates name them, with their fields:
//   UIRoot          UICamera (object reference), Splash (Image reference)
//   LoadingUI       loadImages (sprite resource paths, in playing order), loadingImage (Image reference)
//   NoNetWarningUI  (no fields)
//   HeadUI, HeadNumUI  head-up labels (no fields; children "Text", "Buff/Text", "TipsText", "FillImg")
//   ImageText       the fields of Text; its font is an image font ("UI/Fonts/digits")
//   UIRotate        (no fields)
//   UIZoom          Speed, mixScale
//   UISpriteAnimation  FPS, SpriteFrames (sprite resource paths, in playing order), AutoPlay, Loop,
//                   PlayOverHide, Foward

#include "engine/ui/sprite.h"

#include <string>
#include <vector>

namespace engine {
class Component;
class ComponentRegistry;
} // namespace engine

namespace game {

void registerGameUiComponents(engine::ComponentRegistry& registry);

// The sprites at resource `paths`, in order, for a component's sprite list field; the missing ones are
// left out (the UI system reports them), and without a UI system the list is empty, with an error line
// naming `what`.
std::vector<engine::SpritePtr> spritesAt(engine::Component& owner, const std::vector<std::string>& paths,
                                         const char* what);

} // namespace game

#pragma once
// What the victory and fail screens share: finding their buttons, and leaving for a level through the
// flow controller's bus.

#include <string_view>

namespace engine {
class Button;
class Object;
class Scene;
} // namespace engine

namespace game {

// The button on `path` under `root`; an error line naming `screen` when it or its Button is missing.
engine::Button* FindScreenButton(engine::Object& root, const char* path, std::string_view screen);

// Sends EnterGame with `nextLevel`; an error line when no flow controller listens.
void SendEnterGame(engine::Scene& scene, bool nextLevel, std::string_view screen);

} // namespace game

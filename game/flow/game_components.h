#pragma once
// Every component of the game that templates name, registered once at start-up.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerGameComponents(engine::ComponentRegistry& registry);

} // namespace game

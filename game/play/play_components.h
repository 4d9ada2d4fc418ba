#pragma once
// Every component the game's templates name, the play components included: the flow's, the runner's,
// the course parts', the level builder's and the screens'. The game calls this once at start-up.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerPlayComponents(engine::ComponentRegistry& registry);

} // namespace game

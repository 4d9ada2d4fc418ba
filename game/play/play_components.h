#pragma once
// Every component the game's templates name, the play components included: the flow's, the runner's,
// the course parts', the sound manager's, the level builder's and the screens'. The game calls this once at
// start-up.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerPlayComponents(engine::ComponentRegistry& registry);

} // namespace game

namespace game {
class DevScreens;

// Every screen that can be opened by name (`frogrun --open NAME`, the developer panel).
void registerDevScreens(DevScreens& screens);

} // namespace game

#pragma once
// The course parts' template components and enumerations, registered once at start-up.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerPartComponents(engine::ComponentRegistry& registry);

} // namespace game

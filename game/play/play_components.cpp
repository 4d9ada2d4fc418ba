// Registration of every template component of the game.

#include "game/play/play_components.h"

#include "engine/io/component_registry.h"
#include "game/flow/game_components.h"
#include "game/level/builder/game_level_mgr.h"
#include "game/parts/part_components.h"
#include "game/player/player_components.h"
#include "game/ui/screens/event_trigger_listener.h"
#include "game/ui/screens/main_ui.h"

namespace game {

void registerPlayComponents(engine::ComponentRegistry& registry) {
    registerGameComponents(registry);
    registerPartComponents(registry);
    registerPlayerComponents(registry);
    registry.define<EventTriggerListener>("EventTriggerListener");
}

} // namespace game

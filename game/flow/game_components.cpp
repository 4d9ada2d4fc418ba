// Registration of the game's template components.

#include "game/flow/game_components.h"

#include "engine/io/component_registry.h"
#include "game/flow/game_main.h"
#include "game/flow/init.h"
#include "game/ui/game_ui_components.h"

namespace game {

void registerGameComponents(engine::ComponentRegistry& registry) {
    registerGameUiComponents(registry);
    registry.define<Init>("Init");
    // The text "Ad" is the name templates use to set the member; InstallAdNetwork can still switch
    // it off afterwards.
    registry.define<GameMain>("GameMain").field("Ad", &GameMain::Ad);
}

} // namespace game

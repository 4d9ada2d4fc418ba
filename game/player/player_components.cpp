// Registration of the runner's template components.

#include "game/player/player_components.h"

#include "engine/io/component_registry.h"
#include "game/player/camera_flow.h"
#include "game/player/gravity_controller.h"
#include "game/player/player.h"
#include "game/player/scenery_animation.h"

namespace game {

// The strings are the names templates use, so changing one here breaks the templates that spell it
// the old way.
void registerPlayerComponents(engine::ComponentRegistry& registry) {
    registry.define<Player>("Player");
    registry.define<CameraFlow>("CameraFlow");
    registry.define<GravityController>("GravityController");
    // The one type here with template fields; the others are registered by name alone.
    registry.define<SceneryAnimation>("SceneryAnimation")
        .field("Animation", &SceneryAnimation::Animation)
        .field("Loop", &SceneryAnimation::Loop);
}

} // namespace game

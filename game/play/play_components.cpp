// Registration of every template component of the game.

#include "game/play/play_components.h"

#include "engine/io/component_registry.h"
#include "game/audio/sound.h"
#include "game/audio/sound_mgr.h"
#include "game/flow/game_components.h"
#include "game/level/builder/game_level_mgr.h"
#include "game/parts/part_components.h"
#include "game/play/render_settings_defaults.h"
#include "game/player/player_components.h"
#include "game/ui/screens/event_trigger_listener.h"
#include "game/ui/screens/fail_ui.h"
#include "game/ui/screens/main_ui.h"
#include "game/ui/screens/succeed_ui.h"

namespace game {

void registerPlayComponents(engine::ComponentRegistry& registry) {
    registerGameComponents(registry);
    registerPartComponents(registry);
    registerPlayerComponents(registry);
    registry.define<GameLevelMgr>("GameLevelMgr");
    registry.define<SoundMgr>("SoundMgr");
    registry.define<Sound>("Sound");
    registry.define<EventTriggerListener>("EventTriggerListener");
    registry.define<MainUI>("MainUI");
    registry.define<SucceedUI>("SucceedUI");
    registry.define<FailUI>("FailUI");
    registry.define<RenderSettingsDefaults>("RenderSettingsDefaults")
        .field("fogEnabled", &RenderSettingsDefaults::fogEnabled)
        .field("fogColor", &RenderSettingsDefaults::fogColor)
        .field("fogStart", &RenderSettingsDefaults::fogStart)
        .field("fogEnd", &RenderSettingsDefaults::fogEnd)
        .field("ambient", &RenderSettingsDefaults::ambient)
        .field("skyTint", &RenderSettingsDefaults::skyTint)
        .field("horizonColor", &RenderSettingsDefaults::horizonColor);
}

} // namespace game

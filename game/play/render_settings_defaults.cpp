// Applying the start scene's render settings.

#include "game/play/render_settings_defaults.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"

namespace game {

// Copies the component's fog, ambient and sky values into the scene renderer's live settings, once
// on awake; without a renderer it only logs an error.
void RenderSettingsDefaults::awake() {
    auto* renderer = scene().service<engine::Renderer>();
    if (!renderer) return engine::log::error("RenderSettingsDefaults: no renderer in this scene");
    engine::RenderSettings& settings = renderer->settings();
    settings.fog = engine::Fog{fogEnabled, fogColor, fogStart, fogEnd};
    settings.ambient = ambient;
    // With no skybox the two sky colours are dropped, while fog and ambient still apply.
    if (settings.skybox) {
        settings.skybox->setColor("_Tint", skyTint);
        settings.skybox->setColor("_HorizonColor", horizonColor);
    }
}

} // namespace game

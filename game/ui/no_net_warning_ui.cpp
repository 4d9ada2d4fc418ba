// The no-network warning.

#include "game/ui/no_net_warning_ui.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"

namespace game {

void NoNetWarningUI::Show() {
    object().setActive(true);
}

void NoNetWarningUI::Hide() {
    object().setActive(false);
}

void NoNetWarningUI::Close() {
    scene().destroy(&object());
}

void NoNetWarningUI::onEnable() {
    if (auto* canvas = object().getComponent<engine::Canvas>()) canvas->setOverrideSorting(true);
}

} // namespace game

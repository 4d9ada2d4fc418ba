// The no-network warning: shown, checked again on a press and once a second, hidden when the network is back.

#include "game/ui/no_net_warning_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/core/utility.h"

namespace game {

// Runs the warning's visibility and its repeated network check, which the retry button and the
// timer in update both reach through CheckAgain.
void NoNetWarningUI::Show() {
    object().setActive(true);
    m_sinceCheck = 0;
}

void NoNetWarningUI::Hide() {
    object().setActive(false);
}

void NoNetWarningUI::Close() {
    scene().destroy(&object());
}

bool NoNetWarningUI::CheckAgain() {
    // Reset before the check, so a failed one waits a full interval again, also after a press.
    m_sinceCheck = 0;
    if (!Utility::CheckIsNetWork(scene())) return false;
    engine::log::trace("NoNetWarningUI: the network is back");
    Hide();
    return true;
}

void NoNetWarningUI::awake() {
    // The listener holds a handle and tests it, since the button may call it after this component
    // is gone.
    engine::Handle<NoNetWarningUI> self(this);
    if (RetryBtn)
        RetryBtn->onClick().addListener([self] {
            if (self) self->CheckAgain();
        });
}

void NoNetWarningUI::onEnable() {
    if (auto* canvas = object().getComponent<engine::Canvas>()) canvas->setOverrideSorting(true);
}

void NoNetWarningUI::update() {
    // Unscaled time keeps the checks coming while the game's time scale is zero.
    m_sinceCheck += scene().time().unscaledDeltaTime();
    if (m_sinceCheck >= CheckSeconds) CheckAgain();
}

} // namespace game

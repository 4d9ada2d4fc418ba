#pragma once
// The warning shown when a run is started without a network connection. Its template's root carries a
// canvas of its own, which the first showing switches to its own sorting so it draws above the screens.
// It offers a button that checks the network again, and while shown it looks for the network itself once a
// second: either way it hides once the network is back. The HUD shows the one warning again rather than
// stacking another.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ui/ui_interface.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class NoNetWarningUI final : public engine::Component, public UIInterface {
public:
    static constexpr float CheckSeconds = 1;

    engine::Handle<engine::Button> RetryBtn; // "check again", optional in the template
    engine::Handle<engine::Text> Txt;

    void Show() override;
    void Hide() override;
    void Close() override;
    // Looks at the network now: hides when it is back; true then.
    bool CheckAgain();

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    float m_sinceCheck = 0;
};

} // namespace game

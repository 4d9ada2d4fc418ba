#pragma once
// The warning shown when a run is started without a network connection. Its template's root carries a
// canvas of its own, which the first showing switches to its own sorting so it draws above the screens.

#include "engine/core/component.h"
#include "game/ui/ui_interface.h"

namespace game {

class NoNetWarningUI : public engine::Component, public UIInterface {
public:
    void Show() override;
    void Hide() override;
    void Close() override;
    void onEnable() override;
};

} // namespace game

// The screens that designers and testers open by name: each feature that nothing in the normal game
// reaches adds its opener here.

#include "game/core/dev_screens.h"
#include "game/play/play_components.h"

namespace game {

void registerDevScreens(DevScreens& screens) {
    // Features add their openers here, one line each: screens.add("name", opener).
    (void)screens;
}

} // namespace game

#pragma once
// Pops the runner's changes over the frog: a head-up label follows the current runner and shows +1 or -2
// each time its transformation level moves during a run, and the slot's name ("HAT", from the string
// table of the language shown) when it puts on a garment. Opened by the HUD when the settings asset's
// ShowPropertyChange switch is on; nothing else of the game uses it. The watcher lives on an object that
// stays active (the HUD's), so a label that hid itself with a destroyed runner is shown again for the next.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/screens/watched_run.h"

#include <string_view>

namespace engine {
class Object;
}

namespace game {

class HeadUI;
class Player;
struct UnitData;

class PropertyChangeLabel : public engine::Component {
public:
    static constexpr const char* kHeadUIPath = "UI/HeadUI";

    // Loads the head label under the UI root and adds its watcher to `holder`; none with an error line
    // when there is no UI root or no such template.
    static PropertyChangeLabel* Open(engine::Object& holder);

    void update() override;

    HeadUI* Label() const { return m_label.get(); }
    // The text keys of what a garment of each slot pops: hat, clothes, pants, shoes.
    static constexpr const char* kSlotKeys[] = {"garment.hat", "garment.clothes", "garment.pants",
                                                "garment.shoes"};

private:
    void readWorn(const Player* runner);
    // The shown language's text for a slot (its key when no table has it).
    std::string_view slotName(int slot);

    engine::Handle<HeadUI> m_label;
    WatchedRun m_run;
    int m_property = 0;
    bool m_wasRunning = false;
    int m_worn[4] = {0, 0, 0, 0}; // the garment id in each slot (0: none) last seen
};

} // namespace game

#pragma once
// Pops the runner's transformation level changes over the frog: a head-up label (its HeadUI on the same
// object) follows the current runner and shows +1 or -2 each time the level moves during a run. Opened by
// the HUD when the settings asset's ShowPropertyChange switch is on; nothing else of the game uses it.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Scene;
}

namespace game {

class HeadUI;
class Player;
struct UnitData;

class PropertyChangeLabel : public engine::Component {
public:
    static constexpr const char* kHeadUIPath = "UI/HeadUI";

    // The head label loaded under the UI root with a PropertyChangeLabel on it; none with an error line
    // when there is no UI root or no such template.
    static PropertyChangeLabel* Open(engine::Scene& scene);

    void awake() override;
    void update() override;

    HeadUI* Label() const { return m_label.get(); }

private:
    engine::Handle<HeadUI> m_label;
    engine::Handle<Player> m_runner;
    const UnitData* m_record = nullptr;
    int m_property = 0;
    bool m_wasRunning = false;
};

} // namespace game

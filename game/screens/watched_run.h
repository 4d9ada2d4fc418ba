#pragma once
// The run a HUD watcher follows: the current runner of the scene and its run record, read each frame, and
// whether a new run (or none) has taken the place of the one seen last. The hint banner and the head label
// both start afresh at such a change.

#include "engine/core/handle.h"

namespace engine {
class Scene;
}

namespace game {

class Player;
struct UnitData;

class WatchedRun {
public:
    // Reads the scene's current runner; true when it or its run record is not the one seen last time.
    bool changed(engine::Scene& scene);

    Player* runner() const { return m_runner.get(); }
    const UnitData* record() const { return m_record; }

private:
    engine::Handle<Player> m_runner;
    const UnitData* m_record = nullptr;
};

} // namespace game

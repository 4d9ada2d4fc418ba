// The run a HUD watcher follows.

#include "game/screens/watched_run.h"

#include "game/builder/game_level_mgr.h"
#include "game/player/player.h"

namespace game {

bool WatchedRun::changed(engine::Scene& scene) {
    GameLevelMgr* levels = GameLevelMgr::Existing(scene);
    Player* runner = levels ? levels->Own.get() : nullptr;
    const UnitData* record = runner ? runner->Data() : nullptr;
    // A destroyed runner already reads as null through its handle, so when no runner replaces it
    // only the remembered record reveals that the run ended.
    if (runner == m_runner.get() && record == m_record) return false;
    m_runner = runner;
    m_record = record;
    return true;
}

} // namespace game

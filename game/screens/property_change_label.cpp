// Watching the runner's transformation level for the head label.

#include "game/screens/property_change_label.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/builder/game_level_mgr.h"
#include "game/player/player.h"
#include "game/ui/head_ui.h"
#include "game/ui/ui_root.h"

namespace game {

PropertyChangeLabel* PropertyChangeLabel::Open(engine::Object& holder) {
    UIRoot* root = UIRoot::Existing(holder.scene());
    HeadUI* label = root ? root->LoadUI<HeadUI>(kHeadUIPath) : nullptr;
    if (!label) {
        engine::log::errorf("PropertyChangeLabel: no UI root or no head label \"", kHeadUIPath, "\"");
        return nullptr;
    }
    PropertyChangeLabel& watcher = holder.addComponent<PropertyChangeLabel>();
    watcher.m_label = label;
    return &watcher;
}

void PropertyChangeLabel::update() {
    HeadUI* label = m_label.get();
    if (!label) return;
    GameLevelMgr* levels = GameLevelMgr::Existing(scene());
    Player* runner = levels ? levels->Own.get() : nullptr;
    const UnitData* record = runner ? runner->Data() : nullptr;
    if (runner != m_runner.get() || record != m_record) {
        // A new runner or run record: start from its level without a pop.
        m_runner = runner;
        m_record = record;
        m_property = record ? record->Property : 0;
        m_wasRunning = false;
        if (runner) {
            label->Show();
            label->FlowTarget(&runner->object());
        }
        return;
    }
    if (!record) return;
    bool running = record->State == PlayerState::Move;
    // Changes while running, and the one that ends the run (death), pop; a level entry resetting the
    // record does not.
    if (record->Property != m_property && (running || m_wasRunning)) {
        label->Show();
        label->FlyNum(record->Property - m_property);
    }
    m_property = record->Property;
    m_wasRunning = running;
}

} // namespace game

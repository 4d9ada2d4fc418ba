// Watching the runner's transformation level for the head label.

#include "game/screens/property_change_label.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_system.h"
#include "game/player/player.h"
#include "game/ui/head_ui.h"
#include "game/ui/ui_root.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace game {

namespace {
constexpr engine::Color kGarmentColor{1.0f, 0.85f, 0.25f, 1.0f};
}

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
    bool newRun = m_run.changed(scene());
    Player* runner = m_run.runner();
    const UnitData* record = m_run.record();
    if (newRun) {
        // A new runner or run record: start from its level without a pop.
        m_property = record ? record->Property : 0;
        m_wasRunning = false;
        readWorn(runner);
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
    // A garment put on (a new one in a slot, or another in its place) pops the slot's name.
    int before[4];
    std::copy(std::begin(m_worn), std::end(m_worn), before);
    readWorn(runner);
    for (int slot = 0; slot < 4; ++slot)
        if (m_worn[slot] != before[slot] && m_worn[slot] != 0 && running) {
            label->Show();
            label->FlyText(slotName(slot), kGarmentColor);
        }
}

std::string_view PropertyChangeLabel::slotName(int slot) {
    std::string_view key = kSlotKeys[slot];
    engine::UiSystem* ui = scene().service<engine::UiSystem>();
    std::optional<std::string_view> text = ui ? ui->strings().find(key) : std::nullopt;
    return text ? *text : key;
}

void PropertyChangeLabel::readWorn(const Player* runner) {
    std::fill(std::begin(m_worn), std::end(m_worn), 0);
    if (!runner) return;
    for (const auto& [slot, id] : runner->Decorates()) {
        int index = static_cast<int>(slot);
        if (index >= 0 && index < 4) m_worn[index] = id;
    }
}

} // namespace game

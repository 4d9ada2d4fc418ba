// Watching the runner for the first kiss, hurt, garment and finish, and showing each lesson once.

#include "game/screens/first_run_hints.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/core/user.h"
#include "game/player/player.h"
#include "game/ui/ui_root.h"

namespace game {

FirstRunHints* FirstRunHints::Open(engine::Object& holder) {
    UIRoot* root = UIRoot::Existing(holder.scene());
    auto* loaded = root ? root->LoadUI<engine::RectTransform>(kHintUIPath) : nullptr;
    if (!loaded) {
        engine::log::errorf("FirstRunHints: no UI root or no hint banner \"", kHintUIPath, "\"");
        return nullptr;
    }
    engine::Object& banner = loaded->object();
    // Added only once the banner has loaded, so a failed Open leaves the holder unchanged.
    FirstRunHints& hints = holder.addComponent<FirstRunHints>();
    hints.m_banner = &banner;
    hints.m_kiss = banner.find("Banner/Kiss");
    hints.m_hazard = banner.find("Banner/Hazard");
    hints.m_garment = banner.find("Banner/Garment");
    hints.m_finish = banner.find("Banner/Finish");
    // A missing child is reported but not fatal: child() gives null for it, and the code that
    // shows and hides skips null.
    if (!hints.m_kiss || !hints.m_hazard || !hints.m_garment || !hints.m_finish)
        engine::log::error("FirstRunHints: the banner needs Banner/Kiss, Hazard, Garment and Finish");
    banner.setActive(false);
    return &hints;
}

// Maps a hint's bit to its object. m_showing stores the same values, so it can be cast back to
// Hint; 0 matches no case and gives null.
engine::Object* FirstRunHints::child(Hint hint) const {
    switch (hint) {
    case Kiss:
        return m_kiss.get();
    case Hazard:
        return m_hazard.get();
    case Garment:
        return m_garment.get();
    case Finish:
        return m_finish.get();
    }
    return nullptr;
}

void FirstRunHints::update() {
    // The countdown runs only while a hint is on show, because the first condition stops the
    // subtraction otherwise.
    if (m_showing && (m_left -= scene().time().unscaledDeltaTime()) <= 0) {
        if (engine::Object* shown = child(static_cast<Hint>(m_showing))) shown->setActive(false);
        if (engine::Object* banner = m_banner.get()) banner->setActive(false);
        m_showing = 0;
    }
    bool newRun = m_run.changed(scene());
    Player* runner = m_run.runner();
    const UnitData* record = m_run.record();
    if (newRun) {
        // A new run: its own starting point, nothing to show.
        m_property = record ? record->Property : 0;
        // Garments worn at the start are the baseline: a runner who begins with 2 triggers the
        // lesson only at the third.
        m_worn = runner ? static_cast<int>(runner->Decorates().size()) : 0;
        m_finishing = false;
        return;
    }
    if (runner && record) watch(*runner, *record);
}

void FirstRunHints::watch(const Player& runner, const UnitData& record) {
    int worn = static_cast<int>(runner.Decorates().size());
    // Changes are measured against the last frame. Property going from 5 to 8 is a kiss and from 8
    // to 6 a hazard, while a fall to 0 or below shows nothing. If a kiss and a garment come in one
    // frame, both are marked as shown and the garment stays on screen.
    if (record.State == PlayerState::Move) {
        if (record.Property > m_property) show(Kiss);
        if (record.Property < m_property && record.Property > 0) show(Hazard);
        if (worn > m_worn) show(Garment);
    } else if (record.State == PlayerState::MoveEnd_1 && !m_finishing) {
        // The state lasts for many frames; the flag makes the finish one event per run, until
        // update clears it for the next.
        m_finishing = true;
        show(Finish);
    }
    // Taken in every state, so a change outside Move is not mistaken for a kiss or a hurt once
    // Move begins.
    m_property = record.Property;
    m_worn = worn;
}

void FirstRunHints::show(Hint hint) {
    User* user = User::Existing(scene());
    // HintsShown is a set of bits: 5 means Kiss and Garment are done, so Hazard (2) may still show
    // and Garment (4) returns here. Without a user nothing is shown or marked.
    if (!user || (user->Data().HintsShown & hint)) return;
    user->Data().HintsShown |= hint; // saved with the record's next save
    // One lesson at a time: a newer hint takes the place of one whose time is not up, and gets the
    // full time for itself.
    if (m_showing)
        if (engine::Object* shown = child(static_cast<Hint>(m_showing))) shown->setActive(false);
    if (engine::Object* next = child(hint)) next->setActive(true);
    m_showing = hint;
    m_left = ShowSeconds;
    if (engine::Object* banner = m_banner.get()) banner->setActive(true);
}

} // namespace game

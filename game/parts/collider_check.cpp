// The trigger relay: tag filter, once-only contacts and floor crossings.

#include "game/parts/collider_check.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/parts/part_base.h"

namespace game {

// Passes trigger contacts on to the part in Own after a tag filter. Accepts decides for entries
// and exits alike, and TriggerFloor picks which of the part's methods hears an entry. The
// once-only latch m_isEnter stops later entries but not exits.
void ColliderCheck::start() {
    // The floor marker is seen in the authoring scene only.
    if (TriggerFloor && object().name() == "trigger" && !TriggerShow)
        for (engine::Object* child : object().children())
            child->setActive(false);
}

bool ColliderCheck::Accepts(const engine::Collider& other) const {
    switch (CheckTag) {
    case CheckTagEnum::Player_Monster:
        return true;
    case CheckTagEnum::Player:
        return other.object().compareTag(TagName::Player);
    case CheckTagEnum::Monster:
        return other.object().compareTag(TagName::Monster);
    }
    return false;
}

void ColliderCheck::onTriggerEnter(engine::Collider& other) {
    if (m_isEnter || !Own) return;
    m_bo = Accepts(other);
    if (!m_bo) return;
    // Latched after the filter, so a refused collider does not use up the one contact, and before
    // the call, so an entry arriving while the part reacts is already ignored.
    if (CheckOnce) m_isEnter = true;
    if (TriggerFloor)
        Own->TriggerFloor();
    else
        Own->TriggerEnter(other);
}

void ColliderCheck::onTriggerExit(engine::Collider& other) {
    if (!Own || TriggerFloor || !Accepts(other)) return;
    Own->TriggerExit(other);
}

} // namespace game

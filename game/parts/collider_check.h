#pragma once
// The trigger relay: sits on a child of a course part that carries a trigger collider, filters the
// colliders that enter it by tag and tells its part, as a floor crossing or as a contact.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class PartBase;

class ColliderCheck : public engine::Component {
public:
    enum class CheckTagEnum : int {
        Player = 0,         // only colliders tagged "Player"
        Monster = 1,        // only colliders tagged "Monster"
        Player_Monster = 2, // every collider, without a tag test
    };

    // The part that hears the contacts; without one every contact is ignored.
    engine::Handle<PartBase> Own;
    // After the first accepted contact, ignore all later ones (a hazard acts once per run).
    bool CheckOnce = false;
    CheckTagEnum CheckTag = CheckTagEnum::Player;
    // Deliver accepted contacts as Own's TriggerFloor instead of TriggerEnter.
    bool TriggerFloor = false;
    // When false, a floor trigger named "trigger" hides its own children at start.
    bool TriggerShow = true;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    // Accepted exits reach Own's TriggerExit (no part acts on them); floor triggers relay none.
    void onTriggerExit(engine::Collider& other) override;

    // Whether a collider with this tag passes the filter.
    bool Accepts(const engine::Collider& other) const;
    bool Entered() const { return m_isEnter; }

private:
    bool m_isEnter = false; // the first contact came (kept only with CheckOnce)
    bool m_bo = false;      // the last contact passed the tag filter
};

} // namespace game

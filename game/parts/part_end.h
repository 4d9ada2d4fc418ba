#pragma once
// The finish section: a floor trigger that hands the runner over to the finish (Player::MoveEnd) and a
// row of eleven characters "human/npc_1" .. "human/npc_11"; the characters in front of the one the
// multiplier picks blow a kiss as the runner passes them.

#include "engine/core/handle.h"
#include "game/parts/part_base.h"

#include <map>
#include <vector>

namespace engine {
class Animator;
class Object;
} // namespace engine

namespace game {

class PartEnd : public PartBase {
public:
    static constexpr int NpcCount = 11;
    // A character blows its kiss when the runner comes this close in z.
    static constexpr float KissDistance = 3.5f;

    void Init() override;
    void TriggerFloor() override;
    void update() override;
    void Destroy() override;
    // The runner's sounds of the run's start and end: every course has one finish.
    void AddNeeds(PartNeeds& needs) const override;

    void OnActive();

    // The finish characters by number 1 .. 11.
    const std::map<int, engine::Handle<engine::Animator>>& Npcs() const { return m_npc; }
    const std::vector<int>& PlayedKisses() const { return m_playAniEnds; }
    engine::Object* Trigger() const { return m_trigger.get(); }

private:
    engine::Handle<engine::Object> m_trigger;
    std::map<int, engine::Handle<engine::Animator>> m_npc;
    std::vector<int> m_playAniEnds;
    bool m_isUpdate = false;
    int m_multiple = 0;
};

} // namespace game

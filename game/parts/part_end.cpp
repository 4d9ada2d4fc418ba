// The finish section: hands the runner over to the finish and plays the passing kisses.

#include "game/parts/part_end.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/animator.h"
#include "game/player/player.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace game {

// Runs the finish of a course. Init collects the trigger and the numbered characters; a floor
// crossing then reaches OnActive, which gives the runner to Player::MoveEnd and stores the
// multiplier. From then on update checks each frame which characters the runner has come close to
// and plays each kiss once. m_isUpdate keeps update idle until the crossing, and m_playAniEnds
// remembers who has already kissed.
void PartEnd::AddNeeds(PartNeeds& needs) const {
    needs.Sounds.insert(needs.Sounds.end(), std::begin(Player::kRunSounds), std::end(Player::kRunSounds));
    needs.Effects.insert(needs.Effects.end(), std::begin(Player::kRunEffects), std::end(Player::kRunEffects));
}

void PartEnd::Init() {
    SetLayer(layerEnum);
    m_trigger = object().find("trigger");
    // Done after SetLayer, which would otherwise put an active trigger back on the part's own
    // layer.
    if (m_trigger)
        m_trigger->setLayer(LayerName::IndexOf(scene(), LayerName::Obstacle));
    else
        engine::log::errorf(object().name(), ": the finish has no \"trigger\"");
    m_npc.clear();
    for (int k = 1; k <= NpcCount; ++k) {
        engine::Object* npc = object().find("human/npc_" + std::to_string(k));
        engine::Animator* animator = npc ? npc->getComponentInChildren<engine::Animator>(true) : nullptr;
        if (!animator) engine::log::errorf(object().name(), ": no finish character human/npc_", k);
        // Stored even when empty, so the map has all the numbers 1 to 11; update skips empty
        // entries.
        m_npc[k] = animator;
    }
    m_playAniEnds.reserve(std::size_t(NpcCount)); // filled during the finish walk, which allocates nothing
    m_isUpdate = false;
}

void PartEnd::TriggerFloor() {
    OnActive();
}

void PartEnd::OnActive() {
    m_playAniEnds.clear();
    game::Player* player = Player();
    if (!player || !player->Data()) return;
    player->MoveEnd(m_npc);
    // The cast drops any fraction, so 4.8 counts as 4.
    m_multiple = static_cast<int>(player->Data()->Multiple);
    // With the top multiplier the runner goes to the last character and no one blows a passing kiss.
    if (m_multiple <= 10) m_isUpdate = true;
}

void PartEnd::update() {
    if (!m_isUpdate) return;
    game::Player* player = Player();
    if (!player) return;
    float runnerZ = player->transform().position().z;
    // The character with the multiplier's own number is left out: with 4, only 1, 2 and 3 kiss,
    // and with 1 nobody does.
    for (int k = 1; k < m_multiple; ++k) {
        auto it = m_npc.find(k);
        if (it == m_npc.end() || !it->second) continue;
        if (std::find(m_playAniEnds.begin(), m_playAniEnds.end(), k) != m_playAniEnds.end()) continue;
        // With the runner at z 20, a character at 23.4 kisses and one at 23.5 still waits.
        // Characters already behind the runner pass the test too, so a long frame skips nobody.
        if (it->second->transform().position().z < runnerZ + KissDistance) {
            it->second->play("kiss_3");
            m_playAniEnds.push_back(k);
        }
    }
}

void PartEnd::Destroy() {
    m_npc.clear();
    m_playAniEnds.clear();
    m_isUpdate = false;
    PartBase::Destroy();
}

} // namespace game

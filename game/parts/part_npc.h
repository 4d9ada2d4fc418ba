#pragma once
// A kissing character by the course: touching it slows the game to 0.3 for 0.3 s of game time while the
// character kisses the frog, which rises one transformation level.

#include "engine/core/handle.h"
#include "engine/motion/tweens.h"
#include "game/parts/part_base.h"

namespace engine {
class Animator;
}

namespace game {

class PartNPC : public PartBase {
public:
    // The kisser steps to the runner's side and leans in, so the frog stays in view as it changes: its
    // model stands this far beside the runner, turned half towards it and leaning forward.
    static constexpr float LeanSide = 0.9f;
    static constexpr float LeanTurn = 45.0f;
    static constexpr float LeanForward = 14.0f;
    static constexpr float LeanSeconds = 0.08f; // game time, slowed by the kiss
    static constexpr float KissTimeScale = 0.3f;
    static constexpr const char* EffectName = "effect_kiss";

    void Init() override;
    void SetData(const PartConfigBase& /*config*/) override {}
    void TriggerEnter(engine::Collider& other) override;
    void AddNeeds(PartNeeds& needs) const override;
    void Destroy() override;
    // A kiss cut short (the level rebuilt) still gives back normal time.
    void onDestroy() override;

    // The kiss effect on the runner's head.
    void AddEffect();
    bool Kissing() const { return m_kiss.isActive(); }
    engine::Animator* CharacterAnimator() const { return m_animator.get(); }

private:
    void leanIn();
    // Normal time and the character's normal pace.
    void restoreTime();

    engine::Handle<engine::Animator> m_animator;
    engine::Sequence m_kiss;
    engine::Sequence m_lean; // the character stepping to the runner's side
};

} // namespace game

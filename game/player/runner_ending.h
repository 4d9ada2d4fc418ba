#pragma once
// The runner's finish and ending: the hand-over at the finish trigger (the multiplier and the character it
// picks), the walk to that character, the two ending scenes with the camera taken over, the payout, and
// the result messages (also after a death), at most once per run. Everything it starts is kept, so that
// Stop leaves nothing of one run to act on the next.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/motion/tweens.h"
#include "game/player/player_define.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class Component;
class Object;
} // namespace engine

namespace game {

class CameraFlow;
class EffectParam;
class RunnerAppearance;
class RunnerPurse;

// The finish characters by number 1 .. 11 (the finish section's own map).
using FinishCharacters = std::map<int, engine::Handle<engine::Animator>>;

class RunnerEnding {
public:
    static constexpr const char* kGameOverTrace = " GameOver  倍数  ";
    static constexpr const char* kFinishWalkSound = "finish_walk";
    static constexpr const char* kKissEndingSound = "ending_kiss";
    static constexpr const char* kTopEndingSound = "ending_top";
    static constexpr const char* kWinSound = "win";
    static constexpr const char* kVictoryEffect = "effect_victory";
    static constexpr const char* kKissEffect = "effect_kiss2";

    // `runner` is the component on the object that walks and owns the ending's motions; `data` the
    // runner's run record (none between runs); `look` switches its animation and counts its garments;
    // `purse` banks the payout.
    RunnerEnding(const engine::Component& runner, const std::shared_ptr<UnitData>& data,
                 RunnerAppearance& look, RunnerPurse& purse);
    RunnerEnding(const RunnerEnding&) = delete;
    RunnerEnding& operator=(const RunnerEnding&) = delete;

    // A new run whose finish is `endPos`: no result has opened.
    void Begin(const engine::Vec3& endPos);
    // The camera the endings take over from the follow.
    void SetCamera(CameraFlow* camera);
    CameraFlow* Camera() const { return m_cameraFlow.get(); }

    // The hand-over at the finish trigger: the run counts as won, the multiplier (filled garment slots
    // plus the level, 1 .. 11) picks the character to walk to. False, changing nothing, unless running.
    bool MoveEnd(const FinishCharacters& npcDic);
    void Update_MoveEnd_1(); // the walk to the middle of the finish (EndPos1)
    void Update_MoveEnd_2(); // the walk along the finish to the chosen character (EndPos2)
    void GameOver_10();      // the kiss ending, for multipliers 1 .. 10
    void GameOver_11();      // the top ending, for multiplier 11
    void Move_step_1();      // the top ending's walk side by side to z 180
    void Move_step_2();      // the top ending's kiss, then the result
    // Banks the payout of a won run, then OpenResultUI.
    void Result();
    void VictoryEffect();
    bool MaxState() const;
    void Kiss2Effect();
    // The result messages one second after the run ended; at most once per run.
    void OpenResultUI();
    bool ResultOpened() const { return m_resultOpened; }

    // Stops every motion and timer the ending has pending.
    void Stop();
    // Removes the kiss effect if it is still out, and forgets it.
    void TakeBackKissEffect();
    // Forgets the kiss effect once it has parked itself after its duration (it is no longer ours).
    void ForgetParkedKissEffect();

    EffectParam* KissEffect() const { return m_effect_kiss2.get(); }
    engine::Animator* EndNPCAni() const { return m_endNPCAni.get(); }
    const engine::Vec3& EndPos1() const { return m_endPos_1; }
    const engine::Vec3& EndPos2() const { return m_endPos_2; }

private:
    void walkTowards(const engine::Vec3& goal);
    // An effect from the pool, active, at `position` with scale 1; none when the pool lacks it.
    engine::Object* takeEffect(const char* name, const engine::Vec3& position);
    // Motions of this run's ending, stopped by Stop.
    void keep(const engine::MotionHandle& motion) { m_pending.push_back(motion); }
    void setAni(const char* name, bool isCrossFade);
    engine::Object& object() const;
    engine::Tweens* tweens() const;

    const engine::Component& m_runner;
    const std::shared_ptr<UnitData>& m_data;
    RunnerAppearance& m_look;
    RunnerPurse& m_purse;
    engine::Handle<CameraFlow> m_cameraFlow;
    engine::Vec3 m_endPos_1{0, 0, 0};             // the finish, where the walk to the character begins
    engine::Vec3 m_endPos_2{0, 0, 0};             // in front of the character the multiplier picked
    engine::Handle<EffectParam> m_effect_kiss2;   // the kiss effect while it is out
    engine::Handle<engine::Animator> m_endNPCAni; // the finish character the multiplier picked
    std::vector<engine::MotionHandle> m_pending;
    engine::Timer m_npcKissTimer;
    bool m_resultOpened = false; // OpenResultUI has run in this run
};

} // namespace game

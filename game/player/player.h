#pragma once
// The runner: the frog the player steers. It runs forward on its own while a finger drags it
// sideways, carries the transformation level that picks its body parts and clothes, collects
// diamonds, and at the finish walks to its character, plays the ending and publishes the result.
// Course parts reach it through SetDiamond, SetProperty, AddDecorate and MoveEnd.
// It is the interface; the work is done by parts with one job each, which it owns: RunnerSteering (the
// drag), RunnerAppearance (the look at a level), RunnerPurse (the money) and RunnerEnding (the finish).
// It keeps the run record, the physics, the per-frame dispatch and the rule of the level changes.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/level/level_group_config.h"
#include "game/player/player_define.h"
#include "game/player/runner_appearance.h"
#include "game/player/runner_ending.h"
#include "game/player/runner_purse.h"
#include "game/player/runner_steering.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class CapsuleCollider;
class CharacterController;
class MeshRenderer;
class Object;
class RigidBody;
} // namespace engine

namespace game {

class CameraFlow;
class EffectParam;

class Player : public engine::Component {
public:
    // Texts of the log.
    static constexpr const char* kPropertyTrace = "获得属性  ";
    static constexpr const char* kGameOverTrace = RunnerEnding::kGameOverTrace;
    // Sounds of the run's own moments: the start, the finish walk, each ending.
    static constexpr const char* kStartSound = "start";
    static constexpr const char* kFinishWalkSound = RunnerEnding::kFinishWalkSound;
    static constexpr const char* kKissEndingSound = RunnerEnding::kKissEndingSound;
    static constexpr const char* kTopEndingSound = RunnerEnding::kTopEndingSound;
    static constexpr const char* kRunSounds[] = {kStartSound, kFinishWalkSound, kKissEndingSound,
                                                 kTopEndingSound, RunnerEnding::kWinSound};
    // Effects of the endings, warmed in the pool with the level like the parts' own.
    static constexpr const char* kRunEffects[] = {RunnerEnding::kVictoryEffect, RunnerEnding::kKissEffect};
    // Below this height the runner has left the road and dies.
    static constexpr float kFallDeathY = -5.0f;

    // The run record; none between Clear and the next SetData.
    UnitData* Data() const { return m_data.get(); }
    void SetData(std::shared_ptr<UnitData> data, const engine::Vec3& birthPos, const engine::Vec3& endPos);
    // Prepares the character for a new level: placement, physics, animation, camera, frog body.
    void Init();
    void SetAni(const std::string& aniName, bool isCrossFade) {
        m_look.SetAni(aniName, isCrossFade, level());
    }
    void GameStart();
    void update() override;
    void onDestroy() override;
    void Update_Move();
    // Changes the transformation level by `value`, clamped to 0 .. MaxProperty; 0 is death. Only a
    // running frog changes: after death or past the finish trigger the change is ignored.
    void SetProperty(int value);
    void SetDiamond(int value, bool uiRefresh) { m_purse.SetDiamond(value, uiRefresh); }
    // Forgets the drag in progress: steering begins again with the next press (after a pause).
    void EndDrag() { m_steering.End(); }
    // A prize of diamonds (the lottery wheel's): the run's own until its result opens, so the finish
    // multiplies it; after that, straight into the saved balance.
    void AddPrizeDiamonds(int value) { m_purse.AddPrize(value, !m_ending.ResultOpened()); }
    // Stops everything this run still had pending, takes back the kiss effect if it is still out,
    // and forgets the record.
    void Clear();

    // Appearance (the look's own, at the run's level).
    void InitPart() { m_look.InitPart(); }
    void ShowPart(const std::vector<std::string>& partLst) { m_look.ShowPart(partLst); }
    void AddDecorate(PartEnum partType, int id) { m_look.AddDecorate(partType, id, level()); }
    void UpdateDecorate() { m_look.UpdateDecorate(level()); }

    // Finish and ending (the ending's own, but the hand-over also stops the steering and the physics).
    void MoveEnd(const FinishCharacters& npcDic);
    void Update_MoveEnd_1() { m_ending.Update_MoveEnd_1(); } // the walk to the middle of the finish
    void Update_MoveEnd_2() { m_ending.Update_MoveEnd_2(); } // the walk to the chosen character
    void GameOver_10() { m_ending.GameOver_10(); }           // the kiss ending, multipliers 1 .. 10
    void GameOver_11() { m_ending.GameOver_11(); }           // the top ending, multiplier 11
    void Move_step_1() { m_ending.Move_step_1(); }           // the top ending's walk to z 180
    void Move_step_2() { m_ending.Move_step_2(); }           // the top ending's kiss, then the result
    void Result() { m_ending.Result(); }
    void VictoryEffect() { m_ending.VictoryEffect(); }
    bool MaxState() const { return m_ending.MaxState(); }
    void Kiss2Effect() { m_ending.Kiss2Effect(); }
    // The result messages one second after the run ended; at most once per run.
    void OpenResultUI() { m_ending.OpenResultUI(); }

    // The stage list shown at `property` 1 .. 7 (the list of 1 for anything else).
    const std::vector<std::string>& PartList(int property) const { return m_look.PartList(property); }

    // For the level builder, the camera, tests and tools.
    engine::Animator* animator() const { return m_look.animator(); }
    void setAnimator(engine::Animator* animator) { m_look.setAnimator(animator); }
    const std::map<std::string, PlayerBodyPart>& AllParts() const { return m_look.AllParts(); }
    const std::map<std::string, engine::Handle<engine::Object>>& Clothes() const { return m_look.Clothes(); }
    const DecorateSlots& Decorates() const { return m_look.Decorates(); }
    engine::Object* FrogPrince() const { return m_look.FrogPrince(); }
    CameraFlow* cameraFlow() const { return m_ending.Camera(); }
    // The ending's kiss effect while it is out.
    EffectParam* KissEffect() const { return m_ending.KissEffect(); }
    engine::Animator* EndNPCAni() const { return m_ending.EndNPCAni(); }
    const engine::Vec3& EndPos1() const { return m_ending.EndPos1(); }
    const engine::Vec3& EndPos2() const { return m_ending.EndPos2(); }
    bool IsMouseDown() const { return m_steering.Dragging(); }
    const engine::Vec3& Dir() const { return m_dir; }
    const std::string& OldAniName() const { return m_look.OldAniName(); }

private:
    // The run's transformation level, or the full frog's without a record.
    int level() const { return m_data ? m_data->Property : 1; }
    // The main camera's follow component, added when it has none; none without a main camera.
    CameraFlow* takeCameraFlow();
    // Stops the ending's motions and timer and the body's flashes: nothing of a run acts on the next.
    void stopPending();

    std::shared_ptr<UnitData> m_data;
    engine::Vec3 m_birthPos{0, 0, 0};
    RunnerSteering m_steering;          // the drag that steers, frame by frame
    RunnerAppearance m_look{*this};     // body stage, garments, prince and animation of the model
    RunnerPurse m_purse{*this, m_data}; // the run's diamonds, the prize and the finish payout
    RunnerEnding m_ending{*this, m_data, m_look, m_purse}; // the finish walk, endings and result
    engine::Handle<engine::CharacterController> m_cc; // moves the runner while it runs; off at the finish
    engine::Handle<engine::RigidBody> m_rigidbody;
    engine::Handle<engine::CapsuleCollider> m_capsuleCollider;
    engine::Vec3 m_dir{0, 0, 0}; // this frame's velocity: forward at the run's speed, sideways from the drag
};

} // namespace game

// The runner's set-up, per-frame run and transformation rule, and the hand-over at the finish. Its
// steering, look, money and ending are parts of their own (runner_*.h), which it owns and drives.

#include "game/player/player.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_extensions.h"
#include "engine/core/scene.h"
#include "engine/motion/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/pointer.h"
#include "engine/render/camera.h"
#include "game/assets/effect_param.h"
#include "game/audio/sound_extension.h"
#include "game/player/ani_define.h"
#include "game/player/camera_flow.h"
#include "game/player/runner_feedback.h"

#include <algorithm>

namespace game {

namespace {
// Effects that ride on the runner for a moment (a kiss's hearts), room for which its children keep.
constexpr std::size_t kCarriedEffects = 4;
} // namespace

void Player::SetData(std::shared_ptr<UnitData> data, const engine::Vec3& birthPos,
                     const engine::Vec3& endPos) {
    m_data = std::move(data);
    m_birthPos = birthPos;
    m_ending.Begin(endPos);
}

void Player::Init() {
    stopPending(); // nothing of an earlier run may act on this one
    m_steering.Reset();
    engine::Transform& t = transform();
    t.setPosition(m_birthPos);
    t.setEulerAngles(engine::Vec3(0, 0, 0));

    object().reserveChildren(object().childCount() + kCarriedEffects);
    m_cc = object().getComponent<engine::CharacterController>();
    m_rigidbody = object().getComponent<engine::RigidBody>();
    m_capsuleCollider = object().getComponent<engine::CapsuleCollider>();
    if (engine::CharacterController* cc = m_cc.get()) {
        cc->setSlopeLimit(60);
        if (engine::CapsuleCollider* capsule = m_capsuleCollider.get()) {
            cc->setHeight(capsule->height());
            cc->setCenter(capsule->center());
            cc->setRadius(capsule->radius());
        }
        cc->setEnabled(true);
    } else {
        engine::log::errorf("Player.Init: ", object().name(), " has no CharacterController; it cannot run");
    }
    if (engine::RigidBody* body = m_rigidbody.get()) {
        body->setUseGravity(true);
        body->setKinematic(false);
    }
    if (engine::CapsuleCollider* capsule = m_capsuleCollider.get()) capsule->setTrigger(false);
    object().setTag("Player");

    if (engine::Animator* remembered = m_look.animator(); remembered && !remembered->object().activeSelf())
        remembered->object().setActive(true); // a hazard hid the model in the previous run
    else
        m_look.setAnimator(object().getComponentInChildren<engine::Animator>());

    m_look.Forget();
    m_look.FindPrince();

    SetAni(AniDefine::Idle, false);

    if (CameraFlow* flow = takeCameraFlow()) {
        m_ending.SetCamera(flow);
        flow->SetFlowTarget(&object());
        flow->SetFlowState(FlowState::Flow);
    }
    InitPart();
    RunnerFeedback::Prepare(object()); // lists the body now, so a hit mid-run allocates nothing
}

CameraFlow* Player::takeCameraFlow() {
    engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) {
        engine::log::error("Player.Init: no main camera; nothing follows the runner");
        return nullptr;
    }
    return &engine::getOrAddComponent<CameraFlow>(camera->object());
}

void Player::GameStart() {
    if (!m_data) {
        engine::log::error("Player.GameStart: no run record; the runner stays put");
        return;
    }
    m_data->State = PlayerState::Move;
    m_data->Touch = true;
    m_steering.End();
    // The press that starts the run also begins the drag, so pressing and dragging in one motion
    // steers at once.
    if (const engine::Pointer* pointer = scene().service<engine::Pointer>(); pointer && pointer->held())
        m_steering.BeginAt(pointer->position());
    SetAni(AniDefine::Run_1, true);
    SoundExtension::PlaySound(scene(), kStartSound);
}

void Player::update() {
    // The kiss effect parks itself after its duration; from then on it is not ours to take back.
    m_ending.ForgetParkedKissEffect();
    if (!m_data || m_data->IsPause) return;
    switch (m_data->State) {
    case PlayerState::Move:
        Update_Move();
        break;
    case PlayerState::MoveEnd_1:
        Update_MoveEnd_1();
        break;
    case PlayerState::MoveEnd_2:
        Update_MoveEnd_2();
        break;
    case PlayerState::None:
        break;
    }
}

void Player::onDestroy() {
    stopPending();
}

void Player::Update_Move() {
    m_dir = engine::Vec3(0, 0, m_data->Speed);
    m_dir.x = m_steering.Step(scene().service<engine::Pointer>(), engine::Camera::main(scene()),
                              transform().position(), scene().time().deltaTime());
    if (engine::CharacterController* cc = m_cc.get(); cc && cc->isActiveAndEnabled()) cc->simpleMove(m_dir);
    if (transform().position().y < kFallDeathY) {
        engine::log::trace("Player: fell off the road");
        SetProperty(-PlayerDefine::MaxProperty);
    }
}

void Player::SetProperty(int value) {
    if (!m_data) {
        engine::log::error("Player.SetProperty: no run record");
        return;
    }
    // Only a running frog transforms: a dead one stays dead, a finished one stays won.
    if (m_data->State != PlayerState::Move) return;
    m_data->Property = std::clamp(m_data->Property + value, 0, PlayerDefine::MaxProperty);
    engine::log::tracef(kPropertyTrace, m_data->Property);
    m_look.ShowLevel(m_data->Property);
    if (m_data->Property == 0) {
        m_data->State = PlayerState::None;
        m_steering.End();
        OpenResultUI();
    }
}

void Player::MoveEnd(const FinishCharacters& npcDic) {
    if (!m_ending.MoveEnd(npcDic)) return;
    m_steering.End();
    if (engine::CharacterController* cc = m_cc.get()) cc->setEnabled(false);
    if (engine::RigidBody* body = m_rigidbody.get()) {
        body->setUseGravity(false);
        body->setKinematic(true);
    }
    if (engine::CapsuleCollider* capsule = m_capsuleCollider.get()) capsule->setTrigger(true);
}

void Player::Clear() {
    stopPending();
    m_ending.TakeBackKissEffect();
    m_data.reset();
    m_steering.End();
}

void Player::stopPending() {
    m_ending.Stop();
    m_look.StopFlashes();
}

} // namespace game

// The runner's set-up, animation switch, per-frame run with its steering, and the level and diamond
// rules. Its appearance and its ending live in player_appearance.cpp and player_ending.cpp.

#include "game/player/player.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/pointer.h"
#include "engine/render/camera.h"
#include "game/assets/effect_param.h"
#include "game/audio/sound_extension.h"
#include "game/core/user.h"
#include "game/player/ani_define.h"
#include "game/player/camera_flow.h"
#include "game/player/player_messages.h"
#include "game/player/runner_feedback.h"

#include <algorithm>
#include <climits>

namespace game {

namespace {
// Garment slots: hat, clothes, pants, shoes.
constexpr std::size_t kDecorateSlots = 4;
// Effects that ride on the runner for a moment (a kiss's hearts), room for which its children keep.
constexpr std::size_t kCarriedEffects = 4;
} // namespace

Player::Player()
    : m_part_1{"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c",
               "FP_Animal_01d", "FP_Animal_01e", "FP_Animal_01f"},
      m_part_2{"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c",
               "FP_Animal_01d", "FP_Animal_01e", "FP_Man_01f"},
      m_part_3{"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c",
               "FP_Animal_01d", "FP_Man_01e",    "FP_Man_01f"},
      m_part_4{"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"},
      m_part_5{"FP_Animal_01a", "FP_Man_01b", "FP_Animal_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"},
      m_part_6{"FP_Animal_01a", "FP_Man_01a", "FP_Man_01b", "FP_Man_01c",
               "FP_Man_01d",    "FP_Man_01e", "FP_Man_01f"},
      m_part_7{"FP_Man_01a", "FP_Man_01b", "FP_Man_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"} {
    m_decorateDic.reserve(kDecorateSlots);
}

const std::vector<std::string>& Player::PartList(int property) const {
    switch (property) {
    case 2:
        return m_part_2;
    case 3:
        return m_part_3;
    case 4:
        return m_part_4;
    case 5:
        return m_part_5;
    case 6:
        return m_part_6;
    case 7:
        return m_part_7;
    default:
        return m_part_1;
    }
}

void Player::SetData(std::shared_ptr<UnitData> data, const engine::Vec3& birthPos,
                     const engine::Vec3& endPos) {
    m_data = std::move(data);
    m_birthPos = birthPos;
    m_endPos_1 = endPos;
    m_resultOpened = false;
}

void Player::setAnimator(engine::Animator* animator) {
    m_animator = animator;
}

engine::Tweens* Player::tweens() const {
    return scene().service<engine::Tweens>();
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

    if (engine::Animator* remembered = m_animator.get(); remembered && !remembered->object().activeSelf())
        remembered->object().setActive(true); // a hazard hid the model in the previous run
    else
        m_animator = object().getComponentInChildren<engine::Animator>();

    m_decorateDic.clear();
    m_allPart.clear();
    m_clothes.clear();

    m_frog_prince = nullptr;
    for (engine::Object* child : object().children())
        if (child->name() == "frog_prince") m_frog_prince = child;
    if (engine::Object* prince = m_frog_prince.get()) prince->setActive(false);

    SetAni(AniDefine::Idle, false);

    if (CameraFlow* flow = takeCameraFlow()) {
        m_cameraFlow = flow;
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
    if (CameraFlow* flow = camera->object().getComponent<CameraFlow>()) return flow;
    return &camera->object().addComponent<CameraFlow>();
}

void Player::SetAni(const std::string& aniName, bool isCrossFade) {
    UpdateDecorate();
    if (!m_oldAniName.empty() && m_oldAniName == aniName) return;
    engine::Animator* animator = m_animator.get();
    std::optional<engine::AnimatorClipInfo> info;
    if (animator) info = animator->currentClipInfo();
    if (!info || !info->clip) {
        engine::log::errorf(kNoClipError, aniName);
        return;
    }
    if (info->clip->name() == aniName) return;
    if (isCrossFade)
        animator->crossFade(aniName, 0.1f);
    else
        animator->play(aniName);
    m_oldAniName = aniName;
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
    if (EffectParam* effect = m_effect_kiss2.get(); effect && !effect->object().activeSelf())
        m_effect_kiss2 = nullptr;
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
    static const char* const kAnimation[] = {AniDefine::Dead,   AniDefine::Run_1,  AniDefine::Run_2,
                                             AniDefine::Run_3,  AniDefine::Walk_1, AniDefine::Walk_2,
                                             AniDefine::Walk_3, AniDefine::Walk_3};
    SetAni(kAnimation[m_data->Property], true);
    if (m_data->Property == 0) {
        m_data->State = PlayerState::None;
        m_steering.End();
        OpenResultUI();
    } else {
        ShowPart(PartList(m_data->Property));
    }
    bool prince = m_data->Property > 6;
    if (engine::Object* frogPrince = m_frog_prince.get(); frogPrince && frogPrince->activeSelf() != prince)
        frogPrince->setActive(prince);
}

void Player::SetDiamond(int value, bool uiRefresh) {
    if (!m_data) {
        engine::log::error("Player.SetDiamond: no run record");
        return;
    }
    m_data->Diamond = SaturatingAdd(m_data->Diamond, value);
    if (uiRefresh) SendMoney(scene(), SaturatingAdd(User::Instance(scene()).Data().money, m_data->Diamond));
}

void Player::AddPrizeDiamonds(int value) {
    if (m_data && !m_resultOpened) return SetDiamond(value, true);
    User& user = User::Instance(scene());
    AddDiamonds(user.Data(), value, "the lottery prize");
    user.save();
    SendMoney(scene(), user.Data().money);
}

void Player::Clear() {
    stopPending();
    takeBackKissEffect();
    m_data.reset();
    m_steering.End();
}

void Player::stopPending() {
    for (const engine::MotionHandle& motion : m_pending)
        motion.kill();
    m_pending.clear();
    m_npcKissTimer.cancel();
    for (auto& [name, part] : m_allPart)
        part.flash.kill();
}

} // namespace game

// The runner's finish: the hand-over at the finish trigger, the walk to the character the multiplier
// picks, the two ending scenes, the payout and the result messages (also after a death).

#include "game/player/runner_ending.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/animator.h"
#include "game/assets/asset_path_util.h"
#include "game/assets/effect_param.h"
#include "game/assets/pool.h"
#include "game/audio/sound_extension.h"
#include "game/audio/vibrator.h"
#include "game/core/project.h"
#include "game/core/user.h"
#include "game/player/ani_define.h"
#include "game/player/camera_flow.h"
#include "game/player/player_messages.h"
#include "game/player/runner_appearance.h"
#include "game/player/runner_purse.h"

#include <algorithm>

namespace game {

// Takes the runner from the finish trigger to the result messages. MoveEnd fixes the multiplier
// and the target character, the two Update_MoveEnd methods walk there frame by frame, and
// GameOver_10 or GameOver_11 then plays a chain of tweens that ends in Result. Result banks a won
// run and calls OpenResultUI, which sends the messages after a delay. The run record's State and
// IsEnd steer this path, and m_data refers to the owner's pointer, so it follows a record that is
// replaced or dropped. Begin has to precede each run, because it reopens the way for one result.
RunnerEnding::RunnerEnding(const engine::Component& runner, const std::shared_ptr<UnitData>& data,
                           RunnerAppearance& look, RunnerPurse& purse)
    : m_runner(runner), m_data(data), m_look(look), m_purse(purse) {
    m_pending.reserve(16); // more than an ending's motions: an ending allocates nothing
}

engine::Object& RunnerEnding::object() const {
    return m_runner.object();
}

engine::Tweens* RunnerEnding::tweens() const {
    return m_runner.scene().service<engine::Tweens>();
}

// Motions left from an earlier run are not touched here; Stop is what ends them.
void RunnerEnding::Begin(const engine::Vec3& endPos) {
    m_endPos_1 = endPos;
    m_resultOpened = false;
}

void RunnerEnding::SetCamera(CameraFlow* camera) {
    m_cameraFlow = camera;
}

void RunnerEnding::setAni(const char* name, bool isCrossFade) {
    // Without a run record the level falls back to 1, which also decides how SetAni dresses the
    // runner.
    m_look.SetAni(name, isCrossFade, m_data ? m_data->Property : 1);
}

bool RunnerEnding::MoveEnd(const FinishCharacters& npcDic) {
    // MoveEnd changes the state itself, so touching the trigger a second time also ends here.
    if (!m_data || m_data->State != PlayerState::Move) return false; // dead, or already finishing
    m_data->Touch = false;
    // Read again at the end of the chain: Result banks and OpenResultUI reports a win only when
    // this is set.
    m_data->IsEnd = true;
    m_data->State = PlayerState::MoveEnd_1;
    SoundExtension::PlaySound(m_runner.scene(), kFinishWalkSound);

    int slots = static_cast<int>(m_look.Decorates().size());
    // Two garments at level 3 give 5. Four garments at level 7 give 11, the top ending. No
    // garments at level 0 would give 0 and are raised to 1, the first character's number.
    m_data->Multiple = static_cast<float>(std::clamp(slots + m_data->Property, 1, 11));
    int number = static_cast<int>(m_data->Multiple);
    auto it = npcDic.find(number);
    m_endNPCAni = it != npcDic.end() ? it->second.get() : nullptr;
    if (engine::Animator* npc = m_endNPCAni.get()) {
        m_endPos_2 = engine::Vec3(0, 0, npc->transform().position().z);
    } else {
        engine::log::errorf("Player.MoveEnd: the finish has no character ", number);
        // With both goals equal, the second walk is over as soon as it is checked, so the ending
        // and its result still follow.
        m_endPos_2 = m_endPos_1;
    }
    return true;
}

void RunnerEnding::walkTowards(const engine::Vec3& goal) {
    engine::Transform& t = object().transform();
    // The step is speed times frame time, and moveTowards stops at the goal instead of passing it,
    // which lets the callers test for arrival by comparing positions.
    t.setPosition(
        engine::moveTowards(t.position(), goal, PlayerDefine::Speed * m_runner.scene().time().deltaTime()));
}

void RunnerEnding::Update_MoveEnd_1() {
    walkTowards(m_endPos_1);
    if (engine::approximately(object().transform().position(), m_endPos_1))
        m_data->State = PlayerState::MoveEnd_2;
}

void RunnerEnding::Update_MoveEnd_2() {
    walkTowards(m_endPos_2);
    if (!engine::approximately(object().transform().position(), m_endPos_2)) return;
    // The state changes before the ending starts, so a caller that picks its update by state does
    // not start the ending again on the next frame.
    m_data->State = PlayerState::None;
    // The comparison is exact because Multiple was set from a whole number between 1 and 11.
    if (m_data->Multiple != 11)
        GameOver_10();
    else
        GameOver_11();
}

void RunnerEnding::GameOver_10() {
    engine::Tweens* tw = tweens();
    CameraFlow* flow = m_cameraFlow.get();
    // The follow is released first, otherwise it would pull against the camera moves started
    // below.
    if (flow) flow->SetFlowTarget(nullptr);
    VictoryEffect();
    SoundExtension::PlaySound(m_runner.scene(), kKissEndingSound);
    if (!tw) {
        engine::log::error("Player.GameOver_10: no tweens; the result follows at once");
        Result();
        return;
    }
    if (flow) {
        engine::Object& camera = flow->object();
        // The move is relative to where the camera stands along the track: from z 100 it goes to
        // 107.6, while x and y are fixed.
        float z = camera.transform().position().z;
        keep(tw->move(camera, engine::Vec3(-1, 2.6f, z + 7.6f), 1.5f)
                 .setEase(engine::Ease::OutCubic)
                 .setDelay(0.5f));
        keep(tw->rotateLocal(camera, engine::Vec3(27, 32, 0), 1.5f)
                 .setEase(engine::Ease::OutCubic)
                 .setDelay(0.5f));
    }
    // Turn to face the character (+x), step towards it, kiss.
    keep(tw->rotateLocal(object(), engine::Vec3(0, 90, 0), 0.2f).setDelay(0.5f).onComplete([this] {
        engine::Tweens* tw = tweens();
        if (!tw) return;
        // Counted from the start of the ending, the turn ends at 0.7 s and this step at 1.2 s. The
        // character's kiss follows at 1.7 s, and the messages at 2.2 s.
        keep(tw->moveX(object(), 0.75f, 0.5f).onComplete([this] {
            Kiss2Effect();
            // The level alone decides who kisses: level 7 with two garments has multiplier 9,
            // plays this ending and gets BeKiss, with "kiss_2" for the character.
            setAni(MaxState() ? AniDefine::BeKiss : AniDefine::Kiss, true);
            if (engine::Tweens* tw = tweens()) {
                // A timer is not a motion handle, so it is kept outside m_pending and Stop cancels
                // it separately.
                m_npcKissTimer = tw->after(
                    0.5f,
                    [this] {
                        if (engine::Animator* npc = m_endNPCAni.get())
                            npc->play(MaxState() ? "kiss_2" : "kiss_1");
                    },
                    &object());
            }
            Result();
        }));
    }));
}

void RunnerEnding::GameOver_11() {
    VictoryEffect();
    SoundExtension::PlaySound(m_runner.scene(), kTopEndingSound);
    setAni(AniDefine::Result_1, false);
    if (engine::Animator* npc = m_endNPCAni.get()) npc->play(AniDefine::Result_1);
    Move_step_1();
}

void RunnerEnding::Move_step_1() {
    engine::Tweens* tw = tweens();
    if (!tw) {
        engine::log::error("Player.Move_step_1: no tweens; the result follows at once");
        Result();
        return;
    }
    engine::Sequence step = tw->sequence(&object());
    // The follow keeps running during this first second and is released only when the walk begins.
    step.appendInterval(1.0f).appendCallback([this] {
        engine::Tweens* tw = tweens();
        engine::Animator* npc = m_endNPCAni.get();
        if (engine::Animator* own = m_look.animator()) own->setTrigger(AniParam::Result_2);
        if (npc) npc->setTrigger(AniParam::Result_2);
        if (CameraFlow* flow = m_cameraFlow.get()) {
            flow->SetFlowTarget(nullptr);
            keep(tw->move(flow->object(), engine::Vec3(0.25f, 3.02f, 174), 3).setEase(engine::Ease::Linear));
        }
        keep(tw->moveZ(object(), 180, 3).setEase(engine::Ease::Linear).setDelay(0.1f));
        // The next step hangs on the end of the character's move. Without a character it is called
        // directly, or the result would never come.
        if (npc)
            keep(tw->moveZ(npc->object(), 180, 3)
                     .setEase(engine::Ease::Linear)
                     .setDelay(0.1f)
                     .onComplete([this] { Move_step_2(); }));
        else
            Move_step_2();
    });
    keep(step);
}

void RunnerEnding::Move_step_2() {
    engine::Tweens* tw = tweens();
    if (!tw) {
        Result();
        return;
    }
    engine::Sequence step = tw->sequence(&object());
    // Counted from this call, the Result_3 triggers fire at 0.1 s and the kiss effect and Result
    // follow at 1.6 s.
    step.appendInterval(0.1f)
        .appendCallback([this] {
            if (engine::Animator* own = m_look.animator()) own->setTrigger("Result_3");
            if (engine::Animator* npc = m_endNPCAni.get()) npc->setTrigger("Result_3");
            // The kiss of the top ending, photographed when the feature is on.
            if (Project::Instance(m_runner.scene()).Features.TopEndingPhoto)
                SendSignal(m_runner.scene(), EventMsgID::TakePhoto);
        })
        .appendInterval(1.5f)
        .appendCallback([this] {
            Kiss2Effect();
            Result();
        });
    keep(step);
}

void RunnerEnding::Result() {
    if (!m_data) return;
    engine::log::tracef(kGameOverTrace, m_data->Multiple);
    // Banking comes before OpenResultUI, so the purse is settled by the time the messages read
    // Diamond and the user's money. A lost run skips it.
    if (m_data->IsEnd) m_purse.Bank();
    OpenResultUI();
}

void RunnerEnding::OpenResultUI() {
    if (!m_data || m_resultOpened) return; // one result per run
    // Set before the wait, not after it, so a second call within that second is turned away too.
    m_resultOpened = true;
    Extension::Shake(m_runner.scene(), Vibration::MEDIUM);
    auto publish = [this] {
        // Checked again because the record may be gone by the time the delay has passed.
        if (!m_data) return;
        if (m_data->IsEnd) {
            SoundExtension::PlaySound(m_runner.scene(), kWinSound);
            SendResult(m_runner.scene(), true, m_data->Diamond, 0);
            SendMoney(m_runner.scene(), User::Instance(m_runner.scene()).Data().money);
        } else {
            SendResult(m_runner.scene(), false, 0, 0);
        }
    };
    engine::Tweens* tw = tweens();
    if (!tw) {
        engine::log::error("Player.OpenResultUI: no tweens; the result is sent at once");
        publish();
        return;
    }
    engine::Sequence wait = tw->sequence(&object());
    wait.appendInterval(1.0f).appendCallback(publish);
    // Being kept, the wait can be ended by Stop, and then no result of this run is sent.
    keep(wait);
}

engine::Object* RunnerEnding::takeEffect(const char* name, const engine::Vec3& position) {
    engine::Object* effect = EffectParam::Take(m_runner.scene(), name);
    if (!effect) return nullptr;
    effect->transform().setPosition(position);
    // A pooled object may still carry the scale of its last use, so it is set each time.
    effect->transform().setLocalScale(engine::Vec3(1, 1, 1));
    return effect;
}

void RunnerEnding::VictoryEffect() {
    takeEffect(kVictoryEffect, engine::Vec3(0, 0, object().transform().position().z));
}

bool RunnerEnding::MaxState() const {
    return m_data && m_data->Property > 6;
}

void RunnerEnding::Kiss2Effect() {
    engine::Vec3 p = object().transform().position();
    engine::Object* effect = takeEffect(kKissEffect, engine::Vec3(p.x + 0.1f, 0, p.z));
    // When the pool has no effect to give, the handle is emptied and no longer points to an
    // earlier one.
    m_effect_kiss2 = effect ? effect->getComponent<EffectParam>() : nullptr;
}

void RunnerEnding::TakeBackKissEffect() {
    // Still out only while active: after its duration it parked itself, and parking it again
    // would take it from whoever has it now.
    if (EffectParam* effect = m_effect_kiss2.get(); effect && effect->object().activeSelf()) effect->Remove();
    m_effect_kiss2 = nullptr;
}

void RunnerEnding::ForgetParkedKissEffect() {
    // An active effect does not show who is using it. The handle therefore has to be dropped while
    // the effect is parked, before the pool hands it out again and TakeBackKissEffect would remove
    // it from its new user.
    if (EffectParam* effect = m_effect_kiss2.get(); effect && !effect->object().activeSelf())
        m_effect_kiss2 = nullptr;
}

void RunnerEnding::Stop() {
    for (const engine::MotionHandle& motion : m_pending)
        motion.kill();
    // Emptied after the kills, so the next run's handles do not pile up on finished ones. The kiss
    // effect and m_resultOpened are left as they are.
    m_pending.clear();
    m_npcKissTimer.cancel();
}

} // namespace game

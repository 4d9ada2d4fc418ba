// The follow camera's easing towards the runner and its swing to the side view.

#include "game/player/camera_flow.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/tweens.h"
#include "engine/render/camera.h"
#include "game/player/player_define.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Share of the remaining distance closed per second of game time (clamped to all of it).
constexpr float kFollowRate = 15.0f;
} // namespace

void CameraFlow::awake() {
    m_camera = object().getComponent<engine::Camera>();
}

engine::Camera* CameraFlow::Camera() const {
    return m_camera.get();
}

void CameraFlow::SetFlowTarget(engine::Object* target) {
    m_target = target;
    // The offset is measured once, here, so camera and target must both stand in their starting
    // places before this call. A null target leaves the old offset untouched.
    if (target) m_offset = transform().position() - target->transform().position();
}

void CameraFlow::SetFlowState(FlowState state) {
    m_flowState = state;
    if (state == FlowState::Rotate) OnRotate();
}

engine::Vec3 CameraFlow::Goal(const engine::Vec3& targetPos) const {
    if (m_flowState == FlowState::EndFlow) return targetPos + m_offset;
    // A target at x 2 with an offset x of 0 gives a goal x of 0.44 here, but 2 in EndFlow.
    return engine::Vec3(m_offset.x + targetPos.x * PlayerDefine::CAMERA_MAX_X, m_offset.y + targetPos.y,
                        m_offset.z + targetPos.z);
}

void CameraFlow::lateUpdate() {
    engine::Object* target = m_target.get();
    // During the swing the tweens own the position; following as well would pull against them.
    if (!target || m_flowState == FlowState::Rotate) return;
    float dt = scene().time().deltaTime();
    // A frame of 1/60 s closes a quarter of the distance; from 1/15 s on it closes all of it, as a
    // share above 1 would overshoot.
    float t = std::min(dt * kFollowRate, 1.0f);
    // Last frame's shake is taken off first, otherwise it would feed into the easing and add up.
    engine::Vec3 from = transform().position() - m_shakeOffset;
    engine::Vec3 followed = from + (Goal(target->transform().position()) - from) * t;
    m_shakeOffset = engine::Vec3(0, 0, 0);
    if (m_shakeLeft > 0) {
        m_shakeLeft = std::max(m_shakeLeft - dt, 0.0f);
        // Two incommensurate wobbles, not the game's random numbers: a shake must not change the run.
        float phase = (m_shakeSeconds - m_shakeLeft) * 60.0f;
        // Fades linearly: with 0.1 s left of a 0.4 s shake, a quarter of the amplitude remains.
        float size = m_shakeAmplitude * m_shakeLeft / m_shakeSeconds;
        m_shakeOffset = engine::Vec3(std::sin(phase * 1.7f), std::sin(phase * 2.3f + 1.0f) * 0.6f, 0) * size;
    }
    transform().setPosition(followed + m_shakeOffset);
}

void CameraFlow::Shake(float amplitude, float seconds) {
    // Also turns away NaN; lateUpdate divides by this duration, so it must stay above 0.
    if (!(seconds > 0)) return;
    m_shakeAmplitude = amplitude;
    m_shakeSeconds = m_shakeLeft = seconds;
}

void CameraFlow::OnRotate() {
    engine::Tweens* tweens = scene().service<engine::Tweens>();
    if (!tweens) {
        engine::log::error("CameraFlow.OnRotate: no tweens; the camera keeps its view");
        // Left in Rotate, lateUpdate would keep returning early and the camera would stop
        // following.
        m_flowState = FlowState::EndFlow;
        return;
    }
    float z = transform().position().z;
    // When the move ends the offset is measured again, so the goal at that moment equals the
    // camera's own position and following resumes without a jump.
    tweens->move(object(), engine::Vec3(9, 18, z + 18), 1).onComplete([this] {
        if (engine::Object* target = m_target.get())
            m_offset = transform().position() - target->transform().position();
        m_flowState = FlowState::EndFlow;
    });
    tweens->rotateLocal(object(), engine::Vec3(27, -25, 0), 1);
    if (engine::Camera* camera = m_camera.get()) {
        engine::Handle<engine::Camera> handle = camera;
        tweens->to<float>([handle] { return handle ? handle->fieldOfView() : 65.0f; },
                          [handle](float fov) {
                              if (handle) handle->setFieldOfView(fov);
                          },
                          65.0f, 1, &object());
    }
}

} // namespace game

// The drag that steers the runner, frame by frame.

#include "game/player/runner_steering.h"

#include "engine/platform/pointer.h"
#include "engine/render/camera.h"
#include "game/player/player_define.h"

namespace game {

void RunnerSteering::BeginAt(engine::Vec2 screen) {
    m_isMouseDown = true;
    m_startMousePos = engine::Vec3(screen, 0);
    m_xx = 0; // the offset at the press, so the next frame's move already steers
}

void RunnerSteering::Reset() {
    m_isMouseDown = false;
    m_xx = kNoSample;
}

float RunnerSteering::Step(const engine::Pointer* pointer, const engine::Camera* camera,
                           const engine::Vec3& runner, float dt) {
    if (!pointer) return 0;
    if (pointer->wentDown()) {
        m_isMouseDown = true;
        m_startMousePos = engine::Vec3(pointer->position(), 0);
        m_xx = kNoSample;
    }
    if (pointer->wentUp()) {
        // A release and a new press in one frame leave the new finger down: a new drag, no step.
        m_isMouseDown = pointer->wentDown() && pointer->held();
        return 0;
    }
    if (!pointer->held()) {
        m_isMouseDown = false; // the finger left while nobody watched (paused, or before the start)
        return 0;
    }
    if (!m_isMouseDown || !camera) return 0;
    float depth = camera->worldToScreenPoint(runner).z;
    float fingerX = camera->screenToWorldPoint(engine::Vec3(pointer->position(), depth)).x;
    m_startMousePos.z = depth;
    float startX = camera->screenToWorldPoint(m_startMousePos).x;
    float offset = (fingerX - startX) * PlayerDefine::SteerGain;
    // With time stopped the change waits for the next frame that has time.
    if (dt <= 0) return 0;
    float speed = m_xx != kNoSample ? (offset - m_xx) / dt : 0;
    m_xx = offset;
    return speed;
}

} // namespace game

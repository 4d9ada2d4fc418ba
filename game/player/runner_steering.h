#pragma once
// The runner's steering: turns the primary pointer's drag into a sideways speed. The drag's offset is
// PlayerDefine::SteerGain times the finger's sideways distance from where it pressed, measured in the
// world at the runner's depth; the runner moves by the change of that offset since the last frame, so a
// still finger and the first frame of a drag steer nothing.

#include "engine/core/math.h"

#include <limits>

namespace engine {
class Camera;
class Pointer;
} // namespace engine

namespace game {

class RunnerSteering {
public:
    // A drag from `screen` that steers from the next frame on (the press that starts the run).
    void BeginAt(engine::Vec2 screen);
    // No drag: steering begins again with the next press.
    void End() { m_isMouseDown = false; }
    // As after a new level: no drag, and no offset yet.
    void Reset();
    bool Dragging() const { return m_isMouseDown; }

    // This frame's sideways speed in units per second (0 without a drag, a camera or time): the pointer's
    // presses and releases of the frame first, then the change of the drag's offset over `dt`.
    float Step(const engine::Pointer* pointer, const engine::Camera* camera, const engine::Vec3& runner,
               float dt);

private:
    static constexpr float kNoSample = std::numeric_limits<float>::max();

    engine::Vec3 m_startMousePos{0, 0, 0}; // where the drag pressed: screen x, y; z the runner's depth
    bool m_isMouseDown = false;            // a drag is in progress
    float m_xx = kNoSample;                // the drag's offset at the last frame with time; none yet
};

} // namespace game

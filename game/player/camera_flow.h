#pragma once
// The follow camera on the main camera: keeps the runner in view, copying its height and distance
// exactly but only a share of its sideways movement, easing towards that goal after the frame's
// updates. The ending scenes detach it and move the camera themselves.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
class Object;
} // namespace engine

namespace game {

enum class FlowState : int {
    Flow = 0,    // follow, with the reduced sideways share
    Rotate = 1,  // swinging to a side view; the follow waits for the swing
    EndFlow = 2, // follow fully, after the swing
};

class CameraFlow : public engine::Component {
public:
    void awake() override;
    void lateUpdate() override;

    // The camera on the same object; none when the object has no camera.
    engine::Camera* Camera() const;
    // Follows `target` from the offset it has now; none stops following where the camera stands.
    void SetFlowTarget(engine::Object* target);
    // Rotate starts the swing at once.
    void SetFlowState(FlowState state);
    // The swing to the side view: position, local rotation and field of view over 1 s together.
    void OnRotate();

    FlowState State() const { return m_flowState; }
    engine::Object* Target() const { return m_target.get(); }
    const engine::Vec3& Offset() const { return m_offset; }
    // Where the camera heads this frame for a target at `targetPos`, by the current state.
    engine::Vec3 Goal(const engine::Vec3& targetPos) const;
    // A short shake of the following camera (a hit): up to `amplitude` units, dying away over `seconds`
    // of game time. It rides on top of the follow, which never sees it.
    void Shake(float amplitude, float seconds);
    const engine::Vec3& ShakeOffset() const { return m_shakeOffset; }

private:
    engine::Handle<engine::Object> m_target;
    engine::Vec3 m_offset{0, 0, 0};
    FlowState m_flowState = FlowState::Flow;
    engine::Handle<engine::Camera> m_camera;
    engine::Vec3 m_shakeOffset{0, 0, 0}; // added to the followed position this frame
    float m_shakeAmplitude = 0;
    float m_shakeSeconds = 0;
    float m_shakeLeft = 0;
};

} // namespace game

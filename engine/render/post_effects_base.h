#pragma once
// The base of a camera's image effects. While one is enabled on the object of an enabled camera, the
// renderer draws that camera into an off-screen picture with a depth texture, then runs the effect's
// full-screen shader from that picture into the camera's target or screen rectangle. Several effects on
// one camera run in component order, each on the picture the one before left; all see the scene's depth.
//
// Support is checked the first time the effect would draw on a back end (and again after it is
// re-enabled): a back end without post effects (the null one of headless runs) or a shader that does not
// build turns the effect off with an error line, and the camera draws as if it had none.

#include "engine/core/component.h"
#include "engine/render/render_backend.h"

#include <string>
#include <vector>

namespace engine {

class Camera;

class PostEffectsBase : public Component {
public:
    // Whether the effect draws on `backend`: false once it has turned itself off there.
    bool checkSupport(RenderBackend& backend);
    int program() const { return m_program; }

    // The shader's values for this frame, appended to `out` (uniforms by name; see PostEffectParam).
    virtual void parameters(const Camera& camera, std::vector<PostEffectParam>& out) const = 0;

    void onEnable() override { m_checkedOn = nullptr; }

protected:
    // Effects of one class share one program, built once per back end under this name.
    virtual const char* shaderName() const = 0;
    // The body of the fragment shader (GlesBackend::postEffectProgram says what precedes it).
    virtual std::string fragmentShader() const = 0;

private:
    void turnOff(const std::string& reason);

    const RenderBackend* m_checkedOn = nullptr;
    int m_program = 0;
};

} // namespace engine

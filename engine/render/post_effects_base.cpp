/*
 * Decides once per back end whether an effect can draw, remembering the back end in m_checkedOn
 * and the result in m_program. A failed check disables the component.
 */
#include "engine/render/post_effects_base.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

bool PostEffectsBase::checkSupport(RenderBackend& backend) {
    if (m_checkedOn == &backend) return m_program > 0;
    m_checkedOn = &backend;
    // Cleared before the checks, so a failure cannot leave program() returning another back end's
    // program.
    m_program = 0;
    if (!backend.supportsPostEffects()) {
        turnOff(std::string("the \"") + backend.name() + "\" back end draws no post effects");
        return false;
    }
    m_program = backend.postEffectProgram(shaderName(), fragmentShader());
    if (m_program <= 0) {
        turnOff("its shader does not build");
        return false;
    }
    return true;
}

void PostEffectsBase::turnOff(const std::string& reason) {
    log::errorf(shaderName(), " on \"", object().path(), "\" is turned off: ", reason);
    setEnabled(false);
    m_checkedOn = nullptr; // enabled again, it checks again
}

} // namespace engine

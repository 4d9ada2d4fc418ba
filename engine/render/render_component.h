#pragma once
// Common base of the components the renderer looks for (cameras, mesh renderers, lights, particle
// bursts), so one walk over the scene finds them all with a single cast per component.

#include "engine/core/component.h"

namespace engine {

class RenderComponent : public Component {
public:
    enum class Kind { Camera, MeshRenderer, Light, ParticleBurst };
    explicit RenderComponent(Kind kind) : m_kind(kind) {}
    Kind renderKind() const { return m_kind; }

private:
    Kind m_kind;
};

// Whether an object on `layer` is seen by a camera with this culling mask (layers 0..31).
inline bool layerInMask(int layer, unsigned mask) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

} // namespace engine

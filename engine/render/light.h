#pragma once
// A directional light: parallel rays along its object's +z, like the sun. The renderer uses the
// first active, enabled one it finds; without one, a default sun shines from the upper left front.

#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace engine {

class Light final : public RenderComponent {
public:
    Light() : RenderComponent(Kind::Light) {}

    Color color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    float intensity() const { return m_intensity; }
    void setIntensity(float intensity) { m_intensity = intensity < 0 ? 0 : intensity; }

private:
    Color m_color{1.0f, 0.96f, 0.88f, 1.0f};
    float m_intensity = 1.0f;
};

} // namespace engine

#pragma once
// Base of everything a canvas draws (images, raw images, texts): a colour, whether it takes the pointer,
// and the quads it adds to its canvas's draw list. The UI system calls `populate` once per frame with the
// element's rectangle and its placement on the screen.

#include "engine/core/component.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

// Appends quads given in an element's local canvas units, placing them on the screen.
class QuadWriter {
public:
    QuadWriter(UiDrawList& list, const Mat4& toScreen, Color color, float pixelScale)
        : m_list(list), m_toScreen(toScreen), m_color(color), m_pixelScale(pixelScale) {}
    // Corners and texture coordinates in the order bottom left, bottom right, top right, top left.
    void add(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Texture* texture);
    // An axis-aligned rectangle with the texture rectangle `uv` (u0, v0 top left; u1, v1 bottom right).
    void addRect(const Rect& r, Vec4 uv, const Texture* texture);
    Color color() const { return m_color; }
    // Screen pixels per local unit, for texts that rasterise at the size they appear.
    float pixelScale() const { return m_pixelScale; }

private:
    UiDrawList& m_list;
    Mat4 m_toScreen;
    Color m_color;
    float m_pixelScale;
};

class Graphic : public Component {
public:
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    // Alpha alone, as fades animate it.
    void setAlpha(float a) { m_color.a = a; }
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool on);
    // A multiplier on top of the colour that controls own (a button's press tint), white when unused.
    Color tint() const { return m_tint; }
    void setTint(Color c) { m_tint = c; }

    RectTransform* rectTransform() const;
    // Adds this graphic's quads for rectangle `rect`; the writer's colour already includes tint and fades.
    virtual void populate(QuadWriter& out, const Rect& rect) = 0;

private:
    Color m_color{1, 1, 1, 1};
    Color m_tint{1, 1, 1, 1};
    bool m_raycastTarget = true;
};

Color multiply(Color a, Color b);

} // namespace engine

/*
 * Converts quads from an element's local units to screen positions and appends them to the draw
 * list, in call order and with the writer's one colour, and holds the small shared parts of
 * Graphic.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void QuadWriter::add(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Texture* texture) {
    UiQuad& q = m_list.quads.emplace_back();
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = applyToPoint(m_toScreen, corners[i]);
        q.uvs[i] = uvs[i];
    }
    q.color = m_color;
    q.texture = texture;
}

void QuadWriter::addRect(const Rect& r, Vec4 uv, const Texture* texture) {
    const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    // Local y points up but v runs down, so the bottom corners take uv.w: (0, 0, 1, 1) gives the
    // bottom left (0, 1).
    const Vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    add(corners, uvs, texture);
}

void Graphic::setRaycastTarget(bool on) {
    if (on != m_raycastTarget) markObjectChanged(); // the UI system gathers its pointer targets again
    m_raycastTarget = on;
}

RectTransform* Graphic::rectTransform() const {
    return object().getComponent<RectTransform>();
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace engine

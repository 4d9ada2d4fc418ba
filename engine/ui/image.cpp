#include "engine/ui/image.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.283185307179586f;

// Texture coordinate of a point of `rect`, for an image whose corners show `uv`.
Vec2 uvAt(const Rect& rect, Vec4 uv, Vec2 p) {
    float fx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    float fy = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy};
}

// Where a ray from the rectangle's centre at angle `theta` leaves the rectangle.
Vec2 boundaryPoint(const Rect& rect, float theta) {
    Vec2 c = rect.center();
    float dx = std::cos(theta), dy = std::sin(theta);
    float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : INFINITY;
    float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : INFINITY;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

} // namespace

void Image::setNativeSize() {
    if (!m_sprite) return;
    if (RectTransform* rt = rectTransform()) rt->setSize(m_sprite->size());
}

void Image::populate(QuadWriter& out, const Rect& rect) {
    const Texture* texture = m_sprite ? m_sprite->texture.get() : nullptr;
    Vec4 uv = m_sprite ? m_sprite->uv() : Vec4(0, 0, 1, 1);
    if (m_type == Type::Simple || m_fillAmount >= 1.0f) {
        out.addRect(rect, uv, texture);
        return;
    }
    if (m_fillAmount <= 0.0f) return;
    switch (m_fillMethod) {
    case FillMethod::Horizontal: {
        Rect part = rect;
        part.width = rect.width * m_fillAmount;
        if (m_fillOrigin == Right) part.x = rect.x + rect.width - part.width;
        Vec2 a = uvAt(rect, uv, part.min()), b = uvAt(rect, uv, part.max());
        out.addRect(part, {a.x, b.y, b.x, a.y}, texture);
        break;
    }
    case FillMethod::Vertical: {
        Rect part = rect;
        part.height = rect.height * m_fillAmount;
        if (m_fillOrigin == Top) part.y = rect.y + rect.height - part.height;
        Vec2 a = uvAt(rect, uv, part.min()), b = uvAt(rect, uv, part.max());
        out.addRect(part, {a.x, b.y, b.x, a.y}, texture);
        break;
    }
    case FillMethod::Radial360:
        populateRadial(out, rect, uv, texture);
        break;
    }
}

// The filled sector is cut at the rectangle's corners into triangles from the centre, each bounded by one
// edge, so every piece is exact; each triangle goes out as a quad whose last two corners coincide.
void Image::populateRadial(QuadWriter& out, const Rect& rect, Vec4 uv, const Texture* texture) const {
    static constexpr float kOriginAngle[4] = {-kTwoPi / 4, 0, kTwoPi / 4,
                                              kTwoPi / 2}; // bottom, right, top, left
    float start = kOriginAngle[std::clamp(m_fillOrigin, 0, 3)];
    float sign = m_fillClockwise ? -1.0f : 1.0f;
    float sweep = m_fillAmount * kTwoPi;

    float corner = std::atan2(rect.height, rect.width);
    const float corners[4] = {corner, kTwoPi / 2 - corner, kTwoPi / 2 + corner, kTwoPi - corner};
    float cuts[6];
    int n = 0;
    cuts[n++] = 0;
    for (float c : corners) {
        float t = std::fmod((c - start) * sign, kTwoPi);
        if (t < 0) t += kTwoPi;
        if (t > 1e-6f && t < sweep - 1e-6f) cuts[n++] = t;
    }
    for (int i = 2; i < n; ++i) // at most four cuts: an insertion sort
        for (int k = i; k > 1 && cuts[k - 1] > cuts[k]; --k)
            std::swap(cuts[k - 1], cuts[k]);
    cuts[n++] = sweep;

    Vec2 centre = rect.center();
    for (int i = 0; i + 1 < n; ++i) {
        Vec2 a = boundaryPoint(rect, start + sign * cuts[i]);
        Vec2 b = boundaryPoint(rect, start + sign * cuts[i + 1]);
        // Counter-clockwise winding whichever way the fill turns.
        if (!m_fillClockwise) std::swap(a, b);
        const Vec2 pts[4] = {centre, b, a, a};
        const Vec2 uvs[4] = {uvAt(rect, uv, pts[0]), uvAt(rect, uv, pts[1]), uvAt(rect, uv, pts[2]),
                             uvAt(rect, uv, pts[3])};
        out.add(pts, uvs, texture);
    }
}

void RawImage::populate(QuadWriter& out, const Rect& rect) {
    const Rect& u = m_uvRect;
    out.addRect(rect, {u.x, u.y, u.x + u.width, u.y + u.height}, m_texture.get());
}

} // namespace engine

#pragma once
// Images: a sprite (or flat colour) stretched over the element's rectangle, optionally filled only in part
// (a progress bar, a radial timer). RawImage shows any texture with a chosen texture rectangle.

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins per method (the int stored in fillOrigin).
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    const SpritePtr& sprite() const { return m_sprite; }
    void setSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }
    Type type() const { return m_type; }
    void setType(Type t) { m_type = t; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod m) { m_fillMethod = m; }
    int fillOrigin() const { return m_fillOrigin; }
    void setFillOrigin(int origin) { m_fillOrigin = origin; }
    // 0 shows nothing, 1 all; values outside are clamped.
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount) { m_fillAmount = clamp01(amount); }
    // Radial fills turn clockwise (the default) or counter-clockwise from their origin.
    bool fillClockwise() const { return m_fillClockwise; }
    void setFillClockwise(bool on) { m_fillClockwise = on; }

    // Resizes the element to the sprite's size in pixels; no sprite, no change.
    void setNativeSize();

    void populate(QuadWriter& out, const Rect& rect) override;

private:
    void populateRadial(QuadWriter& out, const Rect& rect, Vec4 uv, const Texture* texture) const;

    SpritePtr m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }
    // Part of the texture shown, in texture coordinates from its top left ((0, 0, 1, 1) = all of it).
    Rect uvRect() const { return m_uvRect; }
    void setUvRect(Rect r) { m_uvRect = r; }

    void populate(QuadWriter& out, const Rect& rect) override;

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

} // namespace engine

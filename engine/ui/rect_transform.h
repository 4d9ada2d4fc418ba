#pragma once
// Layout of a UI element inside its parent's rectangle: anchors (fractions of the parent), a pivot
// (fraction of its own rectangle), the pivot's offset from the anchors and the size beyond the anchors.
// The object's Transform stays the hierarchy: layout writes the local x and y that the anchors imply, and a
// change made to the local position directly (a tween of local X) is kept as a change of anchored position.

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform final : public Component {
public:
    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 pivot() const { return m_pivot; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    // Size in canvas units whatever the anchors (sets the size delta that gives it).
    void setSize(Vec2 size);
    // Anchors at the parent's corners, no offset: the element covers its parent.
    void stretchToParent();

    // Own rectangle in local canvas units, the pivot at the origin.
    Rect rect() const;
    // The same, given the parent's rectangle (layout passes hand it down instead of recomputing it).
    Rect rectIn(const Rect& parentRect) const;
    // Local x, y of the pivot in the parent's space.
    Vec2 localPositionIn(const Rect& parentRect) const;
    // Writes the local position the anchors imply (the UI system does this for what changed).
    void applyLayout();
    // The same for an element known not to be a root canvas, given its parent's rectangle.
    void applyLayoutIn(const Rect& parentRect);

    // Corners of the rectangle in screen pixels: bottom left, bottom right, top right, top left.
    void screenCorners(Vec2 out[4]) const;
    Vec2 localToScreen(Vec2 local) const;
    // Screen pixel to a point in this rectangle's local space; false when the placement is degenerate.
    bool screenToLocal(Vec2 screen, Vec2& local) const;

private:
    // Before a change of this element's own layout: marks its subtree for the next layout pass when its
    // rectangle changes.
    void noteRectangleChange(bool rectangleChanges);
    Rect parentRectOf() const;
    void syncFromTransform() const;

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    mutable Vec2 m_anchoredPosition{0, 0};
    Vec2 m_sizeDelta{100, 100};
    // The local x, y last written, to notice direct changes of the Transform.
    mutable Vec2 m_written{0, 0};
    mutable bool m_hasWritten = false;
};

// The rectangle children of `object` lay out in: a root canvas's screen rectangle, a RectTransform's own
// rectangle, or (for an object with neither) its parent's.
Rect uiRectOf(const Object* object);

// Canvas units to screen pixels for `object`'s local space: up to the root canvas, which maps to the screen
// (the product the UI system's walk forms on its way down, in the same order).
Mat4 uiToScreen(const Object& object);

// The 2D part of a placement matrix applied to a point (UI layout ignores depth).
Vec2 applyToPoint(const Mat4& m, Vec2 p);
// Inverse of the above; false when the matrix flattens the plane (a zero scale).
bool inverseApplyToPoint(const Mat4& m, Vec2 p, Vec2& out);

} // namespace engine

#pragma once
// Screen-space canvases. A root canvas (no canvas above it) covers the screen: its rectangle is the screen
// in canvas units, its children lay out in it, and its draw list goes over the 3D picture. A canvas below
// another one draws with its parent unless it overrides sorting, in which case it forms its own draw list
// ordered by its sorting order (higher draws later and takes the pointer first).
// CanvasScaler (on a root canvas) picks the canvas units; CanvasGroup fades and unblocks a subtree.

#include "engine/core/component.h"
#include "engine/ui/rect.h"

#include <cstdint>

namespace engine {

class CanvasScaler;

class Canvas final : public Component {
public:
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order);
    bool overrideSorting() const { return m_overrideSorting; }
    void setOverrideSorting(bool on);

    // No enabled canvas on any ancestor.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The sorting order this canvas draws with: its own when it is a root or overrides, else its parent's.
    int effectiveSortingOrder() const;

    // Screen pixels per canvas unit (from the CanvasScaler of the root canvas; 1 without one).
    float scaleFactor() const;
    // The screen this canvas was last laid out for (the UI system's, or 540 x 960 before any).
    Vec2 screenSize() const;
    // Root canvas: the screen in canvas units, centred on the pivot. Nested: its RectTransform's rectangle.
    Rect rect() const;
    // Canvas units to screen pixels for a root canvas (centre of the screen, scaled).
    Mat4 toScreenMatrix() const;
    // A screen pixel as a point of the root canvas's rectangle (local units, origin at the centre).
    Vec2 screenToCanvas(Vec2 screen) const;

    // Root canvas: places its Transform over the screen (the UI system calls it each frame).
    void applyScreen(Vec2 screenSize);

    void onEnable() override;
    void onDisable() override;

private:
    // The root canvas and its enabled scaler, found again only when the hierarchy changed (a parent,
    // a canvas or scaler added, enabled, removed or set: each ticks the scene's hierarchy clock); the
    // UI asks every frame, and each answer was a walk up the parents. The scale is kept while the
    // root's screen stays the same.
    struct RootLook {
        std::uint64_t at = ~std::uint64_t(0);
        Canvas* root = nullptr;
        const CanvasScaler* scaler = nullptr;
        Vec2 scaledFor{-1, -1};
        float scale = 1.0f;
    };
    const RootLook& look() const;

    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    Vec2 m_screenSize{540, 960};
    mutable RootLook m_look;
};

// Picks how many screen pixels a canvas unit is: the reference resolution's width and height are matched by a
// blend (0 = width, 1 = height) taken in log space, so the canvas is 1334 units tall at match 1 on any
// screen.
class CanvasScaler final : public Component {
public:
    Vec2 referenceResolution() const { return m_reference; }
    void setReferenceResolution(Vec2 r);
    float matchWidthOrHeight() const { return m_match; }
    void setMatchWidthOrHeight(float m);
    float scaleFactorFor(Vec2 screenSize) const;

private:
    Vec2 m_reference{750, 1334};
    float m_match = 1.0f;
};

// Multiplies the alpha of everything below it and can let the pointer through the subtree.
class CanvasGroup final : public Component {
public:
    float alpha() const { return m_alpha; }
    void setAlpha(float a) { m_alpha = clamp01(a); }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void setBlocksRaycasts(bool on);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on) { m_interactable = on; }

private:
    float m_alpha = 1.0f;
    bool m_blocksRaycasts = true;
    bool m_interactable = true;
};

// Whether every enabled CanvasGroup from `object` up lets controls respond.
bool groupsAllowInteraction(const Object& object);

} // namespace engine

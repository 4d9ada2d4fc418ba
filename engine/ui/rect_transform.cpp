/*
 * Places UI elements from anchors, pivot, size delta and anchored position, and maps points
 * between an element's space and the screen. Rectangles come down from the nearest ancestor that
 * has one, while matrices are multiplied up to the enabled root canvas. The setters fold direct
 * Transform moves into the anchored position, note whether the rectangle changes, store the value
 * and then write the new local position. The last position written is remembered, and its
 * difference from the Transform's current one is what reveals a direct move.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return a + (b - a) * t;
}

const Canvas* rootCanvasOn(const Object& object) {
    const Canvas* c = object.getComponent<Canvas>();
    return c && c->enabled() && c->isRootCanvas() ? c : nullptr;
}

} // namespace

// The recursion stops at the root canvas, whose own local matrix is replaced by its screen matrix.
// With no such canvas above, the result is the plain product of local matrices up to the topmost
// object.
Mat4 uiToScreen(const Object& object) {
    if (const Canvas* c = rootCanvasOn(object)) return c->toScreenMatrix();
    Mat4 local = object.transform().localMatrix();
    return object.parent() ? uiToScreen(*object.parent()) * local : local;
}

// A canvas that is disabled or not a root falls through to the RectTransform test. `rect()` asks
// for its own parent's rectangle in turn, so the cost grows with depth; layout passes use `rectIn`
// to avoid that.
Rect uiRectOf(const Object* object) {
    if (!object) return {};
    if (const Canvas* c = rootCanvasOn(*object)) return c->rect();
    if (const RectTransform* rt = object->getComponent<RectTransform>()) return rt->rect();
    return uiRectOf(object->parent());
}

Vec2 applyToPoint(const Mat4& m, Vec2 p) {
    return Vec2(m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]);
}

// Undoes the translation, then solves the 2x2 part by its determinant. With scale 2 and
// translation (10, 20), the point (30, 40) gives q = (20, 20), det = 4 and out = (10, 10). `out`
// is left untouched on failure.
bool inverseApplyToPoint(const Mat4& m, Vec2 p, Vec2& out) {
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    Vec2 q(p.x - m[3][0], p.y - m[3][1]);
    out = Vec2((d * q.x - b * q.y) / det, (a * q.y - c * q.x) / det);
    return true;
}

Vec2 RectTransform::anchoredPosition() const {
    syncFromTransform();
    return m_anchoredPosition;
}

void RectTransform::setAnchorMin(Vec2 v) {
    syncFromTransform();
    // Has to run before the assignment, because it compares the old value with the new one.
    noteRectangleChange(m_anchorMin != v);
    m_anchorMin = v;
    applyLayout();
}

void RectTransform::setAnchorMax(Vec2 v) {
    syncFromTransform();
    noteRectangleChange(m_anchorMax != v);
    m_anchorMax = v;
    applyLayout();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    syncFromTransform();
    noteRectangleChange(m_anchorMin != min || m_anchorMax != max);
    m_anchorMin = min;
    m_anchorMax = max;
    applyLayout();
}

void RectTransform::setPivot(Vec2 v) {
    syncFromTransform();
    noteRectangleChange(m_pivot != v);
    m_pivot = v;
    applyLayout();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
    // Moves this element only: its rectangle, which its children lay out in, stays the same.
    syncFromTransform();
    // The sync above has already absorbed any direct move. Without it, a pending move of 5 would
    // be added by the sync in `applyLayoutIn`, turning a requested x of 20 into 25.
    m_anchoredPosition = v;
    applyLayout();
}

void RectTransform::setSizeDelta(Vec2 v) {
    syncFromTransform();
    noteRectangleChange(m_sizeDelta != v);
    m_sizeDelta = v;
    applyLayout();
}

// For a parent 800 wide and anchors 0 to 1, a size of 300 stores a delta of -500. The size holds
// for the parent's present rectangle; with spread anchors it changes when the parent is resized.
void RectTransform::setSize(Vec2 size) {
    Rect parent = parentRectOf();
    setSizeDelta(size - parent.size() * (m_anchorMax - m_anchorMin));
}

void RectTransform::stretchToParent() {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {0, 0};
    m_anchoredPosition = {0, 0};
    // Makes the next sync return early, so a direct move still pending is dropped instead of being
    // added to the zeroed offset.
    m_hasWritten = false;
    noteRectangleChange(true);
    applyLayout();
}

Rect RectTransform::rect() const {
    if (const Canvas* c = rootCanvasOn(object())) return c->rect();
    return rectIn(parentRectOf());
}

// A 200 x 100 element with pivot (0.5, 0) gives {-100, 0, 200, 100}. Nothing clamps the size, so a
// delta more negative than the anchored span yields a negative one.
Rect RectTransform::rectIn(const Rect& parentRect) const {
    Vec2 size = parentRect.size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::localPositionIn(const Rect& parentRect) const {
    // The pivot sits at the anchored position from the point the pivot picks between the two anchors.
    Vec2 reference = parentRect.min() + parentRect.size() * lerp2(m_anchorMin, m_anchorMax, m_pivot);
    return reference + m_anchoredPosition;
}

void RectTransform::noteRectangleChange(bool rectangleChanges) {
    // What lays out in this rectangle follows it at the next layout pass.
    if (rectangleChanges) object().markChanged();
}

void RectTransform::applyLayout() {
    if (rootCanvasOn(object())) return; // the canvas places itself over the screen
    applyLayoutIn(parentRectOf());
}

void RectTransform::applyLayoutIn(const Rect& parentRect) {
    syncFromTransform();
    Vec2 p = localPositionIn(parentRect);
    Vec3 local = transform().localPosition();
    // The Transform is written only on a real difference, and its z is kept.
    if (local.x != p.x || local.y != p.y) transform().setLocalPosition(Vec3(p, local.z));
    m_written = p;
    m_hasWritten = true;
}

// If layout last wrote x = 10 and a tween has since set 25, the anchored x grows by 15. Updating
// `m_written` along with it keeps the same move from being counted twice. It does nothing before
// the first layout, when there is no written position to compare with.
void RectTransform::syncFromTransform() const {
    if (!m_hasWritten) return;
    Vec3 local = transform().localPosition();
    Vec2 now(local.x, local.y);
    if (now != m_written) {
        m_anchoredPosition += now - m_written;
        m_written = now;
    }
}

Rect RectTransform::parentRectOf() const {
    return uiRectOf(object().parent());
}

void RectTransform::screenCorners(Vec2 out[4]) const {
    Mat4 m = uiToScreen(object());
    Rect r = rect();
    out[0] = applyToPoint(m, r.min());
    out[1] = applyToPoint(m, {r.x + r.width, r.y});
    out[2] = applyToPoint(m, r.max());
    out[3] = applyToPoint(m, {r.x, r.y + r.height});
}

Vec2 RectTransform::localToScreen(Vec2 local) const {
    return applyToPoint(uiToScreen(object()), local);
}

bool RectTransform::screenToLocal(Vec2 screen, Vec2& local) const {
    return inverseApplyToPoint(uiToScreen(object()), screen, local);
}

} // namespace engine

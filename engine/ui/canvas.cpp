/*
 * Finds each canvas's root and scale, and derives from them its rectangle, its mapping to screen
 * pixels and the root's transform. look() caches the root and its scaler for as long as the
 * scene's hierarchy clock stands still, and scaleFactor() keeps the scale for one screen size in
 * the same entry. applyScreen brings the size in, and the root's size is the one that sets the
 * scale for the canvases below it.
 */
#include "engine/ui/canvas.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

Canvas* enabledCanvasOn(const Object& object) {
    Canvas* c = object.getComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

} // namespace

const Canvas::RootLook& Canvas::look() const {
    const std::uint64_t now = scene().hierarchyClock();
    if (m_look.at == now) return m_look;
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on to the top and overwrites root each time, so the highest enabled canvas
    // wins; with none above, the canvas is its own root.
    for (const Object* o = object().parent(); o; o = o->parent())
        if (Canvas* c = enabledCanvasOn(*o)) root = c;
    const CanvasScaler* scaler = root->object().getComponent<CanvasScaler>();
    // applyScreen stores only positive sizes, so {-1, -1} matches none of them and makes
    // scaleFactor compute the scale anew.
    m_look = {now, root, scaler && scaler->enabled() ? scaler : nullptr, {-1, -1}, 1.0f};
    return m_look;
}

bool Canvas::isRootCanvas() const {
    return look().root == this;
}

Canvas* Canvas::rootCanvas() {
    return look().root;
}

int Canvas::effectiveSortingOrder() const {
    if (m_overrideSorting) return m_sortingOrder;
    // Without an override the nearest enabled canvas above decides, by the same rule: under a root
    // of order 5, a nested canvas set to 9 still sorts at 5.
    for (const Object* o = object().parent(); o; o = o->parent())
        if (Canvas* c = enabledCanvasOn(*o)) return c->effectiveSortingOrder();
    return m_sortingOrder;
}

float Canvas::scaleFactor() const {
    const RootLook& l = look();
    const Vec2 screen = l.root->m_screenSize;
    if (screen != l.scaledFor) {
        m_look.scaledFor = screen;
        m_look.scale = l.scaler ? l.scaler->scaleFactorFor(screen) : 1.0f;
    }
    return m_look.scale;
}

Vec2 Canvas::screenSize() const {
    return look().root->m_screenSize;
}

Rect Canvas::rect() const {
    if (!isRootCanvas()) {
        const RectTransform* rt = object().getComponent<RectTransform>();
        return rt ? rt->rect() : uiRectOf(object().parent());
    }
    // Canvas units, centred on the origin: a 1920 x 1080 screen at scale 2 gives {-480, -270, 960,
    // 540}.
    Vec2 size = m_screenSize / scaleFactor();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Mat4 Canvas::toScreenMatrix() const {
    float s = scaleFactor();
    // glm applies the later call to a point first, so points are scaled and then moved to the
    // screen's centre; screenToCanvas undoes the two in reverse.
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(m_screenSize * 0.5f, 0.0f));
    return glm::scale(m, Vec3(s, s, 1.0f));
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    return (screen - m_screenSize * 0.5f) / scaleFactor();
}

void Canvas::applyScreen(Vec2 screenSize) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return;
    // Stored before scaleFactor() is called, which reads it from the root.
    m_screenSize = screenSize;
    if (!isRootCanvas()) return;
    float s = scaleFactor();
    transform().setLocalPosition(Vec3(screenSize * 0.5f, 0.0f));
    transform().setLocalRotation(identityQuat());
    transform().setLocalScale(Vec3(s, s, 1.0f));
}

// These change which draw list and which pointer targets the subtree makes: the UI system looks again.
void Canvas::setSortingOrder(int order) {
    if (order != m_sortingOrder) markObjectChanged();
    m_sortingOrder = order;
}

void Canvas::setOverrideSorting(bool on) {
    if (on != m_overrideSorting) markObjectChanged();
    m_overrideSorting = on;
}

void Canvas::onEnable() {
    if (UiSystem* ui = scene().service<UiSystem>()) {
        ui->addCanvas(*this);
        applyScreen(ui->screenSize());
    }
}

void Canvas::onDisable() {
    if (UiSystem* ui = scene().service<UiSystem>()) ui->removeCanvas(*this);
}

// A new scale is a new canvas rectangle for everything below.
void CanvasScaler::setReferenceResolution(Vec2 r) {
    if (r != m_reference) markObjectChanged();
    m_reference = r;
}

void CanvasScaler::setMatchWidthOrHeight(float m) {
    // Clamped before comparing, so asking for 3 when the value is already 1 marks nothing.
    m = clamp01(m);
    if (m != m_match) markObjectChanged();
    m_match = m;
}

void CanvasGroup::setBlocksRaycasts(bool on) {
    if (on != m_blocksRaycasts) markObjectChanged(); // the pointer targets below change
    m_blocksRaycasts = on;
}

float CanvasScaler::scaleFactorFor(Vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0 || m_reference.x <= 0 || m_reference.y <= 0) return 1.0f;
    float logWidth = std::log2(screen.x / m_reference.x);
    float logHeight = std::log2(screen.y / m_reference.y);
    // Blending logarithms balances opposite ratios: width 2x and height 0.5x at match 0.5 give 2^0
    // = 1, where a plain average gives 1.25. Match 0 follows the width, 1 the height.
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

bool groupsAllowInteraction(const Object& object) {
    // Starts at the object itself, and one enabled group that forbids interaction is enough,
    // whatever the groups below it allow.
    for (const Object* o = &object; o; o = o->parent())
        if (const CanvasGroup* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable())
            return false;
    return true;
}

} // namespace engine

// Projecting scene points onto the canvas.

#include "game/ui/canvas_projection.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace game {

namespace {

// The screen-to-parent-space mapping of `parent`: a UI element, or a root canvas.
bool parentSpace(const engine::Object& parent, engine::Vec2 screen, engine::Vec2& local, float& pixels) {
    if (const auto* rt = parent.getComponent<engine::RectTransform>()) {
        // Measures one unit along x after the full mapping, so scaling on the way counts: if (0,0)
        // lands on pixel (100,50) and (1,0) on (102,50), the result is 2.
        pixels = glm::length(rt->localToScreen({1, 0}) - rt->localToScreen({0, 0}));
        return rt->screenToLocal(screen, local);
    }
    const auto* canvas = parent.getComponent<engine::Canvas>();
    if (!canvas || !canvas->enabled() || !canvas->isRootCanvas()) return false;
    pixels = canvas->scaleFactor();
    local = canvas->screenToCanvas(screen);
    return true;
}

} // namespace

bool projectToCanvas(const engine::Object& element, const engine::Vec3& world, CanvasPoint& out) {
    engine::Camera* camera = engine::Camera::main(element.scene());
    const engine::Object* parent = element.parent();
    if (!camera || !parent) return false;
    engine::Vec3 screen = camera->worldToScreenPoint(world);
    out.depth = screen.z;
    out.inFront = screen.z > 0;
    // A working copy: the mapping may write to it for a point behind the camera, and out.local
    // must keep its old value then.
    engine::Vec2 local = out.local;
    if (!parentSpace(*parent, {screen.x, screen.y}, local, out.parentPixels)) return false;
    // Still a success, so callers must test inFront; worldPixels is not updated on this path
    // either.
    if (!out.inFront) return true;
    out.local = local;
    float halfTan = std::tan(glm::radians(camera->fieldOfView()) * 0.5f);
    // Half the view height in pixels over half its height in world units at that depth. With a 60
    // degree field of view, 1080 pixels and depth 10, that is 540 / 5.77, about 94 pixels per
    // unit.
    out.worldPixels = halfTan > 0 ? camera->pixelRect().height * 0.5f / (screen.z * halfTan) : 0;
    return true;
}

} // namespace game

// Projecting scene points onto the canvas.

#include "game/ui/canvas_projection.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

#include <cmath>

namespace game {

namespace {

engine::Canvas* canvasAbove(const engine::Object& object) {
    for (const engine::Object* o = &object; o; o = o->parent())
        if (auto* c = o->getComponent<engine::Canvas>(); c && c->enabled()) return c->rootCanvas();
    return nullptr;
}

} // namespace

bool projectToCanvas(const engine::Object& onCanvas, const engine::Vec3& world, CanvasPoint& out) {
    engine::Camera* camera = engine::Camera::main(onCanvas.scene());
    engine::Canvas* root = canvasAbove(onCanvas);
    if (!camera || !root) return false;
    engine::Vec3 screen = camera->worldToScreenPoint(world);
    out.depth = screen.z;
    out.inFront = screen.z > 0;
    if (!out.inFront) return true;
    engine::Vec2 local = root->screenToCanvas({screen.x, screen.y});
    out.position = root->transform().transformPoint({local.x, local.y, 0});
    float halfTan = std::tan(glm::radians(camera->fieldOfView()) * 0.5f);
    out.pixelsPerUnit = halfTan > 0 ? camera->pixelRect().height * 0.5f / (screen.z * halfTan) : 0;
    return true;
}

} // namespace game

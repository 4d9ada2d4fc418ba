#pragma once
// Where a point of the 3D scene shows on a screen-space canvas: projected by the main camera to a screen
// pixel, then expressed in the space a UI element is placed in (its parent's), through the same mapping the
// canvas draws with.

#include "engine/core/math.h"

namespace engine {
class Object;
} // namespace engine

namespace game {

struct CanvasPoint {
    engine::Vec2 local{0, 0}; // in the parent space of the element (its local position there)
    float depth = 0;          // distance in front of the camera
    float worldPixels = 0;    // screen pixels one world unit spans at that depth
    float parentPixels = 0;   // screen pixels one unit of the parent space spans
    bool inFront = false;     // false: behind the camera (`local` is then left as it was)
};

// False when the scene has no main camera or `element` has no parent on a canvas.
bool projectToCanvas(const engine::Object& element, const engine::Vec3& world, CanvasPoint& out);

} // namespace game

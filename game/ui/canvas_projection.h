#pragma once
// Where a point of the 3D scene shows on a screen-space canvas: projected by the main camera to a screen
// pixel, then placed on the plane of the root canvas above `onCanvas` (the space UI positions live in).

#include "engine/core/math.h"

namespace engine {
class Object;
} // namespace engine

namespace game {

struct CanvasPoint {
    engine::Vec3 position{0, 0, 0}; // world position on the root canvas's plane
    float depth = 0;                // distance in front of the camera
    float pixelsPerUnit = 0;        // screen pixels one world unit spans at that depth
    bool inFront = false;           // false: behind the camera (the position is then meaningless)
};

// False when the scene has no main camera or `onCanvas` is under no canvas.
bool projectToCanvas(const engine::Object& onCanvas, const engine::Vec3& world, CanvasPoint& out);

} // namespace game

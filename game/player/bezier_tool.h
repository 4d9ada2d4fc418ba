#pragma once
// The point of a quadratic Bezier curve, for paths that bend through one control point.

#include "engine/core/math.h"

namespace game {

struct BezierTool {
    // (1 - t)^2 start + 2t(1 - t) center + t^2 end: `start` at t = 0, `end` at t = 1, pulled towards
    // `center` between them. A t outside 0 .. 1 extends the same parabola.
    static engine::Vec3 GetBezierPoint(float t, const engine::Vec3& start, const engine::Vec3& center,
                                       const engine::Vec3& end) {
        const float u = 1.0f - t;
        return u * u * start + 2.0f * t * u * center + t * t * end;
    }
};

} // namespace game

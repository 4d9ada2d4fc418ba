/*
 * Computes the centred fit, then maps points back through that same rounded rectangle.
 */
#include "engine/platform/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox fitLetterbox(Vec2 logicalSize, Vec2 outerSize) {
    // The negated comparisons also turn NaN sizes into the empty rectangle.
    if (!(logicalSize.x > 0) || !(logicalSize.y > 0) || !(outerSize.x > 0) || !(outerSize.y > 0)) return {};
    // The tighter side decides: 540 x 960 in 1920 x 1080 gives scale 1.125, so 608 x 1080 at x
    // 656.
    float scale = std::min(outerSize.x / logicalSize.x, outerSize.y / logicalSize.y);
    float w = std::max(1.0f, std::round(logicalSize.x * scale));
    float h = std::max(1.0f, std::round(logicalSize.y * scale));
    return {std::floor((outerSize.x - w) * 0.5f), std::floor((outerSize.y - h) * 0.5f), w, h};
}

Vec2 windowToLogical(Vec2 windowPoint, Vec2 windowSize, Vec2 logicalSize) {
    Letterbox box = fitLetterbox(logicalSize, windowSize);
    if (box.width <= 0 || box.height <= 0) return {0, 0};
    float fromBottom = windowSize.y - windowPoint.y;
    return {(windowPoint.x - box.x) / box.width * logicalSize.x,
            (fromBottom - box.y) / box.height * logicalSize.y};
}

} // namespace engine

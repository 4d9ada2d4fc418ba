#pragma once
// Fitting the game's logical portrait screen into a window of any shape: the largest centred
// rectangle of the logical aspect, and the mapping of window points back to logical pixels.

#include "engine/core/math.h"

namespace engine {

// A rectangle in window or framebuffer pixels; the centred fit has the same offset from the top as
// from the bottom, so it serves either origin.
struct Letterbox {
    float x = 0, y = 0, width = 0, height = 0;
};

// Whole pixels, centred; an empty outer area gives an empty rectangle.
Letterbox fitLetterbox(Vec2 logicalSize, Vec2 outerSize);

// A window point (pixels, origin top left, as window systems report them) in logical screen pixels with
// the origin at the bottom left. Points on the bars map outside 0..size, so a drag that leaves the
// picture keeps moving smoothly.
Vec2 windowToLogical(Vec2 windowPoint, Vec2 windowSize, Vec2 logicalSize);

} // namespace engine

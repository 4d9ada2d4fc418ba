// Fitting the portrait screen into windows of any shape, and window points back to logical pixels.

#include "engine/platform/letterbox.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
const Vec2 kLogical{540, 960};
}

TEST(Letterbox, TheLargestCentredRectangleOfTheLogicalAspect) {
    struct Case {
        Vec2 window;
        Letterbox expected;
    };
    const Case cases[] = {
        {{540, 960}, {0, 0, 540, 960}},      // exact fit
        {{1080, 1920}, {0, 0, 1080, 1920}},  // twice the size
        {{1280, 960}, {370, 0, 540, 960}},   // landscape: bars left and right
        {{540, 1200}, {0, 120, 540, 960}},   // taller: bars top and bottom
        {{1000, 1000}, {218, 0, 563, 1000}}, // square, rounded to whole pixels
        {{0, 960}, {0, 0, 0, 0}},            // minimised
    };
    for (const Case& c : cases) {
        Letterbox box = fitLetterbox(kLogical, c.window);
        EXPECT_FLOAT_EQ(box.x, c.expected.x) << c.window.x << " x " << c.window.y;
        EXPECT_FLOAT_EQ(box.y, c.expected.y) << c.window.x << " x " << c.window.y;
        EXPECT_FLOAT_EQ(box.width, c.expected.width) << c.window.x << " x " << c.window.y;
        EXPECT_FLOAT_EQ(box.height, c.expected.height) << c.window.x << " x " << c.window.y;
    }
}

TEST(Letterbox, WindowPointsMapToLogicalPixelsFromTheBottomLeft) {
    struct Case {
        Vec2 window;
        Vec2 point; // origin top left
        Vec2 expected;
    };
    const Case cases[] = {
        {{540, 960}, {0, 960}, {0, 0}},         {{540, 960}, {540, 0}, {540, 960}},
        {{540, 960}, {100, 900}, {100, 60}},    {{1080, 1920}, {540, 960}, {270, 480}},
        {{1280, 960}, {370, 960}, {0, 0}},      // bottom left corner of the picture
        {{1280, 960}, {910, 0}, {540, 960}},    // top right corner
        {{1280, 960}, {100, 480}, {-270, 480}}, // on the left bar: outside, not clamped
        {{540, 1200}, {270, 120}, {270, 960}},
    };
    for (const Case& c : cases) {
        Vec2 p = windowToLogical(c.point, c.window, kLogical);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.point.x << ", " << c.point.y << " in " << c.window.x;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.point.x << ", " << c.point.y << " in " << c.window.x;
    }
}

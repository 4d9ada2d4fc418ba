// The window's remembered placement: its file read back, damaged or foreign files refused, a placement
// kept only while it lies on a display, and the first window fitted to the display's usable area.

#include "engine/platform/window_placement.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(WindowPlacement, TheFileReadsBackWhatWasWritten) {
    WindowPlacement p{120, 64, 405, 720, true};
    EXPECT_EQ(parseWindowPlacement(formatWindowPlacement(p), "window.json"), p);
    auto old = parseWindowPlacement(R"({"x":1,"y":2,"width":300,"height":500})", "window.json");
    ASSERT_TRUE(old) << "a file without fullscreen reads as windowed";
    EXPECT_FALSE(old->fullscreen);
}

TEST(WindowPlacement, DamagedOrForeignFilesAreAnErrorLineAndNoPlacement) {
    for (const char* text : {"", "{\"x\":1,", "[1,2,3,4]", R"({"x":"1","y":2,"width":300,"height":500})",
                             R"({"x":1,"y":2,"width":30,"height":500})", R"({"x":1,"y":2,"width":300})",
                             R"({"x":1,"y":2,"width":300,"height":500,"fullscreen":"yes"})",
                             R"({"x":1e12,"y":2,"width":300,"height":500})", "\xff\xfe"}) {
        test::LogCapture log;
        EXPECT_FALSE(parseWindowPlacement(text, "window.json")) << text;
        EXPECT_FALSE(log.errors().empty()) << text;
    }
}

TEST(WindowPlacement, TheFirstWindowIsPortraitAndAsLargeAsTheUsableAreaAllows) {
    struct Case {
        ScreenRect usable;
        int height;
    } cases[] = {
        {{0, 0, 1366, 768}, 728},      // a laptop: the height rules, less a title bar
        {{0, 0, 1920, 1040}, 1000},    // a desktop with a panel
        {{0, 0, 540, 2000}, 960},      // a narrow tall screen: the width rules
        {{1920, 0, 1080, 1920}, 1880}, // a second display to the right
    };
    for (const Case& c : cases) {
        WindowPlacement p = fittingWindow({540, 960}, c.usable);
        EXPECT_EQ(p.height, c.height) << c.usable.width << "x" << c.usable.height;
        EXPECT_NEAR(float(p.width) / float(p.height), 540.0f / 960.0f, 0.01f);
        EXPECT_GE(p.x, c.usable.x);
        EXPECT_LE(p.x + p.width, c.usable.x + c.usable.width);
        EXPECT_LE(p.y + p.height, c.usable.y + c.usable.height);
        EXPECT_FALSE(p.fullscreen);
    }
}

TEST(WindowPlacement, APlacementIsKeptWhileItLiesOnADisplay) {
    ScreenRect displays[] = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
    WindowPlacement onSecond{2000, 60, 400, 700, false};
    EXPECT_EQ(placementOnScreen(onSecond, displays, 2), onSecond);
    EXPECT_FALSE(placementOnScreen(onSecond, displays, 1)) << "the second display is gone";
    WindowPlacement tooTall{100, 60, 600, 1400, true};
    auto shrunk = placementOnScreen(tooTall, displays, 1);
    ASSERT_TRUE(shrunk);
    EXPECT_LE(shrunk->y + shrunk->height, 1080);
    EXPECT_TRUE(shrunk->fullscreen);
    EXPECT_FALSE(placementOnScreen({-5000, -5000, 400, 700, false}, displays, 2));
}

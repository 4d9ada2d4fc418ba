// The SDL window: an OpenGL ES 3 context, mouse and touch as the primary pointer, developer keys, closing.
// On the display (xvfb-run -a -s "-screen 0 1280x1024x24" in CI), else offscreen; skips when neither works.

#include "engine/platform/keyboard.h"
#include "engine/platform/pointer.h"
#include "engine/platform/sdl/sdl_window.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

using namespace engine;

// Opens a window for each test, pushes hand-made events into SDL's queue and checks what
// pollEvents makes of them, in a Pointer, in its return value or, after takeKeys, in a Keyboard.
// The helpers find the window through the current OpenGL context, so they need an open that
// succeeded. Mouse events are given in window coordinates and touches as fractions of the window,
// while the Pointer reports logical pixels counted from the bottom left. Calling beginFrame
// between polls separates what happened in this frame from what is still held.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.vsync = false;
        options.targetFrameRate = 0;
        window = SdlWindow::open(options);
        if (!window) {
            options.offscreen = true;
            window = SdlWindow::open(options);
        }
        offscreen = options.offscreen;
        // A skip in SetUp returns at once and keeps the test body from running, so the tests can
        // use window without a null check.
        if (!window) GTEST_SKIP() << "no display and no offscreen driver (run under xvfb-run)";
        // Pumping first moves the events caused by opening the window into the queue, where the
        // flush can drop them. Flushing alone would leave them to turn up in a test's first poll.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The window may not have the logical size of 540 x 960, so mouse positions are worked out
        // from its real size.
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &windowWidth, &windowHeight);
    }
    // Takes a copy so that the window id can be filled in here. The id is written through the
    // button member, so this is for mouse button events.
    void push(SDL_Event event) {
        event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&event);
    }
    // x and y follow SDL: window coordinates from the top left, with y growing downwards.
    void pushButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    std::unique_ptr<SdlWindow> window;
    bool offscreen = false;
    int windowWidth = 0, windowHeight = 0;
};

TEST_F(SdlWindowTest, OpensAPortraitOpenGlEs3Window) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::strstr(version, "OpenGL ES 3"), nullptr) << version;
    EXPECT_EQ(window->size(), Vec2(540, 960));
    EXPECT_EQ(window->headless(), offscreen) << "only an offscreen surface counts as headless";
    EXPECT_TRUE(window->drawsWithGpu());
    // The viewport holds x, y, width and height. It keeps the logical shape, 540 / 960 = 0.5625,
    // and must end within the drawable surface.
    Vec4 viewport = window->framebufferViewport();
    Vec2 drawable = window->drawableSize();
    EXPECT_FLOAT_EQ(viewport.z / viewport.w, 540.0f / 960.0f);
    EXPECT_LE(viewport.x + viewport.z, drawable.x);
    EXPECT_LE(viewport.y + viewport.w, drawable.y);
}

TEST_F(SdlWindowTest, TheLeftButtonIsThePointerInLogicalPixelsFromTheBottomLeft) {
    Pointer pointer;
    // The lowest row of the window. Counted from the bottom it is one row up, which is 960 /
    // windowHeight logical pixels, or 1 in a window 960 high.
    pushButton(SDL_MOUSEBUTTONDOWN, windowWidth / 2, windowHeight - 1);
    ASSERT_TRUE(window->pollEvents(pointer, 1.0));
    EXPECT_TRUE(pointer.wentDown());
    EXPECT_TRUE(pointer.held());
    EXPECT_NEAR(pointer.position().x, 270, 1.0f);
    EXPECT_NEAR(pointer.position().y, 960.0f / float(windowHeight), 1.0f);

    // Clears the press but not the hold, so the next check shows that the right button's release
    // did not end it.
    pointer.beginFrame();
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONUP;
    right.button.button = SDL_BUTTON_RIGHT;
    push(right); // not the primary pointer
    ASSERT_TRUE(window->pollEvents(pointer, 1.1));
    EXPECT_TRUE(pointer.held());

    pointer.beginFrame();
    // Row 0 is the top of the window, hence the logical y of 960 expected below.
    pushButton(SDL_MOUSEBUTTONUP, 0, 0);
    ASSERT_TRUE(window->pollEvents(pointer, 1.2));
    EXPECT_TRUE(pointer.wentUp());
    EXPECT_FALSE(pointer.held());
    EXPECT_NEAR(pointer.position().y, 960, 1.0f);
}

TEST_F(SdlWindowTest, TheFirstTouchIsThePointerAndLaterFingersAreIgnored) {
    Pointer pointer;
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    // Touch positions run from 0 to 1 from the top left: x is 0.5 * 540 = 270, and y is (1 - 0.75)
    // * 960 = 240.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.75f);
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f); // a second finger
    ASSERT_TRUE(window->pollEvents(pointer, 0.5));
    EXPECT_TRUE(pointer.wentDown());
    EXPECT_NEAR(pointer.position().x, 270, 1.0f);
    EXPECT_NEAR(pointer.position().y, 240, 1.0f);
    pointer.beginFrame();
    // Lifting finger 8 must not release the pointer, which follows finger 7. The motion of finger
    // 7 then takes x to 0.25 * 540 = 135.
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    ASSERT_TRUE(window->pollEvents(pointer, 0.6));
    EXPECT_TRUE(pointer.held());
    EXPECT_NEAR(pointer.position().x, 135, 1.0f);
    finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    ASSERT_TRUE(window->pollEvents(pointer, 0.7));
    EXPECT_FALSE(pointer.held());
    EXPECT_TRUE(pointer.wentUp());
}

TEST_F(SdlWindowTest, F2IsHandedOverOncePerPressNotPerRepeat) {
    auto key = [&](SDL_Keycode sym, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
    };
    Pointer pointer;
    Keyboard keyboard;
    key(SDLK_F3, 0); // not a key the game reads
    ASSERT_TRUE(window->pollEvents(pointer, 0));
    // pollEvents is given no Keyboard. Key presses wait in the window until takeKeys hands them
    // over.
    window->takeKeys(keyboard);
    EXPECT_FALSE(keyboard.wentDown(Key::F2));

    key(SDLK_F2, 0);
    ASSERT_TRUE(window->pollEvents(pointer, 0.1));
    window->takeKeys(keyboard);
    EXPECT_TRUE(keyboard.wentDown(Key::F2));

    // Without this the first press would still be set, and the last check could not tell it from
    // the repeat.
    keyboard.beginFrame();
    key(SDLK_F2, 1); // the held key repeating
    ASSERT_TRUE(window->pollEvents(pointer, 0.2));
    window->takeKeys(keyboard);
    EXPECT_FALSE(keyboard.wentDown(Key::F2));
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsTheRun) {
    Pointer pointer;
    // A poll without a quit event returns true, so the false below comes from the event pushed in
    // between.
    EXPECT_TRUE(window->pollEvents(pointer, 0));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->pollEvents(pointer, 0.1));
}

TEST(SdlWindowChoice, OffscreenOnlyWhenAskedFor) {
    // Asked for: no display needed. Not asked for: a machine without a display is an error, never an
    // invisible window.
    WindowOptions options;
    options.offscreen = true;
    auto offscreen = SdlWindow::open(options);
    if (!offscreen) GTEST_SKIP() << "SDL's offscreen driver is not available here";
    offscreen.reset();
    // With a display the second open could succeed, so the null check only holds without one. The
    // offscreen half has already been tested by this point.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
    options.offscreen = false;
    EXPECT_EQ(SdlWindow::open(options), nullptr);
}

#pragma once
// The desktop (and, later, Android) window: SDL2 with an OpenGL ES 3.0 context, a portrait logical
// screen (540 x 960 by default) letterboxed into the window at any size, the left mouse button or the
// first touch as the primary pointer, the keys and a gamepad mapped onto the game's keys (keyboard.h),
// fullscreen on F11 or Alt+Enter, and frame pacing to the target rate.
//
// size() is the logical screen; the renderer draws it into framebufferViewport() each frame:
//     renderer.setScreen(window.size(), window.framebufferViewport());
// pollEvents does not start the pointer's frame: the caller calls pointer.beginFrame() first.

#include "engine/platform/display.h"
#include "engine/platform/keyboard.h"
#include "engine/platform/window_placement.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

// A picture for the window's icon: RGBA, 8 bits a channel, rows top to bottom.
struct WindowIcon {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

struct WindowOptions {
    std::string title; // the program names its window
    WindowIcon icon;   // none when empty
    Vec2 logicalSize{540, 960};
    Vec2 windowSize{540, 960}; // initial, in screen points, unless fitted or placed
    // The first window as large as the display's usable area allows (window_placement.h), unless
    // `placement` (the last session's) still lies on a display.
    bool fitDisplay = false;
    std::optional<WindowPlacement> placement;
    bool vsync = true;
    int targetFrameRate = 60; // present() waits out the rest of a frame; 0 = as fast as possible
    int samples = 4;          // multisampling of the window (falls back to none)
    // Draw without any display, through SDL's offscreen driver (EGL): no window appears and no events
    // come, but the renderer draws and screenshots work. Otherwise a machine without a display is an
    // error rather than an invisible window.
    bool offscreen = false;
    // Shown in a message box (as well as the error line) when the display offers no OpenGL ES 3 context.
    std::optional<std::string> noGlesMessage;
};

class SdlWindow final : public Display {
public:
    // None, with an error line, when there is no display or no OpenGL ES 3 context.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options = {});
    // Why the last open() gave none.
    enum class OpenFailure { None, NoDisplay, NoGles3 };
    static OpenFailure lastFailure() { return s_lastFailure; }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() override;

    bool pollEvents(Pointer& pointer, double realTime) override;
    void takeKeys(Keyboard& keyboard) override;
    void present() override;
    Vec2 size() const override { return m_options.logicalSize; }
    bool headless() const override { return m_options.offscreen; }
    bool attended() const override { return m_focused && !m_minimised; }
    bool drawsWithGpu() const override { return true; }

    // The logical screen's rectangle in the window's framebuffer (drawable pixels, origin bottom left).
    Vec4 framebufferViewport() const override;
    Vec2 drawableSize() const;
    void setTargetFrameRate(int fps) override { m_options.targetFrameRate = fps < 0 ? 0 : fps; }

    // Where the window is now, to be remembered: while fullscreen, the window it came from, flagged.
    WindowPlacement placement() const;
    // F11 and Alt+Enter toggle it too.
    void setFullscreen(bool on);
    bool fullscreen() const;

private:
    static OpenFailure s_lastFailure;
    SdlWindow(SDL_Window* window, void* context, const WindowOptions& options);
    Vec2 toLogical(float windowX, float windowY) const;
    void keyEvent(Key key, bool down);
    void controllerAxis(int axis, int value);
    void openController(int deviceIndex);

    SDL_Window* m_window;
    void* m_context;
    WindowOptions m_options;
    bool m_mouseHeld = false;
    long long m_fingerId = -1; // the touch that acts as the pointer; -1 none
    unsigned long long m_lastPresent = 0;
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::vector<KeyEvent> m_keyEvents; // since the last takeKeys
    WindowPlacement m_windowed;        // the placement before fullscreen
    std::vector<void*> m_controllers;  // open SDL game controllers
    bool m_stickLeft = false, m_stickRight = false, m_stickUp = false, m_stickDown = false;
    bool m_focused = true;
    bool m_minimised = false;
};

} // namespace engine

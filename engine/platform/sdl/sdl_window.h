#pragma once
// The desktop (and, later, Android) window: SDL2 with an OpenGL ES 3.0 context, a portrait logical
// screen (540 x 960 by default) letterboxed into the window at any size, the left mouse button or the
// first touch as the primary pointer, and frame pacing to the target rate.
//
// size() is the logical screen; the renderer draws it into framebufferViewport() each frame:
//     renderer.setScreen(window.size(), window.framebufferViewport());
// pollEvents does not start the pointer's frame: the caller calls pointer.beginFrame() first.

#include "engine/platform/display.h"
#include "engine/platform/keyboard.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title; // the program names its window
    Vec2 logicalSize{540, 960};
    Vec2 windowSize{540, 960}; // initial, in screen points
    bool vsync = true;
    int targetFrameRate = 60; // present() waits out the rest of a frame; 0 = as fast as possible
    int samples = 4;          // multisampling of the window (falls back to none)
    // Draw without any display, through SDL's offscreen driver (EGL): no window appears and no events
    // come, but the renderer draws and screenshots work. Otherwise a machine without a display is an
    // error rather than an invisible window.
    bool offscreen = false;
};

class SdlWindow final : public Display {
public:
    // None, with an error line, when there is no display or no OpenGL ES 3 context.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options = {});
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() override;

    bool pollEvents(Pointer& pointer, double realTime) override;
    void takeKeys(Keyboard& keyboard) override;
    void present() override;
    Vec2 size() const override { return m_options.logicalSize; }
    bool headless() const override { return m_options.offscreen; }
    bool drawsWithGpu() const override { return true; }

    // The logical screen's rectangle in the window's framebuffer (drawable pixels, origin bottom left).
    Vec4 framebufferViewport() const override;
    Vec2 drawableSize() const;
    void setTargetFrameRate(int fps) override { m_options.targetFrameRate = fps < 0 ? 0 : fps; }

private:
    SdlWindow(SDL_Window* window, void* context, const WindowOptions& options);
    Vec2 toLogical(float windowX, float windowY) const;

    SDL_Window* m_window;
    void* m_context;
    WindowOptions m_options;
    bool m_mouseHeld = false;
    long long m_fingerId = -1; // the touch that acts as the pointer; -1 none
    unsigned long long m_lastPresent = 0;
    std::vector<Key> m_keysPressed; // since the last takeKeys
};

} // namespace engine

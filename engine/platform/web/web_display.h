#pragma once
// The game in a browser page: WebGL 2 on the page's canvas, the portrait logical screen (540 x 960)
// letterboxed into the canvas at any size, drawn at the device's pixel ratio (sharp on high-DPI
// screens), the left mouse button or the first touch as the primary pointer, F2 for the developer
// panel. The browser's frame callback paces the frames (app/frogrun_main.cpp: emscripten_set_main_loop),
// so present() only counts the frame for the page (app/web/frogrun_pre.js); the browser shows it when
// the callback returns.
//
// Like the SDL window: size() is the logical screen, the renderer draws into framebufferViewport(), and
// pollEvents does not start the pointer's frame.

#include "engine/platform/display.h"
#include "engine/platform/keyboard.h"
#include "engine/platform/pointer.h"

#include <memory>
#include <string>
#include <vector>

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;

namespace engine {

struct WebDisplayOptions {
    std::string canvas = "#canvas"; // CSS selector of the page's canvas
    Vec2 logicalSize{540, 960};
    bool antialias = true;
};

class WebDisplay final : public Display {
public:
    // None, with an error line, when the page has no such canvas or the browser no WebGL 2.
    static std::unique_ptr<WebDisplay> open(const WebDisplayOptions& options = {});
    WebDisplay(const WebDisplay&) = delete;
    WebDisplay& operator=(const WebDisplay&) = delete;
    ~WebDisplay() override;

    bool pollEvents(Pointer& pointer, double realTime) override;
    void takeKeys(Keyboard& keyboard) override;
    void present() override;
    Vec2 size() const override { return m_options.logicalSize; }
    bool headless() const override { return false; }
    bool drawsWithGpu() const override { return true; }
    Vec4 framebufferViewport() const override;

private:
    // What the browser's event callbacks queue between frames; pollEvents hands it on in order.
    struct Input {
        PointerEvent::Type type;
        Vec2 clientPoint; // CSS pixels from the top left of the page's viewport
    };

    WebDisplay(int context, const WebDisplayOptions& options);
    void listen();
    // Matches the canvas's drawing buffer to its CSS size times the device pixel ratio.
    void fitCanvas();
    static int onMouse(int eventType, const EmscriptenMouseEvent* event, void* display);
    static int onTouch(int eventType, const EmscriptenTouchEvent* event, void* display);
    static int onKey(int eventType, const EmscriptenKeyboardEvent* event, void* display);

    int m_context;
    WebDisplayOptions m_options;
    Vec2 m_cssSize{0, 0};
    Vec2 m_bufferSize{0, 0};
    std::vector<Input> m_queued;
    std::vector<Key> m_keysPressed; // since the last takeKeys
    bool m_mouseHeld = false;
    long m_touchId = -1; // the touch that acts as the pointer; -1 none
};

} // namespace engine

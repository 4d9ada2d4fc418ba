/*
 * Runs the game's screen and input on a page's canvas through WebGL 2. The browser's callbacks
 * only queue pointer events and key presses; pollEvents and takeKeys later hand them to the game
 * and empty the queues. Mouse and touch share one pointer, so whichever presses first holds it
 * until its release. The canvas is refitted at each poll, and the sizes stored then serve both the
 * viewport and the mapping of pointer positions. The callbacks hold a plain pointer to the
 * display, so they are removed before it goes.
 */
#include "engine/platform/web/web_display.h"

#include "engine/core/log.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/pointer.h"

#include <cstring>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine {
namespace {

// Where the canvas's top left lies in the page's viewport (CSS pixels), where pointer events are told.
// clang-format off
EM_JS(void, frogCanvasOrigin, (const char* selector, double* left, double* top), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
});
// clang-format on

// The page's status record (app/web/frogrun_pre.js): when the first frame was shown, and how many.
// clang-format off
EM_JS(void, frogFramePresented, (), {
    var status = Module["frogStatus"];
    if (!status) return;
    if (status.firstFrame === null) status.firstFrame = performance.now();
    status.frames = (status.frames || 0) + 1;
});
// clang-format on

} // namespace

std::unique_ptr<WebDisplay> WebDisplay::open(const WebDisplayOptions& options) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL 2 is the browser's counterpart of OpenGL ES 3.0.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Without an alpha channel the page behind cannot show through where the game draws with low
    // alpha.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = options.antialias ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    // Emscripten reports failure as zero or a negative code, which the error line prints.
    if (context <= 0) {
        log::errorf("window: no WebGL 2 context on ", options.canvas, " (", int(context), ")");
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebDisplay> display(new WebDisplay(int(context), options));
    display->listen();
    // Sizes the buffer before the first frame, so framebufferViewport has real dimensions even
    // ahead of the first poll.
    display->fitCanvas();
    return display;
}

WebDisplay::WebDisplay(int context, const WebDisplayOptions& options)
    : m_context(context), m_options(options) {}

// A null callback unregisters the handler for that target and event. The targets must mirror those
// in listen, or a later event would reach a destroyed object.
WebDisplay::~WebDisplay() {
    const char* canvas = m_options.canvas.c_str();
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(m_context));
}

void WebDisplay::listen() {
    const char* canvas = m_options.canvas.c_str();
    // A press starts on the canvas; moves and the release are followed on the whole window, so a drag
    // that leaves the canvas still ends.
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, &WebDisplay::onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebDisplay::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebDisplay::onMouse);
    // The browser sends a touch's later events to the element where it began, so the canvas alone
    // is enough even when the finger slides off it.
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, &WebDisplay::onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, &WebDisplay::onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, &WebDisplay::onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, &WebDisplay::onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebDisplay::onKey);
}

int WebDisplay::onMouse(int eventType, const EmscriptenMouseEvent* event, void* userData) {
    auto& self = *static_cast<WebDisplay*>(userData);
    Vec2 at{float(event->clientX), float(event->clientY)};
    // Only the left button presses and releases; a move is exempt because its button field says
    // nothing about what is held.
    if (event->button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (self.m_touchId >= 0 || self.m_mouseHeld) return EM_FALSE;
        self.m_mouseHeld = true;
        self.m_queued.push_back({PointerEvent::Type::Down, at});
        return EM_TRUE; // no text selection or drag of the canvas
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // The window also reports releases of presses that began elsewhere on the page; those have
        // no Down to match and are dropped.
        if (!self.m_mouseHeld) return EM_FALSE;
        self.m_mouseHeld = false;
        self.m_queued.push_back({PointerEvent::Type::Up, at});
        return EM_FALSE;
    default:
        // Moves are queued with no button held too, but not while a finger is the pointer, so the
        // two cannot pull it apart.
        if (self.m_touchId < 0) self.m_queued.push_back({PointerEvent::Type::Move, at});
        return EM_FALSE;
    }
}

int WebDisplay::onTouch(int eventType, const EmscriptenTouchEvent* event, void* userData) {
    auto& self = *static_cast<WebDisplay*>(userData);
    // The list holds all current touches, so those this event did not change are skipped. Example:
    // finger 0 goes down and is followed, then finger 1 lands and is ignored. When 0 lifts,
    // m_touchId becomes -1; finger 1's moves still match nothing, and it has to lift and touch
    // again to become the pointer.
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART && self.m_touchId < 0 && !self.m_mouseHeld)
            self.m_touchId = touch.identifier;
        if (touch.identifier != self.m_touchId) continue;
        Vec2 at{float(touch.clientX), float(touch.clientY)};
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) {
            self.m_queued.push_back({PointerEvent::Type::Down, at});
        } else if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            self.m_queued.push_back({PointerEvent::Type::Move, at});
        } else {
            // A cancelled touch comes here as well as a lifted one, so the pointer is never left
            // pressed.
            self.m_queued.push_back({PointerEvent::Type::Up, at});
            self.m_touchId = -1;
        }
    }
    // Taken, so the browser neither scrolls nor zooms nor makes mouse events of the touches.
    return EM_TRUE;
}

int WebDisplay::onKey(int, const EmscriptenKeyboardEvent* event, void* userData) {
    auto& self = *static_cast<WebDisplay*>(userData);
    // A held key repeats; only the first press counts.
    if (!event->repeat && std::strcmp(event->key, "F2") == 0) {
        self.m_keysPressed.push_back(Key::F2);
        return EM_TRUE;
    }
    // Other keys are left to the browser, so its own shortcuts keep working.
    return EM_FALSE;
}

void WebDisplay::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(m_options.canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Buffer pixels are CSS pixels times the device ratio, rounded to nearest: 360.4 x 640 at
    // ratio 1.5 gives 540.6 x 960, stored as 541 x 960.
    Vec2 buffer{float(int(cssWidth * ratio + 0.5)), float(int(cssHeight * ratio + 0.5))};
    // Stored before the early return, because page zoom can change the CSS size while the buffer
    // size stays the same.
    m_cssSize = {float(cssWidth), float(cssHeight)};
    // Setting a canvas's size clears it, even to the same value, so it is done only on a real
    // change. A collapsed canvas keeps its last buffer.
    if (buffer == m_bufferSize || buffer.x <= 0 || buffer.y <= 0) return;
    emscripten_set_canvas_element_size(m_options.canvas.c_str(), int(buffer.x), int(buffer.y));
    m_bufferSize = buffer;
}

Vec4 WebDisplay::framebufferViewport() const {
    // Measured in buffer pixels, unlike pointer mapping, which uses the CSS size.
    Letterbox box = fitLetterbox(m_options.logicalSize, m_bufferSize);
    return {box.x, box.y, box.width, box.height};
}

bool WebDisplay::pollEvents(Pointer& pointer, double realTime) {
    // Comes first so that the queued points are mapped with the current CSS size.
    fitCanvas();
    double left = 0, top = 0;
    // Asking for the rectangle can force a page layout, so it is done only when events wait.
    if (!m_queued.empty()) frogCanvasOrigin(m_options.canvas.c_str(), &left, &top);
    for (const Input& input : m_queued) {
        // A click at (150, 220) on a canvas whose corner is at (30, 20) becomes (120, 200).
        Vec2 onCanvas = input.clientPoint - Vec2{float(left), float(top)};
        pointer.apply({realTime, input.type, windowToLogical(onCanvas, m_cssSize, m_options.logicalSize)});
    }
    m_queued.clear();
    return true;
}

void WebDisplay::present() {
    // No buffer swap is needed: the browser shows what was drawn once control returns to it.
    frogFramePresented();
}

void WebDisplay::takeKeys(Keyboard& keyboard) {
    for (Key key : m_keysPressed)
        keyboard.press(key);
    // Emptied so that one press is not delivered twice.
    m_keysPressed.clear();
}

} // namespace engine

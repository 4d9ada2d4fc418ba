#include "engine/platform/sdl/sdl_window.h"

#include "engine/core/log.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/pointer.h"

#include <SDL.h>
#include <cstring>
#include <string>

namespace engine {

namespace {

void setContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // Touches arrive as touches; a mouse stays a mouse (no synthetic events either way).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string previous = chosen ? chosen : "";
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, chosen ? previous.c_str() : nullptr);
    if (initialised != 0) {
        log::errorf("window: no display (", SDL_GetError(), ")");
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool isOffscreen = driver && std::strcmp(driver, "offscreen") == 0;
    if (isOffscreen != options.offscreen) {
        log::errorf("window: ", options.offscreen ? "the offscreen driver is not available" : "no display",
                    " (video driver \"", driver ? driver : "none", "\")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // With multisampling first, then without: not every display offers it.
    for (int samples : {options.samples, 0}) {
        setContextAttributes(samples);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  int(options.windowSize.x), int(options.windowSize.y), flags);
        if (window) context = SDL_GL_CreateContext(window);
        if (context) break;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (samples <= 1) break;
    }
    if (!context) {
        log::errorf("window: cannot make an OpenGL ES 3.0 window (", SDL_GetError(), ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        log::trace("window: no vsync; pacing frames by the clock");
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context, options));
}

SdlWindow::SdlWindow(SDL_Window* window, void* context, const WindowOptions& options)
    : m_window(window), m_context(context), m_options(options), m_lastPresent(SDL_GetPerformanceCounter()) {}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {float(w), float(h)};
}

Vec4 SdlWindow::framebufferViewport() const {
    Letterbox box = fitLetterbox(m_options.logicalSize, drawableSize());
    return {box.x, box.y, box.width, box.height};
}

Vec2 SdlWindow::toLogical(float windowX, float windowY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return windowToLogical({windowX, windowY}, {float(w), float(h)}, m_options.logicalSize);
}

bool SdlWindow::pollEvents(Pointer& pointer, double realTime) {
    bool keepRunning = true;
    SDL_Event event;
    auto send = [&](PointerEvent::Type type, Vec2 position) { pointer.apply({realTime, type, position}); };
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            keepRunning = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) keepRunning = false;
            break;
        case SDL_KEYDOWN:
            // A held key repeats; only the first press counts.
            if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F2) m_keysPressed.push_back(Key::F2);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && m_fingerId < 0 &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                m_mouseHeld = true;
                send(PointerEvent::Type::Down, toLogical(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_mouseHeld) {
                m_mouseHeld = false;
                send(PointerEvent::Type::Up, toLogical(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_fingerId < 0 && event.motion.which != SDL_TOUCH_MOUSEID)
                send(PointerEvent::Type::Move, toLogical(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the pointer until it lifts; other fingers are ignored.
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (event.type == SDL_FINGERDOWN && m_fingerId < 0 && !m_mouseHeld)
                m_fingerId = (long long)f.fingerId;
            if ((long long)f.fingerId != m_fingerId) break;
            int w = 0, h = 0;
            SDL_GetWindowSize(m_window, &w, &h);
            Vec2 at = toLogical(f.x * float(w), f.y * float(h));
            if (event.type == SDL_FINGERDOWN) {
                send(PointerEvent::Type::Down, at);
            } else if (event.type == SDL_FINGERUP) {
                send(PointerEvent::Type::Up, at);
                m_fingerId = -1;
            } else {
                send(PointerEvent::Type::Move, at);
            }
            break;
        }
        default:
            break;
        }
    }
    return keepRunning;
}

void SdlWindow::takeKeys(Keyboard& keyboard) {
    for (Key key : m_keysPressed)
        keyboard.press(key);
    m_keysPressed.clear();
}

void SdlWindow::present() {
    SDL_GL_SwapWindow(m_window);
    if (m_options.targetFrameRate <= 0) return;
    // Without a blocking vsync (or with a faster display) wait out the rest of the frame.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frame = frequency / Uint64(m_options.targetFrameRate);
    Uint64 now = SDL_GetPerformanceCounter();
    Uint64 elapsed = now - m_lastPresent;
    if (elapsed < frame) {
        Uint32 ms = Uint32((frame - elapsed) * 1000 / frequency);
        if (ms > 1) SDL_Delay(ms - 1);
        while (SDL_GetPerformanceCounter() - m_lastPresent < frame) {
        }
        now = SDL_GetPerformanceCounter();
    }
    // Keep to the schedule, but never try to catch up after a long stall.
    m_lastPresent = (now - m_lastPresent > 2 * frame) ? now : m_lastPresent + frame;
}

} // namespace engine

/*
 * Opens an OpenGL ES 3.0 window through SDL, turns SDL's events into pointer and key events, and
 * paces the frames. Opening brings up the video driver, picks a placement, makes window and
 * context, and records why it failed if it did. In each frame polling sends pointer events
 * straight to the caller's pointer but queues keys, from keyboard and gamepad alike, until the
 * caller takes them; presenting then swaps the buffers and waits. Mouse and touch share one
 * pointer, so whichever is held shuts the other out.
 */
#include "engine/platform/sdl/sdl_window.h"

#include "engine/core/log.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/pointer.h"
#include "engine/platform/sdl/sdl_library.h"

#include <SDL.h>
#include <cstring>
#include <optional>
#include <string>

namespace engine {

namespace {

// SDL applies these attributes to the next window and context it creates, so they must be set
// before CreateWindow. The reset clears what an earlier attempt left. A count of 0 or 1 turns
// multisampling off.
void setContextAttributes(int samples) {
    sdl().GL_ResetAttributes();
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// The display areas without panels, one per display.
std::vector<ScreenRect> usableAreas() {
    // A display whose bounds cannot be read is skipped, so the list may be shorter than the number
    // of displays, or empty, but keeps their order.
    std::vector<ScreenRect> areas;
    for (int i = 0; i < sdl().GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (sdl().GetDisplayUsableBounds(i, &r) == 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

// Where the window opens: the last session's placement while it still lies on a display, else as large
// as the first display allows, else the size asked for.
WindowPlacement initialPlacement(const WindowOptions& options) {
    WindowPlacement asked{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(options.windowSize.x),
                          int(options.windowSize.y), false};
    // An offscreen window has no display to fit, and without a fit request or a saved placement
    // the asked size stands, centred by SDL.
    if (options.offscreen || (!options.fitDisplay && !options.placement)) return asked;
    std::vector<ScreenRect> areas = usableAreas();
    if (areas.empty()) return asked;
    if (options.placement) {
        // A saved placement that fits no display falls through to the fitted window, even when
        // fitDisplay is off.
        if (auto p = placementOnScreen(*options.placement, areas.data(), int(areas.size()))) return *p;
        log::trace("window: the last placement lies on no display now; the window opens fitted");
    }
    return fittingWindow(options.logicalSize, areas.front());
}

void setIcon(SDL_Window* window, const WindowIcon& icon) {
    // The pixel data must hold exactly four bytes per pixel, as the surface below reads it without
    // a length: a 64 x 64 icon needs 16,384 bytes. Any other icon is left out silently.
    if (icon.width <= 0 || icon.height <= 0 || icon.rgba.size() != std::size_t(icon.width * icon.height * 4))
        return;
    // The surface borrows the icon's pixels rather than copying them; the const_cast is only there
    // because SDL's parameter is not const.
    SDL_Surface* surface =
        sdl().CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.rgba.data()), icon.width,
                                             icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    sdl().SetWindowIcon(window, surface);
    // SDL keeps its own copy of the icon, so the surface can go at once; freeing it leaves the
    // borrowed pixels alone.
    sdl().FreeSurface(surface);
}

// The game's key for a keyboard key, if it has one (Alt+Enter is the fullscreen toggle, not Confirm).
std::optional<Key> keyOf(const SDL_Keysym& keysym) {
    // Matches the symbol the layout gives, not the physical key. Keys without a meaning here yield
    // none and never reach the queue.
    switch (keysym.sym) {
    case SDLK_LEFT:
    case SDLK_a:
        return Key::Left;
    case SDLK_RIGHT:
    case SDLK_d:
        return Key::Right;
    case SDLK_UP:
    case SDLK_w:
        return Key::Up;
    case SDLK_DOWN:
    case SDLK_s:
    case SDLK_TAB:
        return Key::Down;
    case SDLK_SPACE:
        return Key::Confirm;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (keysym.mod & KMOD_ALT) return std::nullopt;
        return Key::Confirm;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back button
        return Key::Back;
    case SDLK_F2:
        return Key::F2;
    default:
        return std::nullopt;
    }
}

// The gamepad's counterpart of keyOf: both yield the same keys, so whoever takes them cannot tell
// a pad from a keyboard.
std::optional<Key> buttonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
        return Key::Confirm;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return Key::Back;
    default:
        return std::nullopt;
    }
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options) {
    // Set before anything can fail, so that each early return below reports NoDisplay without
    // setting it again; only the context failure and success overwrite it.
    s_lastFailure = OpenFailure::NoDisplay;
    if (!openSdl()) {
        log::error("window: no display (SDL cannot be loaded)");
        return nullptr;
    }
    sdl().SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // Touches arrive as touches; a mouse stays a mouse (no synthetic events either way).
    sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* chosen = sdl().GetHint(SDL_HINT_VIDEODRIVER);
    // Copied because SDL owns the string behind the hint and may free it when the hint is set
    // below. After that, `chosen` serves only to tell whether there was a hint.
    std::string previous = chosen ? chosen : "";
    if (options.offscreen) sdl().SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    int initialised = sdl().InitSubSystem(SDL_INIT_VIDEO);
    // The driver hint matters only while video starts, so the earlier value is put back at once,
    // before the result is checked, and a failed start restores it too.
    if (options.offscreen) sdl().SetHint(SDL_HINT_VIDEODRIVER, chosen ? previous.c_str() : nullptr);
    if (initialised != 0) {
        log::errorf("window: no display (", sdl().GetError(), ")");
        return nullptr;
    }
    const char* driver = sdl().GetCurrentVideoDriver();
    bool isOffscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // The driver must match in both directions: SDL may have settled on the offscreen driver
    // although a visible window was asked for, and that counts as having no display.
    if (isOffscreen != options.offscreen) {
        log::errorf("window: ", options.offscreen ? "the offscreen driver is not available" : "no display",
                    " (video driver \"", driver ? driver : "none", "\")");
        // From here on video is up, so each failing return has to quit it again.
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const WindowPlacement place = initialPlacement(options);
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // With multisampling first, then without: not every display offers it.
    for (int samples : {options.samples, 0}) {
        // With samples at 4 the loop tries 4 and then 0. With 0 or 1 the first try is already
        // without multisampling, so the check at the end stops a second, identical one.
        setContextAttributes(samples);
        window =
            sdl().CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
        if (window) context = sdl().GL_CreateContext(window);
        if (context) break;
        // The window goes along with the failed context, since its pixel format was chosen for the
        // attributes of this attempt.
        if (window) sdl().DestroyWindow(window);
        window = nullptr;
        if (samples <= 1) break;
    }
    if (!context) {
        log::errorf("window: cannot make an OpenGL ES 3.0 window (", sdl().GetError(), ")");
        if (!options.offscreen && options.noGlesMessage) {
            // Started from a menu, a player sees no terminal: say it where it can be read.
            sdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, (options.title + ": no OpenGL ES 3").c_str(),
                                       options.noGlesMessage->c_str(), nullptr);
        }
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        s_lastFailure = OpenFailure::NoGles3;
        return nullptr;
    }
    // The swap interval belongs to the current context, so this comes before the vsync calls. A
    // refused vsync is no failure: present() keeps the pace by the clock.
    sdl().GL_MakeCurrent(window, context);
    if (options.vsync && sdl().GL_SetSwapInterval(1) != 0)
        log::trace("window: no vsync; pacing frames by the clock");
    if (!options.vsync) sdl().GL_SetSwapInterval(0);
    setIcon(window, options.icon);
    s_lastFailure = OpenFailure::None;
    auto made = std::unique_ptr<SdlWindow>(new SdlWindow(window, context, options));
    // Stands for an offscreen window. A visible one replaces it just below with what the window
    // system really gave, as `place` may hold SDL's "centred" markers instead of coordinates.
    made->m_windowed = place;
    if (!options.offscreen) {
        made->m_windowed = made->placement();
        if (options.placement && options.placement->fullscreen) made->setFullscreen(true);
        // Gamepads: those plugged in now arrive as "device added" events too.
        if (sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            log::errorf("window: no gamepads (", sdl().GetError(), ")");
    }
    return made;
}

// Describes the latest call of open(), shared by all windows; None also before the first call.
SdlWindow::OpenFailure SdlWindow::s_lastFailure = SdlWindow::OpenFailure::None;

// The object takes over window and context, which its destructor destroys. The frame schedule of
// present() starts counting here.
SdlWindow::SdlWindow(SDL_Window* window, void* context, const WindowOptions& options)
    : m_window(window), m_context(context), m_options(options), m_lastPresent(sdl().GetPerformanceCounter()) {
}

// Takes things down in the reverse order of their making: controllers while their subsystem is up,
// the context before its window, the window before video.
SdlWindow::~SdlWindow() {
    for (void* controller : m_controllers)
        sdl().GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (sdl().WasInit(SDL_INIT_GAMECONTROLLER)) sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    sdl().GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    sdl().DestroyWindow(m_window);
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::fullscreen() const {
    // SDL's desktop fullscreen flag includes the bit of plain fullscreen, so either mode counts.
    return (sdl().GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    // Must be read before the switch, while the window still has its windowed position and size;
    // placement() returns this copy for as long as fullscreen lasts.
    if (on) m_windowed = placement();
    if (sdl().SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::errorf("window: fullscreen cannot be ", on ? "entered" : "left", " (", sdl().GetError(), ")");
        // Nothing needs undoing after a failure, since fullscreen() asks SDL for the state instead
        // of keeping one.
        return;
    }
    log::tracef("window: ", on ? "fullscreen" : "windowed");
}

WindowPlacement SdlWindow::placement() const {
    // In fullscreen the window's own figures would be those of the display, so the remembered
    // windowed ones are given with the flag set. A later session can then open fullscreen and
    // still return to the old size.
    if (fullscreen()) {
        WindowPlacement p = m_windowed;
        p.fullscreen = true;
        return p;
    }
    WindowPlacement p;
    sdl().GetWindowPosition(m_window, &p.x, &p.y);
    sdl().GetWindowSize(m_window, &p.width, &p.height);
    return p;
}

// Queued rather than applied, because pollEvents() has no keyboard at hand; takeKeys() hands the
// events on.
void SdlWindow::keyEvent(Key key, bool down) {
    m_keyEvents.push_back({key, down});
}

// Takes a device index, as the "device added" event carries it, not the instance ID by which the
// removal names a pad. Joysticks without a controller mapping are passed over.
void SdlWindow::openController(int deviceIndex) {
    if (!sdl().IsGameController(deviceIndex)) return;
    if (SDL_GameController* controller = sdl().GameControllerOpen(deviceIndex)) {
        m_controllers.push_back(controller);
        log::tracef("gamepad: ", sdl().GameControllerName(controller));
    }
}

// A stick acts as the pad: past 40 % of its travel a direction is pressed, back under 25 % released.
void SdlWindow::controllerAxis(int axis, int value) {
    // Queues a key only when the state flips; between the two thresholds nothing changes, so a
    // stick trembling near one of them does not press again and again.
    auto follow = [&](bool& state, bool beyond, bool within, Key key) {
        if (!state && beyond)
            keyEvent(key, state = true);
        else if (state && within)
            keyEvent(key, state = false);
    };
    // These come to 13106 and 8191. A value of 15000 presses Right, 10000 keeps it held, and 8000
    // releases it.
    constexpr int kPress = 32767 * 40 / 100, kRelease = 32767 * 25 / 100;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // Each direction has its own state and both are checked on every event, so a stick thrown
        // from one side to the other in a single step releases the first and presses the second.
        follow(m_stickLeft, value<-kPress, value> - kRelease, Key::Left);
        follow(m_stickRight, value > kPress, value < kRelease, Key::Right);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's vertical axis is negative upwards.
        follow(m_stickUp, value<-kPress, value> - kRelease, Key::Up);
        follow(m_stickDown, value > kPress, value < kRelease, Key::Down);
    }
}

// In pixels, which on a high-density display can outnumber the window units that toLogical() works
// in.
Vec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    sdl().GL_GetDrawableSize(m_window, &w, &h);
    return {float(w), float(h)};
}

Vec4 SdlWindow::framebufferViewport() const {
    Letterbox box = fitLetterbox(m_options.logicalSize, drawableSize());
    return {box.x, box.y, box.width, box.height};
}

Vec2 SdlWindow::toLogical(float windowX, float windowY) const {
    int w = 0, h = 0;
    // Mouse positions come in window units, so the window's size is the right scale here, not
    // drawableSize().
    sdl().GetWindowSize(m_window, &w, &h);
    return windowToLogical({windowX, windowY}, {float(w), float(h)}, m_options.logicalSize);
}

// Empties SDL's queue and returns false once a quit or close was seen; the events behind it are
// still handled. Every pointer event of one call carries the same `realTime`, and only their order
// tells them apart.
bool SdlWindow::pollEvents(Pointer& pointer, double realTime) {
    bool keepRunning = true;
    SDL_Event event;
    auto send = [&](PointerEvent::Type type, Vec2 position) { pointer.apply({realTime, type, position}); };
    while (sdl().PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            keepRunning = false;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m_focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_focused = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                m_minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                m_minimised = false;
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: // a phone's app leaving the front
            m_minimised = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            m_minimised = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats; only the first press counts.
            if (event.key.repeat != 0) break;
            const SDL_Keysym& k = event.key.keysym;
            bool down = event.type == SDL_KEYDOWN;
            bool altEnter = (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT);
            // The toggle acts on the press alone, and as repeats were dropped above, holding the
            // keys does not flip the window back and forth.
            if (down && (k.sym == SDLK_F11 || altEnter)) setFullscreen(!fullscreen());
            if (std::optional<Key> key = keyOf(k)) keyEvent(*key, down);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = m_controllers.begin(); it != m_controllers.end(); ++it) {
                auto* controller = static_cast<SDL_GameController*>(*it);
                // The removal event names the pad by instance ID, so each open controller is asked
                // for its joystick's ID.
                if (sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(controller)) ==
                    event.cdevice.which) {
                    sdl().GameControllerClose(controller);
                    // Erasing invalidates the iterator, so the loop must end here.
                    m_controllers.erase(it);
                    break;
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (std::optional<Key> key = buttonOf(event.cbutton.button))
                keyEvent(*key, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            controllerAxis(event.caxis.axis, event.caxis.value);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A negative m_fingerId means no finger is down. The press is ignored while a finger
            // is the pointer, and so are mouse events SDL makes from touches.
            if (event.button.button == SDL_BUTTON_LEFT && m_fingerId < 0 &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                m_mouseHeld = true;
                send(PointerEvent::Type::Down, toLogical(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Asks m_mouseHeld rather than the finger, so an Up is sent only for a press that was
            // sent as a Down.
            if (event.button.button == SDL_BUTTON_LEFT && m_mouseHeld) {
                m_mouseHeld = false;
                send(PointerEvent::Type::Up, toLogical(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves are passed on without a button held as well, so the pointer follows a hovering
            // mouse.
            if (m_fingerId < 0 && event.motion.which != SDL_TOUCH_MOUSEID)
                send(PointerEvent::Type::Move, toLogical(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the pointer until it lifts; other fingers are ignored.
            const SDL_TouchFingerEvent& f = event.tfinger;
            // A finger landing while the mouse button is held does not become the pointer, and its
            // later moves and lift fail the comparison below.
            if (event.type == SDL_FINGERDOWN && m_fingerId < 0 && !m_mouseHeld)
                m_fingerId = (long long)f.fingerId;
            if ((long long)f.fingerId != m_fingerId) break;
            int w = 0, h = 0;
            sdl().GetWindowSize(m_window, &w, &h);
            // SDL gives touches as fractions of the window, while toLogical() expects window
            // units: 0.5 across a window 400 wide is 200.
            Vec2 at = toLogical(f.x * float(w), f.y * float(h));
            if (event.type == SDL_FINGERDOWN) {
                send(PointerEvent::Type::Down, at);
            } else if (event.type == SDL_FINGERUP) {
                send(PointerEvent::Type::Up, at);
                // Frees the pointer for the next touch or the mouse. A finger that was already
                // down does not take over; it has to lift and land again.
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
    // Replayed in the order of arrival, so a key pressed and released within one poll still gives
    // the keyboard both calls.
    for (const KeyEvent& e : m_keyEvents) {
        if (e.down)
            keyboard.press(e.key);
        else
            keyboard.release(e.key);
    }
    // Without this the same events would be delivered again at the next call.
    m_keyEvents.clear();
}

void SdlWindow::present() {
    sdl().GL_SwapWindow(m_window);
    // No target means no pacing, and the division below never meets a zero.
    if (m_options.targetFrameRate <= 0) return;
    // Without a blocking vsync (or with a faster display) wait out the rest of the frame.
    const Uint64 frequency = sdl().GetPerformanceFrequency();
    // Counted in ticks of the performance counter. With 1,000,000,000 ticks a second and 60 frames
    // a frame is 16,666,666 ticks; if 10,000,000 have passed, 6 whole milliseconds remain, of
    // which 5 are slept.
    const Uint64 frame = frequency / Uint64(m_options.targetFrameRate);
    Uint64 now = sdl().GetPerformanceCounter();
    Uint64 elapsed = now - m_lastPresent;
    if (elapsed < frame) {
        Uint32 ms = Uint32((frame - elapsed) * 1000 / frequency);
        // A sleep may overrun, so it stops a millisecond early and the loop below spins through
        // the remainder.
        if (ms > 1) sdl().Delay(ms - 1);
        while (sdl().GetPerformanceCounter() - m_lastPresent < frame) {
        }
        // Read again after the wait, because the schedule below compares it with the last frame.
        // At 60 frames a second, a frame of 20 ms moves the schedule on by 16.7 ms, so the next
        // wait is shorter; one of 50 ms exceeds two frames and restarts the schedule from now.
        now = sdl().GetPerformanceCounter();
    }
    // Keep to the schedule, but never try to catch up after a long stall.
    m_lastPresent = (now - m_lastPresent > 2 * frame) ? now : m_lastPresent + frame;
}

} // namespace engine

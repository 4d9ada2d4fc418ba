#pragma once
// SDL2, loaded when something first needs it (a window or an offscreen surface, a sound device, the
// default data folder) rather than linked into the program: a headless run then never loads it nor the
// fifty-odd libraries it brings (X11, Wayland, PulseAudio, ALSA, D-Bus ...), which was a good part of
// such a process's start. Every SDL call the engine makes goes through this table.

#include <SDL.h>

namespace engine {

// clang-format off
#define FROG_SDL_CALLS(CALL) \
    CALL(BuildAudioCVT) CALL(ConvertAudio) CALL(CreateRGBSurfaceWithFormatFrom) CALL(CreateWindow) \
    CALL(Delay) CALL(DestroyWindow) CALL(FreeSurface) CALL(GL_CreateContext) CALL(GL_DeleteContext) \
    CALL(GL_GetDrawableSize) CALL(GL_MakeCurrent) CALL(GL_ResetAttributes) CALL(GL_SetAttribute) \
    CALL(GL_SetSwapInterval) CALL(GL_SwapWindow) CALL(GameControllerClose) CALL(GameControllerGetAttached) \
    CALL(GameControllerGetJoystick) CALL(GameControllerName) CALL(GameControllerOpen) \
    CALL(GameControllerRumble) CALL(GetCurrentAudioDriver) CALL(GetCurrentVideoDriver) \
    CALL(GetDisplayUsableBounds) CALL(GetError) CALL(GetHint) CALL(GetNumVideoDisplays) \
    CALL(GetPerformanceCounter) CALL(GetPerformanceFrequency) CALL(GetPreferredLocales) CALL(GetPrefPath) CALL(GetWindowFlags) \
    CALL(GetWindowPosition) CALL(GetWindowSize) CALL(InitSubSystem) CALL(IsGameController) \
    CALL(JoystickInstanceID) CALL(NumJoysticks) CALL(PollEvent) CALL(QuitSubSystem) CALL(SetHint) \
    CALL(SetWindowFullscreen) CALL(SetWindowIcon) CALL(ShowSimpleMessageBox) CALL(WasInit) CALL(free)
// clang-format on

struct SdlCalls {
#define FROG_SDL_CALL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    FROG_SDL_CALLS(FROG_SDL_CALL_POINTER)
#undef FROG_SDL_CALL_POINTER
};

// SDL's calls, the library loaded at the first call; none, with an error line, when it cannot be loaded
// or lacks a call (then every later call says none too, without a second line).
const SdlCalls* openSdl();
// The calls if SDL has been loaded, else none: for code that only acts where SDL is up already (a pad's
// rumble where a window opened it).
const SdlCalls* loadedSdl();
// The calls where SDL is loaded for sure (inside a window, a device or a pad that needed it to open).
inline const SdlCalls& sdl() {
    return *loadedSdl();
}

#ifndef __ANDROID__
// For every library opened like SDL (SDL_mixer with the sound device): `symbol` looked up in `library`,
// or none with the error line "<owner> has no <symbol>". Callers look up every call before giving up,
// so the lines name each one the library lacks.
void* lookUpCall(void* library, const char* symbol, const char* owner);
template <class F>
bool lookUpCall(void* library, const char* symbol, const char* owner, F& call) {
    call = reinterpret_cast<F>(lookUpCall(library, symbol, owner));
    return call != nullptr;
}
#endif

} // namespace engine

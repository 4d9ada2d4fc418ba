// SDL2 opened with dlopen at the first need, its calls looked up once; on Android SDL is the program's
// host and linked, so the table takes its calls as they are.

#include "engine/platform/sdl/sdl_library.h"

#include "engine/core/log.h"

#include <atomic>
#ifndef __ANDROID__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

std::atomic<const SdlCalls*> g_loaded{nullptr};

#ifdef __ANDROID__
const SdlCalls* load() {
    static SdlCalls calls;
#define FROG_SDL_LINKED(name) calls.name = &::SDL_##name;
    FROG_SDL_CALLS(FROG_SDL_LINKED)
#undef FROG_SDL_LINKED
    return &calls;
}
#else
const SdlCalls* load() {
    // Global, so that SDL_mixer, loaded later with the sound device, finds this same SDL.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        log::errorf("SDL cannot be loaded: ", dlerror());
        return nullptr;
    }
    static SdlCalls calls;
    bool all = true;
#define FROG_SDL_LOOK_UP(name) all = lookUpCall(library, "SDL_" #name, "SDL", calls.name) && all;
    FROG_SDL_CALLS(FROG_SDL_LOOK_UP)
#undef FROG_SDL_LOOK_UP
    return all ? &calls : nullptr; // the library stays loaded for the process
}
#endif

} // namespace

#ifndef __ANDROID__
void* lookUpCall(void* library, const char* symbol, const char* owner) {
    void* call = dlsym(library, symbol);
    if (!call) log::errorf(owner, " has no ", symbol);
    return call;
}
#endif

const SdlCalls* openSdl() {
    static const SdlCalls* const loaded = [] {
        const SdlCalls* calls = load();
        g_loaded = calls;
        return calls;
    }();
    return loaded;
}

const SdlCalls* loadedSdl() {
    return g_loaded.load();
}

} // namespace engine

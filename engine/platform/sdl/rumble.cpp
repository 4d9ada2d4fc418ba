// Gamepad rumble through SDL's game controller API.

#include "engine/platform/rumble.h"

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_library.h"

#include <SDL.h>

namespace engine {

Rumble::~Rumble() {
    // After SDL_Quit the pad and the subsystem are gone already (and without SDL there were none).
    if (!loadedSdl() || !sdl().WasInit(SDL_INIT_GAMECONTROLLER)) return;
    closePad();
    if (m_subsystem) sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Rumble::play(std::uint32_t milliseconds) {
    if (!openPad()) return false;
    return sdl().GameControllerRumble(m_pad, 0xFFFF, 0xFFFF, milliseconds) == 0;
}

bool Rumble::openPad() {
    if (m_pad && sdl().GameControllerGetAttached(m_pad)) return true;
    closePad();
    // Only where the window has brought SDL up: a headless run opens no devices, nor even loads SDL.
    if (!loadedSdl() || !sdl().WasInit(SDL_INIT_VIDEO)) return false;
    if (!sdl().WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            log::errorf("Rumble: no game controller support: ", sdl().GetError());
            return false;
        }
        m_subsystem = true;
    }
    for (int i = 0; i < sdl().NumJoysticks(); ++i) {
        if (!sdl().IsGameController(i)) continue;
        m_pad = sdl().GameControllerOpen(i);
        if (m_pad) {
            log::tracef("Rumble: gamepad ", sdl().GameControllerName(m_pad));
            return true;
        }
    }
    return false;
}

void Rumble::closePad() {
    if (m_pad) sdl().GameControllerClose(m_pad);
    m_pad = nullptr;
}

} // namespace engine

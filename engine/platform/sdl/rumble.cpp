// Gamepad rumble through SDL's game controller API.

#include "engine/platform/rumble.h"

#include "engine/core/log.h"

#include <SDL.h>

namespace engine {

Rumble::~Rumble() {
    // After SDL_Quit the pad and the subsystem are gone already.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    closePad();
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Rumble::play(std::uint32_t milliseconds) {
    if (!openPad()) return false;
    return SDL_GameControllerRumble(m_pad, 0xFFFF, 0xFFFF, milliseconds) == 0;
}

bool Rumble::openPad() {
    if (m_pad && SDL_GameControllerGetAttached(m_pad)) return true;
    closePad();
    // Only where the window has brought SDL up: a headless run opens no devices.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            log::errorf("Rumble: no game controller support: ", SDL_GetError());
            return false;
        }
        m_subsystem = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        m_pad = SDL_GameControllerOpen(i);
        if (m_pad) {
            log::tracef("Rumble: gamepad ", SDL_GameControllerName(m_pad));
            return true;
        }
    }
    return false;
}

void Rumble::closePad() {
    if (m_pad) SDL_GameControllerClose(m_pad);
    m_pad = nullptr;
}

} // namespace engine

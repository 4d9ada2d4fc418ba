#pragma once
// Gamepad rumble: the first game controller SDL finds, opened at the first request and dropped when it is
// unplugged. Only a windowed run has SDL up; a headless run, or a machine without a pad, rumbles nothing.

#include <cstdint>

struct _SDL_GameController;

namespace engine {

class Rumble {
public:
    Rumble() = default;
    ~Rumble();
    Rumble(const Rumble&) = delete;
    Rumble& operator=(const Rumble&) = delete;

    // Rumbles the pad at full strength for `milliseconds`; false when there is no pad that rumbles.
    bool play(std::uint32_t milliseconds);

private:
    bool openPad();
    void closePad();

    _SDL_GameController* m_pad = nullptr;
    bool m_subsystem = false;
};

} // namespace engine

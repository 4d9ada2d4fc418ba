// No rumble in a browser: the Gamepad API's vibration is not offered everywhere and the game has no
// gamepad input on the web, so a request rumbles nothing (the vibration's log line still says it).

#include "engine/platform/rumble.h"

namespace engine {

Rumble::~Rumble() = default;

bool Rumble::play(std::uint32_t) {
    return false;
}

bool Rumble::openPad() {
    return false;
}

void Rumble::closePad() {}

} // namespace engine

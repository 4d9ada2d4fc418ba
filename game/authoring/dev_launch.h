#pragma once
// The developer requests of the command line (`--reset-data`, `--level N`, `--money M`, `--open NAME`),
// carried out once the game has entered its first level: first the wipe, then the level jump, then the
// screen. A request that cannot be carried out is an error line; the game goes on and Failed() says so.

#include "engine/core/component.h"

#include <optional>
#include <string>

namespace game {

struct DevLaunchRequest {
    bool resetData = false;
    std::optional<int> level; // absent: the saved level
    std::optional<int> money; // absent: the saved diamonds
    std::string openScreen;   // a name of the scene's DevScreens; empty: none

    bool Empty() const { return !resetData && !level && !money && openScreen.empty(); }
};

class DevLaunch : public engine::Component {
public:
    DevLaunchRequest Request;

    // Waits for the game's first level, then does every request in one go.
    void update() override;

    bool Done() const { return m_done; }
    // Something asked for did not happen.
    bool Failed() const { return m_failed; }

private:
    void carryOut();

    bool m_done = false;
    bool m_failed = false;
};

} // namespace game

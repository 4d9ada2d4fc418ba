#pragma once
// The level test tool: jumps the running game to any level with a chosen diamond count, or wipes the
// saved data and starts again from the first level. Developers reach it through the developer panel
// and the command line (`frogrun --level N --money M`, `--reset-data`); players never do.

#include "engine/core/component.h"

#include <string>

namespace game {

class TestLevelMono : public engine::Component {
public:
    // The level to jump to and the diamonds to set; read from the saved record each time the tool is
    // enabled, then edited by hand.
    int levelID = 1;
    int money = 0;

    void onEnable() override;

    // Both fields from the saved record (kept as they are while there is no record yet).
    void ReadSavedData();
    // A field that still holds what was last read was not edited: it takes the saved value again, which
    // may have changed since (a run's payout, a purchase), so acting later never writes back a stale count.
    void FollowSavedData();

    // Saves `levelID` and `money` and enters that level. Refused with an error line, changing nothing,
    // for a level below 1 or negative diamonds, before the game has entered its first level, and while
    // a run is in its ending (finished or lost and its result not yet answered by entering a level).
    bool LoadLevel();
    // Deletes every stored preference (the saved record with them), resets the live record to a new
    // one and enters its level, so nothing of the old progress is written back. Refused like LoadLevel.
    // False also when the emptied store cannot be written (an error line; the game goes on).
    bool RemoveGameData();

    // Why the game cannot be jumped or wiped now; empty when it can.
    std::string Refusal() const;

private:
    int m_readLevel = 1;
    int m_readMoney = 0;
};

} // namespace game

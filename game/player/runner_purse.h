#pragma once
// The run's money: the diamonds the runner picks up (each pickup tells the HUD the balance it would make),
// a prize that joins the run until its result opens and goes straight into the saved balance after, and
// at the finish the run's diamonds multiplied and banked into the saved record.

#include "game/player/player_define.h"

#include <memory>

namespace engine {
class Component;
}

namespace game {

class RunnerPurse {
public:
    // `runner`'s scene holds the saved record and the bus; `data` is the runner's run record (none
    // between Clear and the next SetData).
    RunnerPurse(const engine::Component& runner, const std::shared_ptr<UnitData>& data);
    RunnerPurse(const RunnerPurse&) = delete;
    RunnerPurse& operator=(const RunnerPurse&) = delete;

    // The run's diamonds grow by `value`; with `uiRefresh`, the Money message carries the saved balance
    // plus the run's diamonds.
    void SetDiamond(int value, bool uiRefresh);
    // A prize of diamonds: the run's own while `runOpen` (its result has not opened), so the finish
    // multiplies it; otherwise, or without a run, straight into the saved balance, saved and announced.
    void AddPrize(int value, bool runOpen);
    // The finish payout: the run's diamonds become their product with the multiplier, rounded up and
    // held within int range, and join the saved balance, which is saved.
    void Bank();

private:
    const engine::Component& m_runner;
    const std::shared_ptr<UnitData>& m_data;
};

} // namespace game

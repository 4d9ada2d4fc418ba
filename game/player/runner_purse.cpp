// The run's diamonds, the prize and the finish payout.

#include "game/player/runner_purse.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "game/core/user.h"
#include "game/player/player_messages.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace game {

// Both arguments are kept as references: m_data is the caller's own shared_ptr, so a record set or
// cleared there shows here at once, and both must outlive the purse.
RunnerPurse::RunnerPurse(const engine::Component& runner, const std::shared_ptr<UnitData>& data)
    : m_runner(runner), m_data(data) {}

void RunnerPurse::SetDiamond(int value, bool uiRefresh) {
    if (!m_data) {
        engine::log::error("Player.SetDiamond: no run record");
        return;
    }
    m_data->Diamond = SaturatingAdd(m_data->Diamond, value);
    engine::Scene& scene = m_runner.scene();
    // The sum exists only in the message; the saved balance stays as it is until Bank.
    if (uiRefresh) SendMoney(scene, SaturatingAdd(User::Instance(scene).Data().money, m_data->Diamond));
}

void RunnerPurse::AddPrize(int value, bool runOpen) {
    if (m_data && runOpen) return SetDiamond(value, true);
    engine::Scene& scene = m_runner.scene();
    User& user = User::Instance(scene);
    AddDiamonds(user.Data(), value, "the lottery prize");
    user.save();
    SendMoney(scene, user.Data().money);
}

void RunnerPurse::Bank() {
    if (!m_data) return;
    // Held within int range: a double beyond it would not even convert.
    double payout = std::ceil(static_cast<double>(m_data->Multiple) * m_data->Diamond);
    // The payout replaces the run's diamonds before it is banked: a product of 10.5 becomes 11 in
    // both places. A second call would multiply that 11 again, so a finish calls this once.
    m_data->Diamond = static_cast<int>(std::clamp(payout, double(INT_MIN), double(INT_MAX)));
    User& user = User::Instance(m_runner.scene());
    AddDiamonds(user.Data(), m_data->Diamond, "the finish payout");
    user.save();
}

} // namespace game

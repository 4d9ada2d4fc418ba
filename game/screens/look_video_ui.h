#pragma once
// The reward-video offer inside the HUD: a popup that proposes diamonds for watching a rewarded video.
// The amount comes from the parameter table by the saved team size (rows 6, 7, 8) and is fixed when the
// popup opens; a watched video adds it to the saved balance, stamps today's date, counts one more reward
// and saves. A parameter row that is missing or no decimal integer is an error line and the popup does
// not open.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/core/game_data.h"

#include <functional>
#include <optional>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class LookVideoUI : public engine::Component {
public:
    static constexpr int SmallTeamRow = 6;  // TeamCount 10 or less
    static constexpr int MiddleTeamRow = 7; // 11 to 20
    static constexpr int LargeTeamRow = 8;  // more than 20

    // The parameter row that holds the offer for a team of `teamCount`.
    static int ParamRowFor(int teamCount);

    // Attaches the buttons' listeners the first time the popup is active.
    void onEnable() override;

    // Fixes the amount, opens the popup and writes "+<amount>" on the video button; with no usable
    // amount it stays closed.
    void Show();
    void Hide();
    // The offer for the saved team size; none with an error line when its row is missing or unusable.
    std::optional<int> ByTeamNumAddDiamond() const;

    // The amount of the current showing.
    int Value() const { return m_value; }
    // The local date a reward is stamped with (today unless a test sets another clock).
    void SetToday(std::function<GameDateTime()> today) { m_today = std::move(today); }

private:
    void findParts();
    void onLook();
    void granted(int value, bool watched);

    int m_value = 0;
    engine::Handle<engine::Button> m_CloseBtn;
    engine::Handle<engine::Button> m_LookBtn;
    engine::Handle<engine::Text> m_LookTxt;
    bool m_found = false;
    bool m_listening = false;
    std::function<GameDateTime()> m_today = GameDateTime::Today;
};

} // namespace game

// The bot's finger: presses, moves and lifts as pointer events.

#include "game/bot/finger.h"

namespace game {

using Type = engine::PointerEvent::Type;

// Clears the tap flag, so Step leaves a plain press down until Lift is called.
void Finger::Press(engine::Vec2 at, std::vector<engine::PointerEvent>& out) {
    m_position = at;
    m_down = true;
    m_tapping = false;
    out.push_back({0, Type::Down, at});
}

void Finger::Tap(engine::Vec2 at, double until, std::vector<engine::PointerEvent>& out) {
    Press(at, out);
    // Set after Press, which clears the flag; the other way round, Step would never lift the tap.
    m_tapping = true;
    m_tapEnds = until;
}

void Finger::MoveTo(engine::Vec2 at, std::vector<engine::PointerEvent>& out) {
    if (!m_down || at == m_position) return;
    m_position = at;
    out.push_back({0, Type::Move, at});
}

void Finger::Lift(std::vector<engine::PointerEvent>& out) {
    if (!m_down) return;
    m_down = false;
    m_tapping = false;
    out.push_back({0, Type::Up, m_position});
}

bool Finger::Step(double now, std::vector<engine::PointerEvent>& out) {
    if (!m_tapping) return false;
    // The small tolerance lets a frame whose time falls short of the end only by rounding still
    // end the tap.
    if (now + 1e-9 < m_tapEnds) return true;
    Lift(out);
    return false;
}

} // namespace game

#pragma once
// The bot's finger: it goes down, moves and lifts like a person's, one change per frame at most, and
// hands the engine the pointer events that say so. A tap is a press held for a moment; a drag is a press
// that stays down while the finger moves.

#include "engine/core/math.h"
#include "engine/platform/pointer.h"

#include <vector>

namespace game {

class Finger {
public:
    bool Down() const { return m_down; }
    engine::Vec2 Position() const { return m_position; }
    // A tap under way: pressed, and lifted by Step when its time comes.
    bool Tapping() const { return m_tapping; }

    // Presses at `at`, to be lifted by Step once `until` (real seconds) has come.
    void Tap(engine::Vec2 at, double until, std::vector<engine::PointerEvent>& out);
    // Presses at `at` and stays down.
    void Press(engine::Vec2 at, std::vector<engine::PointerEvent>& out);
    // Moves while down (nothing when it is already there).
    void MoveTo(engine::Vec2 at, std::vector<engine::PointerEvent>& out);
    void Lift(std::vector<engine::PointerEvent>& out);
    // Ends a tap whose time has come; true while the tap still holds the finger.
    bool Step(double now, std::vector<engine::PointerEvent>& out);

private:
    bool m_down = false;
    bool m_tapping = false;
    double m_tapEnds = 0;
    engine::Vec2 m_position{0, 0};
};

} // namespace game

#pragma once
// The primary pointer (first touch, or the left mouse button) as game code reads it each frame.
// Positions are in window pixels with the origin at the bottom left.

#include "engine/core/math.h"

#include <vector>

namespace engine {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    double time = 0; // real seconds since launch
    Type type = Type::Move;
    Vec2 position{0, 0};
};

class Pointer {
public:
    bool wentDown() const { return m_wentDown; }
    bool wentUp() const { return m_wentUp; }
    bool held() const { return m_held; }
    Vec2 position() const { return m_position; }

    // Frame boundary: the went-down and went-up flags last one frame.
    void beginFrame() { m_wentDown = m_wentUp = false; }
    void apply(const PointerEvent& event);

    // Keeps every event applied from now on, in order, so a session can be written out and replayed.
    void startRecording() { m_recording = true; }
    const std::vector<PointerEvent>& recorded() const { return m_recorded; }

private:
    bool m_recording = false;
    std::vector<PointerEvent> m_recorded;
    bool m_wentDown = false;
    bool m_wentUp = false;
    bool m_held = false;
    Vec2 m_position{0, 0};
};

} // namespace engine

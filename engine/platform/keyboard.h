#pragma once
// The keys the game reads, from a keyboard or a gamepad (the window maps both onto them): steering,
// moving the focus between buttons, confirming, going back, and the developer panel's key. A key
// "went down" from the press until the next frame begins, and is held until it is released.

#include <bitset>
#include <cstddef>

namespace engine {

enum class Key : std::size_t {
    Left,    // arrow left, A, a gamepad's stick or pad to the left: steer left
    Right,   // arrow right, D, stick or pad right: steer right
    Up,      // arrow up, W, pad up: focus the button before
    Down,    // arrow down, S, Tab, pad down: focus the button after
    Confirm, // Space, Enter, a gamepad's A or Start: start a run, press the focused button
    Back,    // Escape, a gamepad's B or Back: leave the screen
    F2,      // opens and closes the developer panel
    Count,   // not a key: the number of keys
};

class Keyboard {
public:
    bool wentDown(Key key) const { return m_wentDown.test(index(key)); }
    bool held(Key key) const { return m_held.test(index(key)); }

    // Frame boundary: presses of the last frame are forgotten (held keys stay held).
    void beginFrame() { m_wentDown.reset(); }
    void press(Key key) {
        m_wentDown.set(index(key));
        m_held.set(index(key));
    }
    void release(Key key) { m_held.reset(index(key)); }

private:
    static constexpr std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    std::bitset<static_cast<std::size_t>(Key::Count)> m_wentDown;
    std::bitset<static_cast<std::size_t>(Key::Count)> m_held;
};

} // namespace engine

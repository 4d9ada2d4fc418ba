#pragma once
// The keys of a physical keyboard that the game reads: a developer key and the back key (Escape, or a
// phone's back button). A key "went down" from the press until the next frame begins.

#include <bitset>
#include <cstddef>

namespace engine {

enum class Key : std::size_t {
    F2,    // opens and closes the developer panel
    Back,  // Escape, or a phone's back button: pauses a run, closes what is open
    Count, // not a key: the number of keys
};

class Keyboard {
public:
    bool wentDown(Key key) const { return m_wentDown.test(index(key)); }

    // Frame boundary: presses of the last frame are forgotten.
    void beginFrame() { m_wentDown.reset(); }
    void press(Key key) { m_wentDown.set(index(key)); }

private:
    static constexpr std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    std::bitset<static_cast<std::size_t>(Key::Count)> m_wentDown;
};

} // namespace engine

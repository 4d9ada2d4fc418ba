#pragma once
// Where frames go and where input comes from: a real window, or the headless virtual screen.

#include "engine/core/math.h"

namespace engine {

class Pointer;

class Display {
public:
    virtual ~Display() = default;
    // Moves this frame's input into `pointer`; `realTime` is seconds since launch.
    // False once the user asked to quit (closed the window).
    virtual bool pollEvents(Pointer& pointer, double realTime) = 0;
    // Shows the frame that was rendered.
    virtual void present() = 0;
    // Size of the drawable area in pixels (540 x 960 for the headless screen).
    virtual Vec2 size() const = 0;
    virtual bool headless() const = 0;
};

// The virtual 540 x 960 screen of headless runs: no window, no events of its own.
class HeadlessDisplay final : public Display {
public:
    explicit HeadlessDisplay(Vec2 size = {540, 960}) : m_size(size) {}
    bool pollEvents(Pointer&, double) override { return true; }
    void present() override {}
    Vec2 size() const override { return m_size; }
    bool headless() const override { return true; }

private:
    Vec2 m_size;
};

} // namespace engine

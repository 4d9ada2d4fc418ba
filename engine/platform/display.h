#pragma once
// Where frames go and where input comes from: a real window, or the headless virtual screen.

#include "engine/core/math.h"

namespace engine {

class Keyboard;
class Pointer;

class Display {
public:
    virtual ~Display() = default;
    // Moves this frame's input into `pointer`; `realTime` is seconds since launch.
    // False once the user asked to quit (closed the window).
    virtual bool pollEvents(Pointer& pointer, double realTime) = 0;
    // Hands over the keys pressed since the last call (pollEvents gathers them); a display without a
    // keyboard has none.
    virtual void takeKeys(Keyboard& /*keyboard*/) {}
    // The player is looking: the window has the focus and is not minimised (on a phone, the app is in
    // front). The headless screen always is, so a headless session never pauses by itself.
    virtual bool attended() const { return true; }
    // Shows the frame that was rendered.
    virtual void present() = 0;
    // Size of the drawable area in pixels (540 x 960 for the headless screen).
    virtual Vec2 size() const = 0;
    // No window for a person to see or hear: audio stays silent.
    virtual bool headless() const = 0;
    // A GPU context exists, so the real renderer can draw (a window, or an offscreen surface).
    virtual bool drawsWithGpu() const { return false; }
    // Where the logical screen lies in the framebuffer (pixels, origin bottom left): letterboxing.
    virtual Vec4 framebufferViewport() const { return {0, 0, size().x, size().y}; }
    // present() waits out the rest of a frame at this rate; 0 = as fast as possible.
    virtual void setTargetFrameRate(int /*fps*/) {}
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

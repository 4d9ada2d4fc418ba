#pragma once
// Game time (scaled by the global time scale) and real time since launch (never scaled), and the clock
// that turns frame times into fixed simulation steps.

#include <cstdint>

namespace engine {

// The game's seconds per simulation step: logic, physics and animation always advance by this much,
// whatever the display's frame rate, so a seed and an input give the same session at any frame rate.
inline constexpr double kSimulationStep = 1.0 / 60.0;

class GameTime {
public:
    // Starts a new step that lasted `unscaledSeconds` of real time.
    void advance(double unscaledSeconds);

    float timeScale() const { return m_timeScale; }
    // Negative scales are taken as 0.
    void setTimeScale(float scale);

    // While paused, game time stands still (a step of 0, whatever the scale) and real time goes on, so
    // motions on real time (a count-in) still move. Kept apart from the scale, which the game sets freely.
    bool paused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }

    // Game seconds of this step: the real step times the time scale.
    float deltaTime() const { return m_deltaTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    // Game seconds since launch.
    double time() const { return m_time; }
    // Real seconds since launch as the steps count them: the sum of every step's unscaled time.
    double realtimeSinceStartup() const { return m_realtime; }
    // Steps since launch.
    std::int64_t frameCount() const { return m_frameCount; }

    int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int fps) { m_targetFrameRate = fps; }

private:
    float m_timeScale = 1.0f;
    bool m_paused = false;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_time = 0.0;
    double m_realtime = 0.0;
    std::int64_t m_frameCount = 0;
    int m_targetFrameRate = 60;
};

// Turns the time of each displayed frame into a whole number of fixed steps; what is left over counts
// toward the next frame, so no time is lost or gained over a session. Frame times that add up to the
// same total give the same steps (1/120 s frames run a step every second frame, 1/30 s frames two).
class StepClock {
public:
    explicit StepClock(double step = kSimulationStep) : m_step(step > 0 ? step : kSimulationStep) {}

    // Adds a frame of `seconds` (negative and NaN count as 0) and gives the number of steps now due.
    int stepsFor(double seconds);
    double step() const { return m_step; }
    // The part of a step already elapsed but not yet run, 0 to 1 (for drawing between two steps).
    double pendingFraction() const { return m_pending / m_step; }

private:
    double m_step;
    double m_pending = 0;
};

} // namespace engine

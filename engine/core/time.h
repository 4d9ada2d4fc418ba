#pragma once
// Game time (scaled by the global time scale) and real time since launch (never scaled).

#include <cstdint>

namespace engine {

class GameTime {
public:
    // Starts a new frame that lasted `unscaledSeconds` of real time.
    void advance(double unscaledSeconds);

    float timeScale() const { return m_timeScale; }
    // Negative scales are taken as 0.
    void setTimeScale(float scale);

    // While paused, game time stands still (a step of 0, whatever the scale) and real time goes on, so
    // motions on real time (a count-in) still move. Kept apart from the scale, which the game sets freely.
    bool paused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }

    // Game seconds of this frame: the real frame time times the time scale.
    float deltaTime() const { return m_deltaTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    // Game seconds since launch.
    double time() const { return m_time; }
    double realtimeSinceStartup() const { return m_realtime; }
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

} // namespace engine

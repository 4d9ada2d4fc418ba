#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GameTime::advance(double unscaledSeconds) {
    if (!(unscaledSeconds > 0)) unscaledSeconds = 0; // also catches NaN
    m_unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    m_deltaTime = m_paused ? 0.0f : static_cast<float>(unscaledSeconds * m_timeScale);
    m_time += m_deltaTime;
    m_realtime += unscaledSeconds;
    ++m_frameCount;
}

void GameTime::setTimeScale(float scale) {
    m_timeScale = scale > 0 ? scale : 0.0f;
}

int StepClock::stepsFor(double seconds) {
    if (seconds > 0) m_pending += seconds; // also keeps NaN out
    // Sums of float frame times miss a whole step by rounding (1/120 + 1/120 is a hair under 1/60):
    // within a millionth of a step counts as reached.
    constexpr double kSlack = 1e-6;
    constexpr double kMostSteps = 1e6; // a frame time of hours is a fault, not a frame
    double whole = std::min(std::floor(m_pending / m_step + kSlack), kMostSteps);
    if (whole < 1) return 0;
    m_pending = std::max(0.0, m_pending - whole * m_step);
    if (whole == kMostSteps) m_pending = 0;
    return static_cast<int>(whole);
}

} // namespace engine

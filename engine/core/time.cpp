#include "engine/core/time.h"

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

} // namespace engine

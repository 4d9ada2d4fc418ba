// Game time and real time: the scale slows game time, a pause stops it, real time never stops.

#include "engine/core/time.h"

#include <gtest/gtest.h>

using engine::GameTime;

TEST(GameTime, APauseStopsGameTimeWhateverTheScaleAndRealTimeGoesOn) {
    GameTime time;
    time.advance(0.5);
    time.setTimeScale(0.3f);
    time.setPaused(true);
    time.advance(1.0);
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 1.0f);
    EXPECT_DOUBLE_EQ(time.time(), 0.5);
    EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 1.5);
    time.setTimeScale(1.0f); // the game restoring its scale does not end the pause
    time.advance(1.0);
    EXPECT_DOUBLE_EQ(time.time(), 0.5);
    time.setPaused(false);
    time.advance(0.25);
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(time.time(), 0.75);
}

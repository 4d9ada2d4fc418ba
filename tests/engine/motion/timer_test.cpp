// One-shot timers: they fire once, on time, unless cancelled; timed waits count game time.

#include "motion_fixture.h"

#include <functional>
#include <string>

using namespace engine;
using test::MotionTest;

using TimerTest = MotionTest;

// Checks one-shot timers through their handles, then compares the clocks that timers, tweens and
// sequences run on. Each frame advances the scene's time before motions are stepped, so a delay is
// due in the first frame whose total reaches it. Game-time motions follow the time scale;
// real-time ones ignore it.
TEST_F(TimerTest, FiresOnceAfterItsSeconds) {
    int fired = 0;
    Timer t = tweens.after(0.5f, [&] { ++fired; });
    EXPECT_TRUE(t.isPending());
    EXPECT_EQ(framesUntil([&] { return fired > 0; }, 0.1f), 5);
    frames(10, 0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t.isPending());
    t.cancel(); // after it fired: nothing happens
}

TEST_F(TimerTest, CancelledBeforeItFiresNeverCalls) {
    int fired = 0;
    Timer t = tweens.after(0.5f, [&] { ++fired; });
    frames(4, 0.1f);
    t.cancel();
    EXPECT_FALSE(t.isPending());
    frames(20, 0.1f);
    EXPECT_EQ(fired, 0);
    // A handle that was never given a timer reads as not pending and may be cancelled.
    Timer none;
    none.cancel();
    EXPECT_FALSE(none.isPending());
}

TEST_F(TimerTest, ATimeOutCancelledAndRestartedByItsOwnAnswer) {
    // A request that starts a time-out; a later request cancels it and starts its own.
    Timer timeout;
    int timedOut = 0;
    auto open = [&] {
        // Cancels before the handle is overwritten; otherwise the earlier timer would run on with
        // nothing left to stop it.
        timeout.cancel();
        timeout = tweens.after(15.0f, [&] { ++timedOut; });
    };
    open();
    frames(100, 0.1f); // 10 s
    open();
    frames(100, 0.1f); // 10 s more: the first would have fired at 15 s
    EXPECT_EQ(timedOut, 0);
    // The second timer has 5 s left, which is 50 frames; the extra one allows for rounding in the
    // summed 0.1 s steps.
    frames(51, 0.1f);
    EXPECT_EQ(timedOut, 1);
}

TEST_F(TimerTest, ZeroSecondsFiresAtTheNextStep) {
    int fired = 0;
    tweens.after(0.0f, [&] { ++fired; });
    // Even a zero delay does not call back from inside after(), so the caller can store the handle
    // first.
    EXPECT_EQ(fired, 0);
    frame(0.016f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, TimeScaleStretchesGameTimeMotionsWhileRealTimeOnesRunOn) {
    // Slow motion at 0.3: one second of game time takes 3.4 real seconds of 0.1 s frames.
    struct Case {
        const char* name;
        std::function<void(Object&, bool&)> start;
        int expectedFrames;
    };
    // At scale 0.3 a 0.1 s frame adds 0.03 s of game time, so 1 s needs 33.3 frames, rounded up to
    // 34. Real-time motions need 1 / 0.1 = 10.
    const Case cases[] = {
        {"timed wait",
         [&](Object& o, bool& done) {
             tweens.sequence(&o).appendInterval(1.0f).appendCallback([&done] { done = true; });
         },
         34},
        {"tween",
         [&](Object& o, bool& done) {
             tweens.moveLocalX(o, 1.0f, 1.0f).onComplete([&done] { done = true; });
         },
         34},
        {"timer",
         [&](Object& o, bool& done) {
             tweens.after(
                 1.0f, [&done] { done = true; }, &o);
         },
         34},
        {"real-time tween",
         [&](Object& o, bool& done) {
             tweens.moveLocalX(o, 1.0f, 1.0f).setTimeMode(TimeMode::Real).onComplete([&done] {
                 done = true;
             });
         },
         10},
        {"real-time timer",
         [&](Object& o, bool& done) {
             tweens.after(
                 1.0f, [&done] { done = true; }, &o, TimeMode::Real);
         },
         10},
    };
    scene.time().setTimeScale(0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = object(c.name);
        bool done = false;
        c.start(o, done);
        // The limit of 100 makes a motion that never ends yield -1 and fail the comparison.
        EXPECT_EQ(framesUntil([&] { return done; }, 0.1f, 100), c.expectedFrames);
    }
}

TEST_F(TimerTest, TimeScaleZeroHoldsGameTimeWaits) {
    int fired = 0;
    tweens.after(0.1f, [&] { ++fired; });
    scene.time().setTimeScale(0.0f);
    frames(100, 0.1f);
    EXPECT_EQ(fired, 0);
    scene.time().setTimeScale(1.0f);
    // One normal frame supplies the whole 0.1 s, so the timer was held and not lost.
    frame(0.1f);
    EXPECT_EQ(fired, 1);
}

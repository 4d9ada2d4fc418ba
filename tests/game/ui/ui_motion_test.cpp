// The UI motion widgets: the steady spin, the pulse between a starting scale and its smallest, and the
// flip-book's frames, ends, directions and play controls.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/ui/ui_rotate.h"
#include "game/ui/ui_sprite_animation.h"
#include "game/ui/ui_zoom.h"
#include "tests/support/log_capture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;

namespace {

// Drives the three UI motion widgets with frame times chosen by each test, so every expected value
// can be worked out by hand. frame moves the scene's clock, runs pending starts and then updates,
// so a widget's first frame both starts it and moves it one step. The spin and the pulse are read
// from the object's transform, the flip-book from the name of the sprite on its image.
// FlipBookTest below adds the builder and the frame recorder for the flip-book.
class MotionTest : public ::testing::Test {
protected:
    void frame(float dt) {
        scene.time().advance(dt);
        scene.runPendingStarts();
        scene.runUpdates();
    }
    engine::Scene scene;
};

engine::Vec3 scaleOf(const engine::Object& o) {
    return o.transform().localScale();
}

} // namespace

TEST_F(MotionTest, RotateTurnsCounterClockwiseAtOneHundredDegreesASecond) {
    engine::Object& o = scene.createObject("Rays");
    o.addComponent<UIRotate>();
    // Nine frames of 0.1 s at 100 degrees a second make 90 degrees.
    for (int i = 0; i < 9; ++i)
        frame(0.1f);
    // 90 degrees: the element's +x now points up the screen (+y), a quarter turn counter-clockwise.
    engine::Vec3 right = o.transform().localRotation() * engine::Vec3(1, 0, 0);
    EXPECT_NEAR(right.x, 0, 1e-4);
    EXPECT_NEAR(right.y, 1, 1e-4);
}

TEST_F(MotionTest, ZoomPulsesBetweenTheStartingScaleAndItsSmallest) {
    struct Case {
        const char* name;
        engine::Vec3 start;
        float dt;
        std::vector<float> expected; // the uniform scale after each frame
    };
    // The pulse changes by 0.4 a second: 0.15 s gives 0.06 and 0.55 s gives 0.22. A step that
    // would pass a bound stops on it and the next goes the other way, so 0.82 goes to 0.8 and then
    // 0.86. Starting at 0.5, the lower bound lifts the scale to 0.8 and the upper bound, the start
    // itself, brings it back to 0.5.
    const Case cases[] = {
        // Steps that land clear of the bounds, so float sums cannot decide when a swing turns.
        {"defaults: 0.06 a frame down to 0.8 and back to 1",
         {1, 1, 1},
         0.15f,
         {0.94f, 0.88f, 0.82f, 0.8f, 0.86f, 0.92f, 0.98f, 1.0f, 0.94f}},
        {"a wide start pulses uniformly from 2",
         {2, 1, 1},
         0.55f,
         {1.78f, 1.56f, 1.34f, 1.12f, 0.9f, 0.8f, 1.02f, 1.24f}},
        {"a start below the smallest alternates every frame",
         {0.5f, 0.5f, 0.5f},
         0.1f,
         {0.8f, 0.5f, 0.8f, 0.5f}},
        {"a frame longer than a swing clamps and turns", {1, 1, 1}, 2.0f, {0.8f, 1.0f, 0.8f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object& o = scene.createObject(c.name);
        o.transform().setLocalScale(c.start);
        o.addComponent<UIZoom>();
        for (float want : c.expected) {
            frame(c.dt);
            engine::Vec3 s = scaleOf(o);
            EXPECT_NEAR(s.x, want, 1e-4);
            // y and z follow x, even when the start was not uniform.
            EXPECT_FLOAT_EQ(s.y, s.x);
            EXPECT_FLOAT_EQ(s.z, s.x);
        }
        scene.destroyImmediate(&o);
    }
}

TEST_F(MotionTest, ZoomPausesWhileInactive) {
    engine::Object& o = scene.createObject("Title");
    o.addComponent<UIZoom>();
    frame(0.25f);
    o.setActive(false);
    // This quarter second passes while the object is inactive and must not count towards the
    // pulse.
    frame(0.25f);
    o.setActive(true);
    frame(0.25f);
    EXPECT_NEAR(scaleOf(o).x, 0.8f, 1e-4) << "two active quarter seconds: 1 - 2 x 0.1";
}

namespace {

// Adds a flip-book whose pictures are numbered, so that a run can be compared with a plain list of
// frame numbers.
class FlipBookTest : public MotionTest {
protected:
    UISpriteAnimation& flipBook(int frames, float fps) {
        engine::Object& o = scene.createObject("FlipBook");
        // image points to the flip-book built last, so shown() reads that one when a test makes
        // two.
        image = &o.addComponent<engine::Image>();
        UISpriteAnimation& a = o.addComponent<UISpriteAnimation>();
        a.FPS = fps;
        for (int i = 0; i < frames; ++i) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = std::to_string(i);
            // Widths differ from 10 upwards, so a sprite's size also tells which frame it is.
            sprite->rect = {0, 0, 10.0f + float(i), 20};
            a.SpriteFrames.push_back(sprite);
        }
        return a;
    }
    // The frame shown, or -1 for none.
    int shown() const { return image->sprite() ? std::stoi(image->sprite()->name) : -1; }
    // Runs the given number of frames and notes the picture after each; the one shown beforehand
    // is not in the list.
    std::vector<int> play(int frames, float dt) {
        std::vector<int> seen;
        for (int i = 0; i < frames; ++i) {
            frame(dt);
            seen.push_back(shown());
        }
        return seen;
    }
    engine::Image* image = nullptr;
};

} // namespace

TEST_F(FlipBookTest, FramesStepAtTheirRateWhateverTheFrameTime) {
    struct Case {
        const char* name;
        float fps, dt;
        std::vector<int> expected;
    };
    // Deltas chosen well clear of step boundaries, so float sums cannot tip a step either way.
    const Case cases[] = {
        {"5 fps, 0.07 s frames: a step at 0.21, 0.42, 0.63", 5, 0.07f, {0, 0, 1, 1, 1, 2, 2, 2, 3}},
        {"30 fps at 60 frames a second: every other frame", 30, 1.0f / 60, {0, 1, 1, 2, 2, 3, 3, 4}},
        {"10 fps, 0.25 s frames: two or three steps a frame", 10, 0.25f, {2, 5, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UISpriteAnimation& a = flipBook(10, c.fps);
        a.Loop = true;
        // A frame of no length lets the start run first. Start stops the flip-book on frame 0
        // unless AutoPlay is set, so it would undo a Play called before it.
        frame(0);
        a.Play();
        // At 10 fps, frames of 0.25 s reach 2.5, 5, 7.5 and 10 steps in all: pictures 2, 5 and 7,
        // then 0 after wrapping at ten.
        EXPECT_EQ(play(int(c.expected.size()), c.dt), c.expected);
        scene.destroyImmediate(&a.object());
    }
}

TEST_F(FlipBookTest, AutoPlayStartsAndOtherwiseStopsOnTheFirstFrame) {
    UISpriteAnimation& automatic = flipBook(3, 10);
    automatic.AutoPlay = true;
    frame(0.01f);
    EXPECT_TRUE(automatic.IsPlaying);
    UISpriteAnimation& still = flipBook(3, 10);
    // Set before the start has run, to show that the start clears it when AutoPlay is off.
    still.IsPlaying = true;
    frame(0.01f);
    EXPECT_FALSE(still.IsPlaying);
    EXPECT_EQ(shown(), 0);
}

TEST_F(FlipBookTest, EndsStopWrapOrHide) {
    // 4 frames at 10 fps, 0.13 s frames: one step a frame, two on every fourth (the remainder is kept).
    struct Case {
        const char* name;
        bool forward, loop, overHide;
        std::vector<int> expected;
        bool activeAfter;
    };
    // With 0.1 s a step, frames of 0.13 s leave 0.03, 0.06 and 0.09 over, and the fourth has 0.22
    // to spend: two steps. Looping forward that leads from 3 through 0 to 1, and backward from 0
    // through 3 to 2.
    const Case cases[] = {
        {"forward once: stops on the last frame", true, false, false, {1, 2, 3, 3, 3}, true},
        {"forward looping wraps to 0", true, true, false, {1, 2, 3, 1, 2}, true},
        {"forward once set to hide: hides, rewound", true, false, true, {1, 2, 3, 0, 0}, false},
        {"backward once: stops on frame 0", false, false, false, {2, 1, 0, 0, 0}, true},
        {"backward looping wraps to the last", false, true, false, {2, 1, 0, 2, 1}, true},
        {"backward past 0 only stops, even set to hide", false, false, true, {2, 1, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UISpriteAnimation& a = flipBook(4, 10);
        a.Loop = c.loop;
        a.PlayOverHide = c.overHide;
        frame(0); // start: stopped on frame 0
        if (c.forward) {
            a.Play();
        } else {
            // Backward play begins at the last frame, and the start has left both the index and
            // the picture on 0, so both are moved.
            a.mCurFrame = 3;
            a.SetSprite(3);
            a.PlayReverse();
        }
        EXPECT_EQ(play(int(c.expected.size()), 0.13f), c.expected);
        // Hiding leaves the flip-book marked as playing, which is what makes it run again when it
        // is next shown.
        EXPECT_EQ(a.IsPlaying, c.loop || !c.activeAfter) << "only a looping or a hidden one plays on";
        EXPECT_EQ(a.object().activeSelf(), c.activeAfter);
        scene.destroyImmediate(&a.object());
    }
}

TEST_F(FlipBookTest, AOneShotThatHidItselfPlaysFromTheStartWhenShownAgain) {
    UISpriteAnimation& a = flipBook(3, 10);
    a.PlayOverHide = true;
    frame(0);
    a.Play();
    play(3, 0.11f); // frames 1, 2, then past the end
    EXPECT_FALSE(a.object().activeSelf()) << "hid itself after its last frame";
    EXPECT_EQ(a.mCurFrame, 0);
    EXPECT_EQ(shown(), 0) << "rewound as it hid: the next showing does not open on the last frame";
    a.object().setActive(true);
    // No new Play is needed: it steps through 1 and 2, then rewinds to 0 as it hides.
    EXPECT_EQ(play(3, 0.11f), (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(a.object().activeSelf()) << "and plays through to hide again";
}

TEST_F(FlipBookTest, ControlsPauseResumeStopAndRewind) {
    UISpriteAnimation& a = flipBook(3, 10);
    frame(0);
    a.Play();
    play(1, 0.11f);
    a.Pause();
    EXPECT_EQ(play(2, 0.11f), (std::vector<int>{1, 1}));
    a.Resume();
    EXPECT_EQ(play(2, 0.11f), (std::vector<int>{2, 2})) << "runs to the end and stops there";
    EXPECT_FALSE(a.IsPlaying);
    // Resume on the last frame does set it playing, but the next step finds no further frame and
    // stops it again.
    a.Resume();
    EXPECT_EQ(play(1, 0.11f), (std::vector<int>{2}));
    EXPECT_FALSE(a.IsPlaying) << "its next step is past the end again";
    // Rewind also sets a stopped flip-book playing: the next frame steps to 1 without a Play.
    a.Rewind();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(play(1, 0.11f), (std::vector<int>{1}));
    // Stop goes back to frame 0 as well, unlike Pause, which keeps the current one.
    a.Stop();
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(a.IsPlaying);
    // Only frame 0 is 10 wide.
    EXPECT_EQ(image->sprite()->size(), engine::Vec2(10, 20));
}

TEST_F(FlipBookTest, NoFramesOrNoRateNeverSteps) {
    UISpriteAnimation& empty = flipBook(0, 10);
    frame(0);
    // Each control is called with an empty list, where there is no frame 0 to go to.
    empty.Rewind();
    empty.Stop();
    empty.Play();
    play(3, 0.5f);
    EXPECT_EQ(shown(), -1) << "nothing to show";
    scene.destroyImmediate(&empty.object());

    // With a rate of 0, even whole seconds add up to no step.
    UISpriteAnimation& frozen = flipBook(3, 0);
    frame(0);
    frozen.Play();
    EXPECT_EQ(play(3, 1.0f), (std::vector<int>{0, 0, 0}));

    test::LogCapture log;
    // Valid numbers are 0 to 2, so 3 is the first one past the end. A refused number logs an error
    // and leaves the picture as it was.
    frozen.SetSprite(3);
    frozen.SetSprite(-1);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.hasError(UISpriteAnimation::kFrameRangeError));
}

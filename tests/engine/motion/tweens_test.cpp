// Tweens of transforms and values: eases, delays, shortest-way rotation, paths, killing, handles.

#include "motion_fixture.h"
#include "tests/support/log_capture.h"

#include <stdexcept>

using namespace engine;
using test::MotionTest;

using TweenTest = MotionTest;

// The default ease is read off halfway: OutQuad gives 1 - (1 - 0.5)^2 = 0.75, so 7.5 of 10. The
// end is compared with EXPECT_EQ because the last write must be the target itself and not a
// rounded interpolation near it.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndIsExact) {
    Object& o = object("o");
    Tween t = tweens.moveLocalX(o, 10.0f, 1.0f);
    frame(0.5f);
    EXPECT_NEAR(localX(o), 7.5f, 1e-4f);
    EXPECT_TRUE(t.isActive());
    frame(0.5f);
    EXPECT_EQ(localX(o), 10.0f);
    EXPECT_FALSE(t.isActive());
}

// Every case lasts 0.3 s and is checked on both sides of its end: after two frames of 0.1 s it
// must be active and short of the target, after the third finished and on it. Three float steps of
// 0.1f must therefore count as the whole 0.3f. A new case needs a target that differs from the
// child's starting state, or the check after two frames fails.
TEST_F(TweenTest, EachKindReachesItsTarget) {
    // Each case moves a fresh child at local (1, 2, 3) under a parent at (100, 0, 0).
    Object& parent = object("parent");
    parent.transform().setLocalPosition({100, 0, 0});
    struct Case {
        const char* name;
        std::function<Tween(Object&)> make;
        std::function<bool(Object&)> reached;
    };
    // The parent's offset tells world kinds from local ones. World x 7 under a parent at x 100 is
    // local x -93, while y and z keep their 2 and 3. Cases whose result passes through a
    // conversion compare with approximately(), the others exactly.
    const Case cases[] = {
        {"move",
         [&](Object& o) {
             return tweens.move(o, {5, 5, 5}, 0.3f);
         },
         [](Object& o) { return approximately(o.transform().position(), Vec3(5, 5, 5)); }},
        {"moveLocal",
         [&](Object& o) {
             return tweens.moveLocal(o, {1, 1, 1}, 0.3f);
         },
         [](Object& o) { return o.transform().localPosition() == Vec3(1, 1, 1); }},
        {"moveX in world space", [&](Object& o) { return tweens.moveX(o, 7.0f, 0.3f); },
         [](Object& o) { return o.transform().localPosition() == Vec3(-93, 2, 3); }},
        {"moveLocalZ", [&](Object& o) { return tweens.moveLocalZ(o, -4.0f, 0.3f); },
         [](Object& o) { return o.transform().localPosition() == Vec3(1, 2, -4); }},
        {"scale", [&](Object& o) { return tweens.scale(o, 0.0f, 0.3f); },
         [](Object& o) { return o.transform().localScale() == Vec3(0, 0, 0); }},
        {"rotateLocal",
         [&](Object& o) {
             return tweens.rotateLocal(o, {27, 32, 0}, 0.3f).setEase(Ease::OutCubic);
         },
         [](Object& o) { return approximately(o.transform().localEulerAngles(), Vec3(27, 32, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = object(c.name, &parent);
        o.transform().setLocalPosition({1, 2, 3});
        Tween t = c.make(o);
        frames(2, 0.1f);
        EXPECT_TRUE(t.isActive());
        EXPECT_FALSE(c.reached(o));
        frame(0.1f);
        EXPECT_FALSE(t.isActive());
        EXPECT_TRUE(c.reached(o));
    }
}

// Both movers write the same position vector. The tween must take the current y and z at each
// write; if it wrote back the ones from its start, the z added before each frame would be lost and
// the end would not be (1, 0, 10).
TEST_F(TweenTest, AxisTweenLeavesTheOtherAxesToOtherCode) {
    Object& o = object("o");
    tweens.moveLocalX(o, 1.0f, 1.0f).setEase(Ease::Linear);
    for (int i = 0; i < 10; ++i) {
        Vec3 p = o.transform().localPosition();
        o.transform().setLocalPosition({p.x, p.y, p.z + 1.0f}); // another mover, as the runner's run
        frame(0.1f);
    }
    EXPECT_EQ(o.transform().localPosition(), Vec3(1, 0, 10));
}

TEST_F(TweenTest, DelayWaitsAndStartsFromWhereTheObjectIsThen) {
    Object& o = object("o");
    // The start value is read when the delay ends, not when the tween is made. The two quarter
    // seconds use up the delay with the object at 4, so half a second later it stands at 4 + (10 -
    // 4) * 0.5 = 7. A start taken at creation would give 5.
    Tween t = tweens.moveLocalX(o, 10.0f, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
    frame(0.25f);
    o.transform().setLocalPosition({4, 0, 0}); // moved during the delay
    frame(0.25f);
    EXPECT_EQ(localX(o), 4.0f);
    frame(0.5f);
    EXPECT_NEAR(localX(o), 7.0f, 1e-4f);
    frame(0.5f);
    EXPECT_EQ(localX(o), 10.0f);
    EXPECT_FALSE(t.isActive());
}

// From 350 to 10 the short way is 20 degrees upwards, so a quarter of the time gives 355 and half
// gives 360, which is 0. The long way would pass 265 and 180 instead. deltaAngle does the
// comparing because the same heading may be read back as nearly 0 or nearly 360.
TEST_F(TweenTest, RotationTakesTheShortestWay) {
    Object& o = object("o");
    o.transform().setLocalEulerAngles({0, 350, 0});
    tweens.rotateLocal(o, {0, 10, 0}, 1.0f).setEase(Ease::Linear);
    frame(0.25f);
    float y = o.transform().localEulerAngles().y;
    EXPECT_NEAR(deltaAngle(355.0f, y), 0.0f, 0.01f) << y;
    frame(0.25f);
    y = o.transform().localEulerAngles().y;
    EXPECT_NEAR(deltaAngle(0.0f, y), 0.0f, 0.01f) << y; // through 0, not round by 180
    frame(0.5f);
    EXPECT_NEAR(deltaAngle(10.0f, o.transform().localEulerAngles().y), 0.0f, 0.01f);
}

TEST_F(TweenTest, WorldRotationUnderATurnedParent) {
    Object& parent = object("parent");
    parent.transform().setLocalEulerAngles({0, 90, 0});
    Object& photo = object("photo", &parent);
    tweens.rotate(photo, {0, 0, -15}, 0.5f);
    frames(5, 0.1f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1. The target is a world rotation: the parent's 90 degree turn must
    // be cancelled out in what is written to the child.
    EXPECT_NEAR(glm::abs(glm::dot(photo.transform().rotation(), eulerToQuat({0, 0, -15}))), 1.0f, 1e-5f);
}

TEST_F(TweenTest, PathEndsOnItsLastPointFacingAlongTravel) {
    // A snake that slithers 60 units towards -z, swinging 1.2 to each side, in its parent's space.
    Object& part = object("part");
    // The parent is moved but not turned. Points taken as world positions would land 80 units off,
    // while directions stay the same in both spaces, so forward() can be compared with local
    // travel below.
    part.transform().setLocalPosition({0, 0, 80});
    Object& snake = object("target", &part);
    Vec3 a(0.5f, 0, 2);
    snake.transform().setLocalPosition(a);
    std::vector<Vec3> points{a};
    // Odd points swing to +1.2 and even ones to -1.2, each 10 further along -z. The sixth and last
    // is a + (-1.2, 0, -60), the position expected at the end.
    for (int i = 1; i <= 6; ++i)
        points.push_back(a + Vec3(i % 2 ? 1.2f : -1.2f, 0, -10.0f * i));
    Tween t = tweens.localPath(snake, points, 15.0f, {.resolution = 10, .faceTravel = true, .lookAhead = 0})
                  .setEase(Ease::Linear);
    Vec3 previous = snake.transform().localPosition();
    for (int i = 0; i < 150; ++i) {
        frame(0.1f);
        Vec3 now = snake.transform().localPosition();
        // The tween lasts 15 s, which is 150 frames, and the last of them is left to the looser
        // heading check after the loop. Travel is the straight line between two frames while the
        // object faces along a curve, so the two may differ a little: a dot product of 0.95 allows
        // about 18 degrees.
        if (i < 149) {
            Vec3 travel = glm::normalize(now - previous);
            EXPECT_GT(glm::dot(snake.transform().forward(), travel), 0.95f) << "frame " << i;
        }
        previous = now;
    }
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(snake.transform().localPosition(), a + Vec3(-1.2f, 0, -60));
    EXPECT_LT(snake.transform().forward().z, -0.9f); // still heading towards -z
    frame(0.1f);
    EXPECT_EQ(snake.transform().localPosition(), a + Vec3(-1.2f, 0, -60)); // and stays there
}

// The list form starts from the object's own position, so `late` gets the six points alone, while
// the prebuilt path must contain the start `a` as its first point. Equality is exact, position and
// rotation, in every frame, and 151 frames carry the comparison one past the end of the 15 s.
TEST_F(TweenTest, APathBuiltBeforehandMovesAsOneBuiltWhenTheTweenStarts) {
    // A snake's path is built at its level's load; it must slither exactly as one built at its start.
    Object& part = object("part");
    part.transform().setLocalPosition({0, 0, 80});
    Object& late = object("late", &part);
    Object& early = object("early", &part);
    Vec3 a(0.5f, 0, 2);
    late.transform().setLocalPosition(a);
    early.transform().setLocalPosition(a);
    std::vector<Vec3> points;
    for (int i = 1; i <= 6; ++i)
        points.push_back(a + Vec3(i % 2 ? 1.2f : -1.2f, 0, -10.0f * i));
    std::vector<Vec3> from{a};
    from.insert(from.end(), points.begin(), points.end());
    PathOptions options{.resolution = 10, .faceTravel = true};
    tweens.localPath(late, points, 15.0f, options).setEase(Ease::Linear);
    // The path is given the same resolution, 10, as the options hold. The two must stay equal for
    // the frame by frame comparison to be fair, since the curve is sampled here and not by the
    // tween.
    Tween built = tweens.localPath(early, CatmullRomPath(from, 10), 15.0f, options).setEase(Ease::Linear);
    for (int i = 0; i < 151; ++i) {
        frame(0.1f);
        ASSERT_EQ(early.transform().localPosition(), late.transform().localPosition()) << "frame " << i;
        ASSERT_EQ(early.transform().localRotation(), late.transform().localRotation()) << "frame " << i;
    }
    EXPECT_FALSE(built.isActive());
}

// The object's position comes before the first listed point. The way is some 20 units in one
// second, so a hundredth of it leaves the object well within 0.5 of the origin; a path starting at
// its first point would already be 10 away.
TEST_F(TweenTest, WorldPathStartsFromWhereTheObjectIs) {
    Object& o = object("o");
    o.transform().setPosition({0, 0, 0});
    tweens.path(o, {{0, 0, 10}, {10, 0, 10}}, 1.0f).setEase(Ease::Linear);
    frame(0.01f);
    EXPECT_LT(glm::length(o.transform().position()), 0.5f);
    frame(0.99f);
    EXPECT_EQ(o.transform().position(), Vec3(10, 0, 10));
}

// A plain kill() writes nothing and calls nothing: the object keeps the 3.0 reached after three
// linear frames, onComplete is not called, and the update count stays at one for each frame
// stepped before the kill.
TEST_F(TweenTest, KilledWithoutCompletingStopsWhereItStands) {
    Object& o = object("o");
    int completed = 0, updates = 0;
    Tween t = tweens.moveLocalX(o, 10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { ++completed; });
    t.onUpdate([&] { ++updates; });
    frames(3, 0.1f);
    float stopped = localX(o);
    EXPECT_NEAR(stopped, 3.0f, 1e-4f);
    t.kill();
    EXPECT_FALSE(t.isActive());
    frames(20, 0.1f);
    EXPECT_EQ(localX(o), stopped);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(updates, 3);
}

TEST_F(TweenTest, KilledWithCompleteJumpsToTheEndAndCallsBackOnce) {
    Object& o = object("o");
    int completed = 0;
    Tween t = tweens.moveLocalX(o, 10.0f, 1.0f).onComplete([&] { ++completed; });
    frame(0.1f);
    // The jump and the callback happen inside kill(true), with no frame needed in between. By then
    // the handle has ended, so the second kill(true) and the later frames must leave the count at
    // 1.
    t.kill(true);
    EXPECT_EQ(localX(o), 10.0f);
    EXPECT_EQ(completed, 1);
    t.kill(true);
    frames(10, 0.1f);
    EXPECT_EQ(completed, 1);
    Tween waiting = tweens.moveLocalY(o, 4.0f, 1.0f).setDelay(5.0f).onComplete([&] { ++completed; });
    waiting.kill(true); // still in its delay: it starts and finishes at once
    EXPECT_EQ(o.transform().localPosition().y, 4.0f);
    EXPECT_EQ(completed, 2);
}

// kill(object) returns how many tweens it ended, here the move and the scale, and does so without
// completing them. The second call finds none left and returns 0, while the tween of `b` runs to
// its end.
TEST_F(TweenTest, KillByTargetStopsOnlyThatObjectsTweens) {
    Object& a = object("a");
    Object& b = object("b");
    int completed = 0;
    tweens.moveLocalX(a, 10.0f, 1.0f).onComplete([&] { ++completed; });
    tweens.scale(a, 2.0f, 1.0f).onComplete([&] { ++completed; });
    Tween other = tweens.moveLocalX(b, 10.0f, 1.0f);
    frame(0.5f);
    EXPECT_EQ(tweens.kill(a), 2);
    frames(10, 0.1f);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(localX(a), 10.0f);
    EXPECT_EQ(localX(b), 10.0f);
    EXPECT_EQ(tweens.kill(a), 0);
    EXPECT_FALSE(other.isActive());
}

// A handle must recognise its own tween and not just the slot, since the slot may be taken again
// by a later one. Had any call on `old` got through, `fresh` would have been killed, jumped to its
// end, looped for ever or run into the FAIL callback.
TEST_F(TweenTest, StaleHandleCannotKillTheTweenThatReusedItsSlot) {
    Object& o = object("o");
    Tween old = tweens.moveLocalX(o, 1.0f, 0.1f);
    frame(0.1f); // finishes, and its record goes back to the pool
    EXPECT_FALSE(old.isActive());
    Tween fresh = tweens.moveLocalX(o, 5.0f, 1.0f).setEase(Ease::Linear);
    old.kill();
    old.kill(true);
    old.setEase(Ease::InBack).setLoops(-1).onComplete([] { FAIL() << "stale handle reached a live tween"; });
    EXPECT_TRUE(fresh.isActive());
    frames(10, 0.1f);
    EXPECT_FALSE(fresh.isActive());
    EXPECT_EQ(localX(o), 5.0f);
    Tween none; // never made: all calls are harmless
    none.kill();
    EXPECT_FALSE(none.isActive());
}

// Three loops of 1 s are stepped to 1.25, 2.75 and 3.0 s in all. The second frame crosses the loop
// end at 2 s and stands 0.75 into the third. At 3.0 the value stays on the end, 1, without going
// back to the start, and onComplete is called once for the whole tween, not per loop.
TEST_F(TweenTest, LoopingTweenRestartsFromItsStart) {
    Object& o = object("o");
    int completed = 0;
    tweens.moveLocalX(o, 1.0f, 1.0f).setEase(Ease::Linear).setLoops(3).onComplete([&] { ++completed; });
    frame(1.25f);
    EXPECT_NEAR(localX(o), 0.25f, 1e-5f); // the time past the first loop's end carries into the second
    frame(1.5f);
    EXPECT_NEAR(localX(o), 0.75f, 1e-5f);
    EXPECT_EQ(completed, 0);
    frame(0.25f);
    EXPECT_EQ(localX(o), 1.0f);
    EXPECT_EQ(completed, 1);
}

// A time scale of 0 gives the game-time tween steps of no length, so `p` stays at 0, while the
// real-time one gets the full five tenths of a second.
TEST_F(TweenTest, RealTimeTweenIgnoresTheTimeScale) {
    Object& o = object("o");
    Object& p = object("p");
    tweens.moveLocalX(o, 1.0f, 1.0f).setEase(Ease::Linear).setTimeMode(TimeMode::Real);
    tweens.moveLocalX(p, 1.0f, 1.0f).setEase(Ease::Linear);
    scene.time().setTimeScale(0.0f);
    frames(5, 0.1f);
    EXPECT_NEAR(localX(o), 0.5f, 1e-5f);
    EXPECT_EQ(localX(p), 0.0f);
}

// The new tween is not stepped in the frame that made it, so x is still exactly 1 afterwards. It
// then starts from that 1, and half of its second brings it to 1 + (2 - 1) * 0.5 = 1.5.
TEST_F(TweenTest, TweenMadeByACallbackStartsInTheNextStep) {
    Object& o = object("o");
    Tween second;
    tweens.moveLocalX(o, 1.0f, 0.1f).onComplete([&] {
        second = tweens.moveLocalX(o, 2.0f, 1.0f).setEase(Ease::Linear);
    });
    frame(0.1f);
    EXPECT_EQ(localX(o), 1.0f);
    EXPECT_TRUE(second.isActive());
    frame(0.5f);
    EXPECT_NEAR(localX(o), 1.5f, 1e-5f);
}

// A negative duration and NaN are both logged and then handled as zero: the first step writes the
// target and completes. The endless loop count must be overruled here, because loops of no length
// would use up no time and the step could not get past them.
TEST_F(TweenTest, BadDurationsAreReportedAndTreatedAsZero) {
    test::LogCapture log;
    Object& o = object("o");
    int completed = 0;
    tweens.moveLocalX(o, 3.0f, -1.0f).onComplete([&] { ++completed; });
    tweens.moveLocalY(o, 4.0f, std::numeric_limits<float>::quiet_NaN()).setLoops(-1);
    EXPECT_TRUE(log.hasError("duration"));
    frame(0.016f);
    EXPECT_EQ(o.transform().localPosition(), Vec3(3, 4, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.activeCount(), 0); // a zero-length tween cannot loop forever
}

// The failing tween is made first, so `good` is stepped after the exception. The throw must be
// caught around the single tween, logged with its message, and end only that tween; the frame goes
// on with the rest.
TEST_F(TweenTest, AThrowingCallbackStopsItsTweenOnly) {
    test::LogCapture log;
    Object& o = object("o");
    Object& p = object("p");
    Tween bad = tweens.moveLocalX(o, 1.0f, 1.0f).onUpdate([] { throw std::runtime_error("boom"); });
    Tween good = tweens.moveLocalX(p, 1.0f, 1.0f);
    frame(0.1f);
    EXPECT_TRUE(log.hasError("boom"));
    EXPECT_FALSE(bad.isActive());
    EXPECT_TRUE(good.isActive());
}

// Sequences: timelines of tweens, intervals and callbacks; loops that restart; no time lost.

#include "motion_fixture.h"
#include "tests/support/log_capture.h"

#include <string>
#include <vector>

using namespace engine;
using test::MotionTest;

using SequenceTest = MotionTest;

// Runs sequences through whole frames and checks where objects stand and which callbacks ran, in
// what order. Items are placed on a timeline by append, join, insert and interval; a frame then
// carries the clock across as many items as it covers, handing leftover time to the next item or
// loop. Building is possible only before the first step, and a wrong build logs an error. Killing
// a sequence drops what is left, unless completion is asked for.
TEST_F(SequenceTest, NoTimeIsLostBetweenOneStepAndTheNext) {
    // A 1 s move then a 1 s move, stepped at 0.3 s frames, ends at exactly 2.0 s: in the seventh frame.
    Object& o = object("o");
    int completedAtFrame = 0, frameNo = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.moveLocalX(o, 1.0f, 1.0f).setEase(Ease::Linear))
        .append(tweens.moveLocalX(o, 3.0f, 1.0f).setEase(Ease::Linear))
        .onComplete([&] { completedAtFrame = frameNo; });
    // The fourth frame reaches 1.2 s: the first move ends at x = 1 and the remaining 0.2 s carries
    // the second to 1 + 2 · 0.2 = 1.4. The second move therefore starts from where the first one
    // ended, not from x when it was built.
    const float expected[] = {0.3f, 0.6f, 0.9f, 1.4f, 2.0f, 2.6f, 3.0f};
    for (float x : expected) {
        ++frameNo;
        frame(0.3f);
        EXPECT_NEAR(localX(o), x, 1e-5f) << "frame " << frameNo;
    }
    EXPECT_EQ(completedAtFrame, 7);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, FingerHintLoopsForeverWithTheDefaultEase) {
    Object& finger = object("Finger");
    Sequence s = tweens.sequence(&finger);
    s.append(tweens.moveLocalX(finger, -240.0f, 1.0f))
        .append(tweens.moveLocalX(finger, 0.0f, 1.0f))
        .setLoops(-1);
    struct Case {
        float at;
        float x;
    };
    // Out-quad: three quarters of the way at half time.
    const Case cases[] = {{0.5f, -180.0f}, {1.0f, -240.0f}, {1.5f, -60.0f},   {2.0f, 0.0f},
                          {2.5f, -180.0f}, {3.5f, -60.0f},  {100.5f, -180.0f}};
    float now = 0.0f;
    for (const Case& c : cases) {
        while (now < c.at - 1e-4f) {
            frame(0.05f);
            now += 0.05f;
        }
        EXPECT_NEAR(localX(finger), c.x, 0.05f) << "at " << c.at;
    }
    EXPECT_TRUE(s.isActive());
}

TEST_F(SequenceTest, EachLoopRestartsFromTheStartValuesAndRunsItsCallbacksAgain) {
    Object& label = object("label");
    std::vector<std::string> calls;
    Sequence s = tweens.sequence();
    s.appendCallback([&] { calls.push_back("begin"); })
        .append(tweens.scale(label, 2.0f, 1.0f).setEase(Ease::Linear).onComplete([&] {
            calls.push_back("scaled");
        }))
        .appendCallback([&] { calls.push_back("end"); })
        .setLoops(3)
        .onComplete([&] { calls.push_back("done"); });
    frame(1.25f); // into the second loop: scale rewound to 1, then a quarter of the way again
    EXPECT_NEAR(label.transform().localScale().x, 1.25f, 1e-5f);
    // The second "begin" shows that the same frame finished one loop and entered the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "scaled", "end", "begin"}));
    // 6.25 s in total is well past the 3 s of three loops; the surplus is dropped, and "done"
    // comes once, after the last loop.
    frame(5.0f);
    EXPECT_EQ(label.transform().localScale(), Vec3(2.0f));
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "scaled", "end", "begin", "scaled", "end", "begin",
                                               "scaled", "end", "done"}));
}

TEST_F(SequenceTest, JoinInsertAndIntervalPlaceItemsOnTheTimeline) {
    Object& photo = object("Photo");
    std::vector<std::pair<std::string, float>> calls;
    float now = 0.0f;
    // The name is captured by value because the parameter ends when mark returns; the clock is
    // captured by reference so that it is read when the callback fires.
    auto mark = [&](const char* name) { return [&, name] { calls.emplace_back(name, now); }; };
    Sequence s = tweens.sequence();
    // Scale and rotation both span 0 to 0.5 s, the interval reaches 1.0 s, and the callback sits
    // there. The inserted one goes to 0.25 s without moving the others, and fires in the frame
    // that ends at 0.3 s.
    s.append(tweens.scale(photo, 0.7f, 0.5f))
        .join(tweens.rotate(photo, {0, 0, -15}, 0.5f)) // alongside the scale
        .appendInterval(0.5f)
        .appendCallback(mark("after interval"))
        .insertCallback(0.25f, mark("inserted"))
        .onComplete(mark("done"));
    for (int i = 0; i < 12; ++i) {
        now += 0.1f;
        frame(0.1f);
        // The fifth frame ends at 0.5 s, where both tweens reach their end values.
        if (i == 4) {
            EXPECT_EQ(photo.transform().localScale(), Vec3(0.7f));
            // Euler angles are read back in the range from 0 to 360, so -15 comes out as 345.
            EXPECT_NEAR(photo.transform().eulerAngles().z, 345.0f, 1e-3f);
        }
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, "inserted");
    EXPECT_NEAR(calls[0].second, 0.3f, 1e-4f);
    EXPECT_EQ(calls[1].first, "after interval");
    EXPECT_NEAR(calls[1].second, 1.0f, 1e-4f);
    EXPECT_EQ(calls[2].first, "done");
}

TEST_F(SequenceTest, NestedLoopingPulseThenWait) {
    // A pulse pair played five times (1 s), then a 0.2 s wait, then the answer.
    Object& label = object("label");
    Sequence pulse = tweens.sequence();
    // One pair takes 0.2 s, so five take 1 s; the wait brings the callback to 1.2 s, which is 48
    // frames of 0.025 s.
    pulse.append(tweens.scale(label, 1.3f, 0.1f)).append(tweens.scale(label, 1.0f, 0.1f)).setLoops(5);
    int answeredAtFrame = 0, frameNo = 0, peaks = 0;
    Sequence countDown = tweens.sequence();
    countDown.append(pulse).appendInterval(0.2f).appendCallback([&] { answeredAtFrame = frameNo; });
    bool wasUp = false;
    for (frameNo = 1; frameNo <= 80; ++frameNo) {
        frame(0.025f);
        bool up = label.transform().localScale().x > 1.29f;
        // Counts only the change from below to above, so one peak is never counted twice.
        if (up && !wasUp) ++peaks;
        wasUp = up;
    }
    EXPECT_EQ(peaks, 5);
    EXPECT_EQ(answeredAtFrame, 48); // 1.2 s
    EXPECT_EQ(label.transform().localScale(), Vec3(1.0f));
}

TEST_F(SequenceTest, OneLongFrameRunsEveryItemInTimelineOrder) {
    std::vector<int> order;
    Sequence s = tweens.sequence();
    s.appendCallback([&] { order.push_back(1); })
        .appendInterval(0.5f)
        .appendCallback([&] { order.push_back(2); })
        .appendInterval(0.5f)
        .appendCallback([&] { order.push_back(3); })
        .onComplete([&] { order.push_back(4); });
    // One step far longer than the 1 s timeline must still run each callback in timeline order,
    // and completion last.
    frame(10.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SequenceTest, KilledSequenceRunsNothingMoreAndItsTweensReadFinished) {
    Object& o = object("o");
    int calls = 0;
    Tween move = tweens.moveLocalX(o, 1.0f, 1.0f).setEase(Ease::Linear);
    Sequence s = tweens.sequence();
    s.append(move).appendCallback([&] { ++calls; }).onComplete([&] { ++calls; });
    frame(0.5f);
    s.kill();
    EXPECT_FALSE(s.isActive());
    // The handle of a tween inside the sequence follows the sequence's end.
    EXPECT_FALSE(move.isActive());
    frames(20, 0.1f);
    EXPECT_NEAR(localX(o), 0.5f, 1e-5f);
    EXPECT_EQ(calls, 0);
}

TEST_F(SequenceTest, KilledWithCompleteFinishesTheLoopItIsIn) {
    Object& o = object("o");
    std::vector<std::string> calls;
    Sequence s = tweens.sequence();
    s.append(tweens.moveLocalX(o, 1.0f, 1.0f).onComplete([&] { calls.push_back("move"); }))
        .appendCallback([&] { calls.push_back("callback"); })
        .setLoops(-1)
        .onComplete([&] { calls.push_back("done"); });
    frame(0.5f);
    // Completing plays the rest of the current loop, callbacks included, then onComplete. Endless
    // looping does not start another round.
    s.kill(true);
    EXPECT_EQ(localX(o), 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"move", "callback", "done"}));
    frames(5, 0.5f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SequenceTest, CallbackMayKillItsOwnSequence) {
    int after = 0;
    Sequence s = tweens.sequence();
    // The kill comes from inside the sequence's own step, so the step has to stop before the next
    // callback, which is due at the same time.
    s.appendCallback([&] { s.kill(); }).appendCallback([&] { ++after; }).onComplete([&] { ++after; });
    frame(0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, WrongBuildsAreReportedAndChangeNothing) {
    test::LogCapture log;
    Object& o = object("o");
    Tween running = tweens.moveLocalX(o, 1.0f, 1.0f);
    // One frame is enough to start the tween on its own, after which no sequence may take it.
    frame(0.1f);
    Sequence s = tweens.sequence();
    s.append(running); // already started on its own
    EXPECT_TRUE(log.hasError("before it has started"));
    // Cleared after each case, so that an earlier error cannot satisfy the next check.
    log.clear();
    Tween fresh = tweens.moveLocalY(o, 1.0f, 1.0f);
    Sequence other = tweens.sequence();
    s.append(fresh);
    other.append(fresh); // one sequence only
    EXPECT_TRUE(log.hasError("one sequence only"));
    log.clear();
    // Appending a sequence to itself is refused by the same rule as a second parent.
    s.append(s);
    EXPECT_TRUE(log.hasError("one sequence only"));
    log.clear();
    frame(0.1f);
    s.appendInterval(1.0f); // started
    EXPECT_TRUE(log.hasError("once it has started"));
    log.clear();
    Tween forever = tweens.moveLocalZ(o, 1.0f, 0.1f).setLoops(-1);
    int done = 0;
    Sequence third = tweens.sequence();
    third.append(forever).onComplete([&] { ++done; });
    EXPECT_TRUE(log.hasError("cannot loop forever"));
    frames(3, 0.1f);
    // The endless tween was refused, so this sequence stayed empty and completed instead of
    // waiting for it.
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, EmptySequenceCompletesAtItsFirstStep) {
    int done = 0;
    // Endless loops of zero length would never use up a frame's time, so an empty sequence
    // completes once despite the loop count.
    tweens.sequence().setLoops(-1).onComplete([&] { ++done; });
    frame(0.016f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

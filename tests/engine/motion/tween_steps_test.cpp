// Adjacent tweens of one kind are stepped by one call, with the curve and the setter inlined. What a
// tween's setter does to the tweens after it in the same step (ends them, changes their ease, pauses
// their owner, makes new motions, throws) must show exactly as if each were stepped alone, in the
// order the tweens were made, and every kind of setter and every ease must write what it did before.

#include "motion_fixture.h"
#include "tests/support/log_capture.h"

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace engine;
using test::MotionTest;

namespace {

using WriteLog = std::vector<std::pair<int, float>>;

// One setter type for many tweens, so that they make one run; `hook` lets a test act from inside it.
struct LoggedSetter {
    int id;
    WriteLog* log;
    std::function<void(int id)>* hook;
    void operator()(float v) const {
        log->emplace_back(id, v);
        if (*hook) (*hook)(id);
    }
};

class TweenStepsTest : public MotionTest {
protected:
    WriteLog log;
    std::function<void(int)> hook;
    std::vector<Tween> made;

    // Linear from 0 to 1 over a second; its number is its place in `made`.
    Tween add(Object* owner = nullptr) {
        const int id = static_cast<int>(made.size());
        made.push_back(tweens.fromTo<float>(0.0f, 1.0f, 1.0f, LoggedSetter{id, &log, &hook}, owner)
                           .setEase(Ease::Linear));
        return made.back();
    }
    // The writes of one frame of 0.1 s.
    WriteLog step() {
        log.clear();
        frame(0.1f);
        return log;
    }
};

void expectWrites(const WriteLog& got, const WriteLog& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first) << "write " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-5f) << "write " << i;
    }
}

} // namespace

TEST_F(TweenStepsTest, ASetterThatEndsTheNextTweenIsSeenInTheSameStep) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "killed with complete" : "killed");
        tweens.killAll();
        made.clear();
        hook = nullptr;
        for (int i = 0; i < 3; ++i)
            add();
        step();
        hook = [&](int id) {
            if (id == 0) made[1].kill(complete);
        };
        WriteLog written = step();
        if (complete)
            expectWrites(written, {{0, 0.2f}, {1, 1.0f}, {2, 0.2f}});
        else
            expectWrites(written, {{0, 0.2f}, {2, 0.2f}});
        EXPECT_FALSE(made[1].isActive());
        hook = nullptr;
        expectWrites(step(), {{0, 0.3f}, {2, 0.3f}});
    }
}

TEST_F(TweenStepsTest, AnEaseChangedByAnEarlierSetterHoldsInTheSameStep) {
    for (int i = 0; i < 3; ++i)
        add();
    step();
    hook = [&](int id) {
        if (id == 0) made[1].setEase(Ease::InQuad);
    };
    expectWrites(step(), {{0, 0.2f}, {1, 0.04f}, {2, 0.2f}});
}

TEST_F(TweenStepsTest, AnOwnerPausedByAnEarlierSetterSkipsItsTweenInTheSameStep) {
    Object& owner = object("owner");
    add();
    add(&owner);
    add();
    step();
    hook = [&](int id) {
        if (id == 0) owner.setActive(false);
    };
    expectWrites(step(), {{0, 0.2f}, {2, 0.2f}});
    hook = nullptr;
    owner.setActive(true);
    expectWrites(step(), {{0, 0.3f}, {1, 0.2f}, {2, 0.3f}}); // resumed where it stopped
}

TEST_F(TweenStepsTest, AThrowingSetterStopsOnlyItsTweenAndTheRestStillStep) {
    test::LogCapture errors;
    for (int i = 0; i < 3; ++i)
        add();
    step();
    hook = [](int id) {
        if (id == 1) throw std::runtime_error("setter broke");
    };
    expectWrites(step(), {{0, 0.2f}, {1, 0.2f}, {2, 0.2f}});
    EXPECT_TRUE(errors.hasError("setter broke"));
    EXPECT_FALSE(made[1].isActive());
    EXPECT_TRUE(made[2].isActive());
    hook = nullptr;
    expectWrites(step(), {{0, 0.3f}, {2, 0.3f}});
}

TEST_F(TweenStepsTest, TweensMadeByASetterWaitForTheNextStepWhileTheListMoves) {
    for (int i = 0; i < 3; ++i)
        add();
    step();
    bool madeThem = false;
    hook = [&](int id) {
        if (id != 0 || madeThem) return;
        madeThem = true;
        for (int i = 0; i < 150; ++i) // more than a pool chunk: the step list grows and moves
            add();
    };
    expectWrites(step(), {{0, 0.2f}, {1, 0.2f}, {2, 0.2f}});
    WriteLog next = step();
    ASSERT_EQ(next.size(), 153u);
    EXPECT_EQ(next[3].first, 3);
    EXPECT_NEAR(next[3].second, 0.1f, 1e-5f);
}

namespace {

WriteLog* g_log = nullptr;
void writeThroughAPointer(float v) {
    g_log->emplace_back(12, v);
}

} // namespace

TEST_F(TweenStepsTest, EverySetterKindWritesInTheOrderTheTweensWereMade) {
    g_log = &log;
    int calls = 0;
    auto counting = [this, calls](float v) mutable { // its own state must carry from step to step
        log.emplace_back(13, static_cast<float>(++calls) + v);
    };
    add(); // 0
    tweens.fromTo<float>(0.0f, 1.0f, 1.0f, [this](float v) { log.emplace_back(10, v); })
        .setEase(Ease::Linear);
    tweens.fromTo<float>(0.0f, 1.0f, 1.0f, &writeThroughAPointer).setEase(Ease::Linear);
    tweens.fromTo<float>(0.0f, 1.0f, 1.0f, counting).setEase(Ease::Linear);
    tweens
        .fromTo<float>(0.0f, 1.0f, 1.0f,
                       InplaceFunction<void(float)>([this](float v) { log.emplace_back(14, v); }))
        .setEase(Ease::Linear);
    tweens
        .fromTo<float>(0.0f, 1.0f, 1.0f,
                       std::function<void(float)>([this](float v) { log.emplace_back(15, v); }))
        .setEase(Ease::Linear);
    Tween empty = tweens.fromTo<float>(0.0f, 1.0f, 1.0f, std::function<void(float)>()).setEase(Ease::Linear);
    Tween none = tweens.fromTo<float>(0.0f, 1.0f, 1.0f, nullptr).setEase(Ease::Linear);
    add(); // 1, after the others
    expectWrites(step(), {{0, 0.1f}, {10, 0.1f}, {12, 0.1f}, {13, 1.1f}, {14, 0.1f}, {15, 0.1f}, {1, 0.1f}});
    expectWrites(step(), {{0, 0.2f}, {10, 0.2f}, {12, 0.2f}, {13, 2.2f}, {14, 0.2f}, {15, 0.2f}, {1, 0.2f}});
    EXPECT_TRUE(empty.isActive()); // a tween without a setter still runs its time
    EXPECT_TRUE(none.isActive());
    g_log = nullptr;
}

TEST_F(TweenStepsTest, EveryEaseWritesExactlyItsCurve) {
    // The cheap curves are inlined in the step and the rest called: either way the value is the curve's.
    std::vector<float> values(kEaseCount, -1.0f);
    for (std::size_t e = 0; e < kEaseCount; ++e)
        tweens.fromTo<float>(2.0f, 5.0f, 0.8f, [&values, e](float v) { values[e] = v; })
            .setEase(static_cast<Ease>(e))
            .setLoops(-1);
    frame(0.1f);
    frame(0.25f);
    for (std::size_t e = 0; e < kEaseCount; ++e) {
        const double time = static_cast<double>(0.1f) + static_cast<double>(0.25f);
        const float p =
            evaluateEase(static_cast<Ease>(e), static_cast<float>(time / static_cast<double>(0.8f)));
        EXPECT_EQ(values[e], 2.0f + (5.0f - 2.0f) * p) << easeName(static_cast<Ease>(e));
    }
}

TEST_F(TweenStepsTest, AnUpdateCallbackGivenByASetterIsCalledInTheSameStep) {
    // One given to the setter's own tween and one to the next: both are called in this step, after
    // their tween's write, as a tween stepped alone calls them.
    for (int i = 0; i < 3; ++i)
        add();
    step();
    std::vector<int> order;
    hook = [&](int id) {
        order.push_back(id);
        if (id != 0) return;
        made[0].onUpdate([&] { order.push_back(100); });
        made[1].onUpdate([&] { order.push_back(101); });
    };
    expectWrites(step(), {{0, 0.2f}, {1, 0.2f}, {2, 0.2f}});
    EXPECT_EQ(order, (std::vector<int>{0, 100, 1, 101, 2}));
}

TEST_F(TweenStepsTest, EachTweenFollowsItsOwnClockWhereTheModesAlternate) {
    scene.time().setTimeScale(0.5f);
    add();
    add().setTimeMode(TimeMode::Real);
    add();
    add().setTimeMode(TimeMode::Real);
    expectWrites(step(), {{0, 0.05f}, {1, 0.1f}, {2, 0.05f}, {3, 0.1f}});
    hook = [&](int id) {
        if (id == 0) made[2].setTimeMode(TimeMode::Real); // changed by a setter: seen at once
    };
    expectWrites(step(), {{0, 0.1f}, {1, 0.2f}, {2, 0.15f}, {3, 0.2f}});
}

TEST_F(TweenStepsTest, APausedFrameAndAVeryLongTweenWriteWhatTheLongWayWrites) {
    // A frame of no game time writes every value again where it stands; a tween longer than a run
    // step takes writes exactly its curve all the same.
    add();
    add();
    step();
    scene.time().setTimeScale(0.0f);
    expectWrites(step(), {{0, 0.1f}, {1, 0.1f}});
    scene.time().setTimeScale(1.0f);
    float value = -1.0f;
    tweens.fromTo<float>(0.0f, 1.0f, 1000.0f, [&value](float v) { value = v; }).setEase(Ease::OutQuad);
    add();
    frame(0.1f);
    frame(0.25f);
    const double time = static_cast<double>(0.1f) + static_cast<double>(0.25f);
    EXPECT_EQ(value, evaluateEase(Ease::OutQuad, static_cast<float>(time / 1000.0)));
}

TEST_F(TweenStepsTest, ALoopEndingInsideARunWritesItsEndItsStartAndTheRestInOrder) {
    add();
    made.push_back(tweens.fromTo<float>(0.0f, 1.0f, 0.25f, LoggedSetter{1, &log, &hook})
                       .setEase(Ease::Linear)
                       .setLoops(2)
                       .onComplete([this] { log.emplace_back(99, 0.0f); }));
    add();
    step();
    step();
    expectWrites(step(), {{0, 0.3f}, {1, 1.0f}, {1, 0.0f}, {1, 0.2f}, {2, 0.3f}});
    expectWrites(step(), {{0, 0.4f}, {1, 0.6f}, {2, 0.4f}});
    expectWrites(step(), {{0, 0.5f}, {1, 1.0f}, {99, 0.0f}, {2, 0.5f}}); // its last loop: it completes
    EXPECT_FALSE(made[1].isActive());
    expectWrites(step(), {{0, 0.6f}, {2, 0.6f}});
}

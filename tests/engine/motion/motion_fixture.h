#pragma once
// A scene with the tween service and a frame that runs the steps in the engine's order.

#include "engine/core/scene.h"
#include "engine/motion/tweens.h"

#include <gtest/gtest.h>

namespace test {

class MotionTest : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::Tweens tweens{scene};
    // The objects go while the service still exists, as in the engine.
    ~MotionTest() override { scene.clear(); }

    void frame(float dt) {
        scene.time().advance(dt);
        scene.runPendingStarts();
        scene.runUpdates();
        tweens.stepSequencesAndTimers();
        tweens.stepTweens();
        scene.runLateUpdates();
        scene.destroyPending();
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    // Frames of `dt` until `done` holds; the number of frames it took, or -1 past `limit`.
    template <class Done>
    int framesUntil(Done done, float dt, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            frame(dt);
            if (done()) return i;
        }
        return -1;
    }
    engine::Object& object(const char* name, engine::Object* parent = nullptr) {
        return scene.createObject(name, parent);
    }
    static float localX(engine::Object& o) { return o.transform().localPosition().x; }
};

} // namespace test

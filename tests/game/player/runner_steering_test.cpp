// The steering alone: a pointer and a camera in, a sideways speed out.

#include "engine/core/scene.h"
#include "engine/platform/pointer.h"
#include "engine/render/camera.h"
#include "game/player/player_define.h"
#include "game/player/runner_steering.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using game::RunnerSteering;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const engine::Vec3 kRunner{0, 0, 25};

class RunnerSteeringTest : public ::testing::Test {
protected:
    RunnerSteeringTest() {
        engine::Object& object = scene.createObject("Main Camera");
        camera = &object.addComponent<engine::Camera>();
        object.transform().setPosition(engine::Vec3(0, 6, 17));
        object.transform().setEulerAngles(engine::Vec3(25, 0, 0));
    }
    // One frame: these pointer events, then the step.
    float frame(std::vector<engine::PointerEvent> events, float dt = kDt) {
        pointer.beginFrame();
        for (const auto& e : events)
            pointer.apply(e);
        return steering.Step(&pointer, camera, kRunner, dt);
    }
    // The drag's offset for a finger at x after a press at startX, at the runner's depth.
    float offset(float startX, float x, float y) const {
        float depth = camera->worldToScreenPoint(kRunner).z;
        return (camera->screenToWorldPoint(engine::Vec3(x, y, depth)).x -
                camera->screenToWorldPoint(engine::Vec3(startX, y, depth)).x) *
               game::PlayerDefine::SteerGain;
    }
    static engine::PointerEvent at(engine::PointerEvent::Type type, float x) { return {0, type, {x, 300}}; }

    engine::Scene scene;
    engine::Camera* camera = nullptr;
    engine::Pointer pointer;
    RunnerSteering steering;
};

using Type = engine::PointerEvent::Type;

TEST_F(RunnerSteeringTest, TheRunnerMovesByTheChangeOfTheDragsOffset) {
    EXPECT_EQ(frame({at(Type::Down, 200)}), 0) << "the first frame of a drag steers nothing";
    EXPECT_TRUE(steering.Dragging());
    EXPECT_EQ(frame({}), 0) << "a still finger steers nothing";
    EXPECT_NEAR(frame({at(Type::Move, 260)}), offset(200, 260, 300) / kDt, 1e-3);
    EXPECT_EQ(frame({}), 0);
    EXPECT_NEAR(frame({at(Type::Move, 230)}), (offset(200, 230, 300) - offset(200, 260, 300)) / kDt, 1e-3);
    EXPECT_EQ(frame({at(Type::Up, 230)}), 0);
    EXPECT_FALSE(steering.Dragging());
    EXPECT_EQ(frame({at(Type::Move, 400)}), 0) << "no drag without a finger down";
}

TEST_F(RunnerSteeringTest, WhatStopsOrDefersASteer) {
    const struct {
        const char* name;
        bool pointer, camera;
        float dt;
    } cases[] = {
        {"no pointer", false, true, kDt}, {"no camera", true, false, kDt}, {"time stopped", true, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerSteering s;
        pointer.beginFrame();
        pointer.apply(at(Type::Down, 200));
        s.Step(&pointer, camera, kRunner, kDt);
        pointer.beginFrame();
        pointer.apply(at(Type::Move, 260));
        EXPECT_EQ(s.Step(c.pointer ? &pointer : nullptr, c.camera ? camera : nullptr, kRunner, c.dt), 0);
        // The next frame with everything there steers by the whole change since the press.
        pointer.beginFrame();
        EXPECT_NEAR(s.Step(&pointer, camera, kRunner, kDt), offset(200, 260, 300) / kDt, 1e-3);
        pointer.apply(at(Type::Up, 260));
    }
}

TEST_F(RunnerSteeringTest, TheStartingPressSteersFromTheNextFrameAndAReleaseWithANewPressBeginsAgain) {
    pointer.apply(at(Type::Down, 100));
    steering.BeginAt(pointer.position());
    EXPECT_NEAR(frame({at(Type::Move, 140)}), offset(100, 140, 300) / kDt, 1e-3);
    // Up and down again in one frame: a new drag from the new press, no step.
    EXPECT_EQ(frame({at(Type::Up, 140), at(Type::Down, 300)}), 0);
    EXPECT_TRUE(steering.Dragging());
    EXPECT_EQ(frame({}), 0);
    steering.Reset();
    EXPECT_FALSE(steering.Dragging());
}

} // namespace

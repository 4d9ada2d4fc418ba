// The follow camera: the sideways share, the easing, the stop, and the offset from the start pose.

#include "game/player/camera_flow.h"
#include "tests/game/player/runner_world.h"

#include <gtest/gtest.h>

using namespace game;
using test::RunnerWorld;

namespace {

// Puts a CameraFlow on the world's camera and gives it a target at z = 25, so each test moves the
// target, steps frames and reads the camera's position or goal.
class CameraFlowTest : public ::testing::Test {
protected:
    CameraFlowTest() {
        target = &world.scene.createObject("target");
        target->transform().setPosition(engine::Vec3(0, 0, 25));
        flow = &world.cameraObject->addComponent<CameraFlow>();
        flow->SetFlowTarget(target);
    }
    engine::Vec3 cameraPos() const { return world.cameraObject->transform().position(); }

    RunnerWorld world;
    engine::Object* target = nullptr;
    CameraFlow* flow = nullptr;
};

TEST_F(CameraFlowTest, FollowsDistanceAndHeightButOnlyAShareOfTheSideways) {
    // The camera starts at (0, 6, 17) and the target at (0, 0, 25); the offset is camera minus
    // target.
    EXPECT_EQ(flow->Offset(), engine::Vec3(0, 6, -8));
    EXPECT_EQ(flow->Goal(target->transform().position()), cameraPos()); // the start pose itself
    target->transform().setPosition(engine::Vec3(2, 0.5f, 30));
    engine::Vec3 goal = flow->Goal(target->transform().position());
    // The target's 2 units sideways count at 0.22, while height and distance carry over whole: 0.5
    // + 6 and 30 - 8.
    EXPECT_NEAR(goal.x, 0.44f, 1e-6);
    EXPECT_NEAR(goal.y, 6.5f, 1e-6);
    EXPECT_NEAR(goal.z, 22, 1e-6);
}

TEST_F(CameraFlowTest, ClosesAQuarterOfTheLagPerFrameAtSixtyFramesPerSecond) {
    target->transform().setPosition(engine::Vec3(0, 0, 31.5f));
    world.frame();
    EXPECT_NEAR(cameraPos().z, 17 + 6.5f * 0.25f, 1e-4);
    world.frame();
    // The goal is 31.5 - 8 = 23.5, a lag of 6.5; each frame leaves three quarters of it, so two
    // leave 0.5625.
    EXPECT_NEAR(cameraPos().z, 17 + 6.5f * (1 - 0.75f * 0.75f), 1e-4);
    // A long frame jumps onto the goal rather than past it.
    world.frame({}, 0.5f);
    EXPECT_NEAR(cameraPos().z, 23.5f, 1e-4);
}

TEST_F(CameraFlowTest, WithoutATargetTheCameraStaysWhereItIs) {
    flow->SetFlowTarget(nullptr);
    target->transform().setPosition(engine::Vec3(4, 0, 80));
    world.frames(10);
    // Still the start pose, though the former target went 55 units ahead.
    EXPECT_EQ(cameraPos(), engine::Vec3(0, 6, 17));
}

TEST_F(CameraFlowTest, TheSwingEndsInAFullFollowFromTheSideView) {
    flow->SetFlowState(FlowState::Rotate);
    world.frames(30);
    EXPECT_EQ(flow->State(), FlowState::Rotate);
    // Makes 61 frames in all: the swing must outlast 30 frames and be over by now.
    world.frames(31);
    EXPECT_EQ(flow->State(), FlowState::EndFlow);
    EXPECT_NEAR(world.camera->fieldOfView(), 65, 1e-3);
    EXPECT_NEAR(cameraPos().x, 9, 1e-3);
    EXPECT_NEAR(cameraPos().y, 18, 1e-3);
    target->transform().setPosition(engine::Vec3(2, 0, 25));
    // Sideways now counts in full: 9 + 2, not 9 + 0.44.
    EXPECT_NEAR(flow->Goal(target->transform().position()).x, 11, 1e-3);
}

} // namespace

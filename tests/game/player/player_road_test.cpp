// The runner on a road with physics: it stands and runs on it, and steering off its edge ends the run.

#include "engine/physics/physics_world.h"
#include "game/core/event_msg.h"
#include "game/flow/game_main.h"
#include "tests/game/player/runner_world.h"

#include <functional>
#include <gtest/gtest.h>

using namespace game;
using test::RunnerWorld;

namespace {

class PlayerRoadTest : public ::testing::Test {
protected:
    PlayerRoadTest() {
        engine::Object& road = world.scene.createObject("road");
        road.transform().setPosition(engine::Vec3(0, -0.5f, 80));
        road.addComponent<engine::BoxCollider>().setSize(engine::Vec3(4, 1, 200));
        GameMain::Instance(world.scene).RegisterMessage(EventMsgID::Result, MessageHandler::Of(onResult));
        data = world.newRun();
        world.player->GameStart();
    }
    ~PlayerRoadTest() override { world.scene.clear(); } // while the physics world still exists
    void frame(std::vector<engine::PointerEvent> events = {}) {
        world.frame(std::move(events));
        physics.detectTriggers();
    }

    RunnerWorld world;
    engine::PhysicsWorld physics{world.scene};
    std::shared_ptr<UnitData> data;
    std::vector<bool> results;
    std::function<void(EventMsgArgs*)> onResult = [this](EventMsgArgs* a) {
        results.push_back(static_cast<EventMsgArgs_Result*>(a)->Win);
    };
};

TEST_F(PlayerRoadTest, RunsOnTheRoadAndDiesWhenSteeredOffIt) {
    for (int i = 0; i < 60; ++i)
        frame();
    engine::Vec3 p = world.runner->transform().position();
    EXPECT_NEAR(p.y, 0, 0.05f);
    EXPECT_NEAR(p.z, 25 + 6.5f, 0.05f);
    EXPECT_EQ(data->State, PlayerState::Move);

    // A long drag to the right carries the runner past the road's edge at x = 2; it falls and dies.
    frame({RunnerWorld::down(100, 300)});
    for (int i = 1; i <= 20; ++i)
        frame({RunnerWorld::move(100.0f + 20.0f * float(i), 300)});
    EXPECT_GT(world.runner->transform().position().x, 2.5f);
    for (int i = 0; i < 120 && data->State == PlayerState::Move; ++i)
        frame();
    EXPECT_EQ(data->Property, 0);
    EXPECT_EQ(data->State, PlayerState::None);
    for (int i = 0; i < 70; ++i)
        frame();
    EXPECT_EQ(results, std::vector<bool>{false});
}

} // namespace

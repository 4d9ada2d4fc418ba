/*
 * Tests place objects with box or capsuleBody, move them through their transforms and call frame,
 * whose trigger pass reports to components on both objects. A TriggerLog keeps those reports as
 * text in arrival order, so a test can compare the whole history. gtest builds a new fixture for
 * each test, so scene and world start fresh.
 */
#pragma once
// A scene with a physics world, frames stepped in the engine's order, and a component that
// records the trigger reports it hears.

#include "engine/core/scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace test {

struct TriggerLog : engine::Component {
    std::vector<std::string> events; // "enter other" / "exit other"
    void onTriggerEnter(engine::Collider& other) override {
        events.push_back("enter " + other.object().name());
    }
    void onTriggerExit(engine::Collider& other) override {
        events.push_back("exit " + other.object().name());
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events)
            n += e == event;
        return n;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::Scene scene;
    // Declared after scene, which it refers to, so it is built later and destroyed first.
    engine::PhysicsWorld world{scene};

    void frame(float dt = 1.0f / 60.0f) {
        scene.time().advance(dt);
        scene.runPendingStarts();
        scene.runUpdates();
        // Runs after the updates, so moves made there or before the call count in this same frame.
        world.detectTriggers();
        scene.runLateUpdates();
        scene.destroyPending();
    }

    engine::Object& box(const std::string& name, const engine::Vec3& at, const engine::Vec3& size,
                        bool trigger) {
        engine::Object& o = scene.createObject(name);
        o.transform().setPosition(at);
        auto& c = o.addComponent<engine::BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }

    // A moving body: a rigid body with an upright capsule.
    engine::Object& capsuleBody(const std::string& name, const engine::Vec3& at, bool trigger = false) {
        engine::Object& o = scene.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::RigidBody>();
        auto& c = o.addComponent<engine::CapsuleCollider>();
        c.setRadius(0.3f);
        c.setHeight(1.6f);
        // Half the height, so the capsule spans y 0 to 1.6 and the object's position is at its
        // feet.
        c.setCenter({0, 0.8f, 0});
        c.setTrigger(trigger);
        return o;
    }
};

} // namespace test

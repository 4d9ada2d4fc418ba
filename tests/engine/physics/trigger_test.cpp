// Trigger contacts: one enter per overlap start and one exit at its end, per pair of objects,
// whichever side moves and however it is moved.

#include "physics_fixture.h"

#include <cmath>
#include <functional>

using namespace engine;
using test::TriggerLog;

namespace {

class Triggers : public test::PhysicsTest {};

// Both objects' components hear, each with the other's collider.
TEST_F(Triggers, EnterOnceWhenOverlapStartsExitOnceWhenLeft) {
    Object& gate = box("gate", {0, 0.5f, 10}, {4, 1, 1}, true);
    auto& gateLog = gate.addComponent<TriggerLog>();
    Object& runner = capsuleBody("runner", {0, 0, 0});
    auto& runnerLog = runner.addComponent<TriggerLog>();
    for (int i = 0; i < 60; ++i) {
        runner.transform().translate({0, 0, 0.35f});
        frame();
    }
    EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter runner", "exit runner"}));
    EXPECT_EQ(runnerLog.events, (std::vector<std::string>{"enter gate", "exit gate"}));
    EXPECT_EQ(world.contactCount(), 0u);
}

TEST_F(Triggers, StayingInsideReportsNothingMore) {
    auto& log = box("pad", {0, 0, 0}, {2, 2, 2}, true).addComponent<TriggerLog>();
    capsuleBody("runner", {0, 0, 0});
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter runner"}));
    EXPECT_EQ(world.contactCount(), 1u);
}

// The runner's root carries a controller and a capsule: still one contact.
TEST_F(Triggers, ObjectWithTwoCollidersEntersOnce) {
    auto& log = box("diamond", {0, 0.5f, 2}, {1, 1, 1}, true).addComponent<TriggerLog>();
    Object& runner = capsuleBody("runner", {0, 0, 0});
    auto& cc = runner.addComponent<CharacterController>();
    cc.setRadius(0.3f);
    cc.setHeight(1.6f);
    cc.setCenter({0, 0.8f, 0});
    for (int i = 0; i < 20; ++i) {
        runner.transform().translate({0, 0, 0.3f});
        frame();
    }
    EXPECT_EQ(log.count("enter runner"), 1);
    EXPECT_EQ(log.count("exit runner"), 1);
}

// What a tag-filtering relay sees of the other side.
struct TagFilter : Component {
    std::string wanted;
    int accepted = 0;
    void onTriggerEnter(Collider& other) override { accepted += other.object().compareTag(wanted); }
};

TEST_F(Triggers, OtherObjectsTagIsReachableFromTheCollider) {
    struct Case {
        const char* tag;
        int accepted;
    };
    for (Case c : {Case{"Player", 1}, Case{"Monster", 0}, Case{"Untagged", 0}}) {
        SCOPED_TRACE(c.tag);
        scene.clear();
        auto& filter = box("snake", {0, 0.5f, 0}, {1, 1, 1}, true).addComponent<TagFilter>();
        filter.wanted = "Player";
        Object& body = capsuleBody("body", {0, 0, 5});
        body.setTag(c.tag);
        frame();
        body.transform().setPosition({0, 0, 0});
        frame();
        EXPECT_EQ(filter.accepted, c.accepted);
    }
}

// A snake moved each frame by setting its position, onto a capsule that stands still.
TEST_F(Triggers, TriggerMovedByItsTransformOntoStillCapsuleFires) {
    Object& snake = box("snake", {0, 0.5f, 8}, {0.6f, 0.6f, 1.5f}, true);
    auto& log = snake.addComponent<TriggerLog>();
    capsuleBody("runner", {0.5f, 0, 0});
    for (int i = 0; i < 240 && log.events.empty(); ++i) {
        snake.transform().setPosition(snake.transform().position() + Vec3(0, 0, -4.0f / 60));
        frame();
    }
    ASSERT_EQ(log.events, (std::vector<std::string>{"enter runner"}));
    // The overlap starts once the box's near edge (0.2 to the side of the capsule's axis) comes
    // within the radius: half the box's length plus sqrt(0.3² - 0.2²) in front of the capsule.
    EXPECT_NEAR(snake.transform().position().z, 0.75f + std::sqrt(0.05f), 4.0f / 60);
}

// The runner at the finish: its capsule a trigger on a kinematic body, walking into a floor trigger.
TEST_F(Triggers, KinematicTriggerBodyEnteringTriggerFires) {
    auto& floorLog = box("trigger", {0, 0.1f, 3}, {6, 0.2f, 0.5f}, true).addComponent<TriggerLog>();
    Object& runner = capsuleBody("runner", {0, 0, 0}, true);
    runner.getComponent<RigidBody>()->setKinematic(true);
    runner.getComponent<RigidBody>()->setUseGravity(false);
    auto& runnerLog = runner.addComponent<TriggerLog>();
    for (int i = 0; i < 30; ++i) {
        runner.transform().translate({0, 0, 0.2f});
        frame();
    }
    EXPECT_EQ(floorLog.events, (std::vector<std::string>{"enter runner", "exit runner"}));
    EXPECT_EQ(runnerLog.events, (std::vector<std::string>{"enter trigger", "exit trigger"}));
}

// Turning the runner's solid capsule into a trigger while inside a trigger keeps the one contact.
TEST_F(Triggers, ChangingTheTriggerFlagInsideKeepsTheContact) {
    auto& log = box("floor", {0, 0, 0}, {4, 2, 4}, true).addComponent<TriggerLog>();
    Object& runner = capsuleBody("runner", {0, 0, 0});
    frame();
    runner.getComponent<CapsuleCollider>()->setTrigger(true);
    frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter runner"}));
}

TEST_F(Triggers, PiecesWithoutABodyNeverReportEachOther) {
    auto& log = box("diamond", {0, 0.5f, 0}, {1, 1, 1}, true).addComponent<TriggerLog>();
    box("road", {0, 0, 0}, {10, 1, 100}, false);
    box("gate", {0, 0.5f, 0}, {2, 1, 1}, true);
    frame();
    EXPECT_TRUE(log.events.empty());
}

TEST_F(Triggers, TwoSolidsReportNothing) {
    auto& log = box("wall", {0, 0, 0}, {1, 2, 1}, false).addComponent<TriggerLog>();
    capsuleBody("runner", {0, 0, 0});
    frame();
    EXPECT_TRUE(log.events.empty());
}

TEST_F(Triggers, LayersSwitchedOffInTheMatrixDoNotMeet) {
    world.setLayerName(8, "Obstacle");
    ASSERT_EQ(world.layerFromName("Obstacle"), 8);
    EXPECT_EQ(world.layerFromName("Default"), 0);
    EXPECT_EQ(world.layerFromName("Nowhere"), -1);
    Object& gate = box("gate", {0, 0, 0}, {2, 2, 2}, true);
    gate.setLayer(8);
    auto& log = gate.addComponent<TriggerLog>();
    capsuleBody("runner", {0, 0, 5});
    world.setLayerCollision(0, 8, false);
    EXPECT_FALSE(world.layersCollide(8, 0));
    Object& runner = *scene.find("runner");
    runner.transform().setPosition({0, 0, 0});
    frame();
    EXPECT_TRUE(log.events.empty());
    world.setLayerCollision(8, 0, true);
    frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter runner"}));
}

TEST_F(Triggers, DeactivatedWhileInsideGivesTheOtherSideAnExit) {
    Object& pickup = box("pickup", {0, 0.5f, 0}, {1, 1, 1}, true);
    auto& pickupLog = pickup.addComponent<TriggerLog>();
    Object& runner = capsuleBody("runner", {0, 0, 0});
    auto& runnerLog = runner.addComponent<TriggerLog>();
    frame();
    pickup.setActive(false);
    frame();
    EXPECT_EQ(runnerLog.events, (std::vector<std::string>{"enter pickup", "exit pickup"}));
    EXPECT_EQ(pickupLog.events, (std::vector<std::string>{"enter runner"})); // inactive: hears nothing
    pickup.setActive(true);
    frame();
    EXPECT_EQ(runnerLog.count("enter pickup"), 2);
}

TEST_F(Triggers, DestroyedWhileInsideLeavesNoStaleContact) {
    Object& pickup = box("pickup", {0, 0.5f, 0}, {1, 1, 1}, true);
    capsuleBody("runner", {0, 0, 0});
    frame();
    ASSERT_EQ(world.contactCount(), 1u);
    scene.destroy(&pickup);
    frame();
    frame();
    EXPECT_EQ(world.contactCount(), 0u);
    EXPECT_EQ(world.colliderCount(), 1u);
    // A new piece in the same place is a new contact.
    auto& log = box("pickup2", {0, 0.5f, 0}, {1, 1, 1}, true).addComponent<TriggerLog>();
    frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter runner"}));
}

// Callbacks that hide, destroy and add pieces while the reports are going out.
struct Reactor : Component {
    enum class Act { Hide, DestroyNow, DestroyLater, Spawn } act;
    explicit Reactor(Act a) : act(a) {}
    void onTriggerEnter(Collider&) override {
        switch (act) {
        case Act::Hide:
            object().setActive(false);
            break;
        case Act::DestroyNow:
            scene().destroyImmediate(&object());
            break;
        case Act::DestroyLater:
            scene().destroy(&object());
            break;
        case Act::Spawn: {
            Object& o = scene().createObject("spawned");
            o.transform().setPosition(transform().position());
            o.addComponent<BoxCollider>().setTrigger(true);
            o.addComponent<TriggerLog>();
            break;
        }
        }
    }
};

TEST_F(Triggers, CallbacksMayHideDestroyAndAddPieces) {
    for (auto act :
         {Reactor::Act::Hide, Reactor::Act::DestroyNow, Reactor::Act::DestroyLater, Reactor::Act::Spawn}) {
        SCOPED_TRACE(static_cast<int>(act));
        scene.clear();
        Object& piece = box("piece", {0, 0.5f, 0}, {1, 1, 1}, true);
        piece.addComponent<Reactor>(act);
        piece.addComponent<TriggerLog>(); // after the reactor: may never hear
        box("other", {0, 0.5f, 0}, {1, 1, 1}, true).addComponent<TriggerLog>();
        Object& runner = capsuleBody("runner", {0, 0, 0});
        auto& runnerLog = runner.addComponent<TriggerLog>();
        frame();
        frame();
        EXPECT_EQ(runnerLog.count("enter other"), 1);
        int pieceEnters = runnerLog.count("enter piece");
        EXPECT_EQ(pieceEnters, act == Reactor::Act::DestroyNow ? 0 : 1);
        if (act == Reactor::Act::Spawn) {
            Object* spawned = scene.find("spawned");
            ASSERT_NE(spawned, nullptr);
            EXPECT_EQ(spawned->getComponent<TriggerLog>()->events,
                      (std::vector<std::string>{"enter runner"}));
        }
        if (act == Reactor::Act::Hide) {
            EXPECT_EQ(runnerLog.count("exit piece"), 1);
        }
    }
}

TEST_F(Triggers, WorldMadeAfterTheCollidersTakesThemIn) {
    Scene other;
    Object& gate = other.createObject("gate");
    gate.addComponent<BoxCollider>().setTrigger(true);
    auto& log = gate.addComponent<TriggerLog>();
    Object& runner = other.createObject("runner");
    runner.addComponent<RigidBody>();
    runner.addComponent<SphereCollider>();
    PhysicsWorld late(other);
    EXPECT_EQ(other.service<PhysicsWorld>(), &late);
    EXPECT_EQ(late.colliderCount(), 2u);
    late.detectTriggers();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter runner"}));
}

// Many triggers along a course, with some long and some far away, found through the broad phase.
TEST_F(Triggers, BroadPhaseFindsTriggersAlongALongCourse) {
    box("road", {0, -0.5f, 500}, {10, 1, 1000}, false);
    box("faraway", {0, 0, 1e6f}, {1, 1, 1}, true);
    // Placements no course has, which must neither crash the index nor hide the others.
    box("edge of floats", {0, 0, 3e38f}, {1, 1, 1}, true);
    box("other edge", {0, 0, -3e38f}, {1, 1, 1}, true);
    box("nan", {0, std::nanf(""), 5}, {1, 1, 1}, true);
    box("infinite", {0, 0, INFINITY}, {1, 1, 1}, true);
    std::vector<TriggerLog*> logs;
    for (int i = 0; i < 50; ++i)
        logs.push_back(
            &box(std::string("t").append(std::to_string(i)), {0, 0.5f, 2.0f + i * 3.0f}, {1, 1, 0.5f}, true)
                 .addComponent<TriggerLog>());
    Object& runner = capsuleBody("runner", {0, 0, 0});
    for (int i = 0; i < 800; ++i) {
        runner.transform().translate({0, 0, 0.2f});
        frame();
    }
    for (TriggerLog* log : logs)
        EXPECT_EQ(log->events, (std::vector<std::string>{"enter runner", "exit runner"}));
}

} // namespace

namespace {

// Enough pieces that the broad phase builds its cells; then one is carried elsewhere.
TEST_F(Triggers, PieceMovedAfterTheIndexWasBuiltIsFoundWhereItIsNow) {
    for (int i = 0; i < 60; ++i)
        box("still", {4, 0.5f, i * 2.0f}, {1, 1, 1}, true);
    Object& moved = box("moved", {0, 0.5f, 10}, {1, 1, 0.5f}, true);
    auto& log = moved.addComponent<TriggerLog>();
    Object& runner = capsuleBody("runner", {0, 0, 0});
    frame();
    moved.transform().setPosition({0, 0.5f, 40});
    for (int i = 0; i < 300; ++i) {
        runner.transform().translate({0, 0, 0.2f});
        frame();
        if (i == 60) {
            EXPECT_TRUE(log.events.empty()) << "nothing left where it stood";
        }
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter runner", "exit runner"}));
}

// A still course is not rebuilt each frame, so every way an ancestor or the trigger itself can be
// moved must be noticed: each case settles for some frames, makes one change, and the next frame enters.
TEST_F(Triggers, ATriggerMovedThroughItsChainOfParentsIsSeenAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Object&grand, Object&parent, Object&trigger)> place, change;
    };
    const Case cases[] = {
        {"parent's local position",
         [](Object&, Object& p, Object&) {
             p.transform().setLocalPosition({0, 0, 10});
         },
         [](Object&, Object& p, Object&) {
             p.transform().setLocalPosition({0, 0, 0});
         }},
        {"grandparent's world position",
         [](Object&, Object& p, Object&) {
             p.transform().setLocalPosition({0, 0, 10});
         },
         [](Object& g, Object&, Object&) {
             g.transform().setPosition({0, 0, -10});
         }},
        {"parent's rotation about a pivot",
         [](Object&, Object& p, Object& t) {
             p.transform().setLocalPosition({0, 0, 5});
             t.transform().setLocalPosition({0, 0.5f, 5});
         },
         [](Object&, Object& p, Object&) {
             p.transform().setLocalEulerAngles({0, 180, 0});
         }},
        {"parent's scale",
         [](Object&, Object&, Object& t) {
             t.transform().setLocalPosition({0, 0.5f, 4});
         },
         [](Object&, Object& p, Object&) {
             p.transform().setLocalScale({1, 1, 0.05f});
         }},
        {"a new parent, local placement kept",
         [](Object& g, Object&, Object& t) {
             g.transform().setLocalPosition({0, 0, -10});
             t.setParent(nullptr);
             t.transform().setLocalPosition({0, 0.5f, 10});
         },
         [](Object& g, Object&, Object& t) { t.setParent(&g, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.clear();
        Object& grand = scene.createObject("grand");
        Object& parent = scene.createObject("parent", &grand);
        Object& trigger = box("trigger", {0, 0.5f, 0}, {1, 1, 1}, true);
        trigger.setParent(&parent, false);
        auto& log = trigger.addComponent<TriggerLog>();
        capsuleBody("runner", {0, 0, 0});
        c.place(grand, parent, trigger);
        for (int i = 0; i < 5; ++i)
            frame();
        ASSERT_TRUE(log.events.empty()) << "placed away from the runner";
        c.change(grand, parent, trigger);
        frame();
        EXPECT_EQ(log.events, (std::vector<std::string>{"enter runner"}));
    }
}

// A trigger moved to another branch follows that branch from then on, and no longer the one it left.
TEST_F(Triggers, ATriggerMovedToAnotherBranchFollowsItsNewParent) {
    Object& left = scene.createObject("left");
    Object& right = scene.createObject("right");
    left.transform().setPosition({0, 0, 20});
    right.transform().setPosition({0, 0, 40});
    Object& trigger = box("trigger", {0, 0.5f, 0}, {1, 1, 1}, true);
    trigger.setParent(&left, false);
    auto& log = trigger.addComponent<TriggerLog>();
    capsuleBody("runner", {0, 0, 0});
    frame();
    trigger.setParent(&right, false);
    frame();
    left.transform().setPosition({0, 0, 0});
    frame();
    EXPECT_TRUE(log.events.empty()) << "the branch it left moved onto the runner";
    right.transform().setPosition({0, 0, 0.2f});
    frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter runner"}));
}

// Only colliders that moved or changed are looked at again each frame: a still trigger whose own
// parameters, flag or layer change must be seen at the next frame.
TEST_F(Triggers, AStillTriggerThatChangesIsSeenAtTheNextFrame) {
    world.setLayerCollision(0, 8, false);
    struct Case {
        const char* name;
        float z; // where the trigger stands, the runner at 0
        std::function<void(Object& trigger)> change;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"grown onto the runner",
         2,
         [](Object& t) {
             t.getComponent<BoxCollider>()->setSize({1, 1, 4});
         },
         {"enter runner"}},
        {"its centre moved onto the runner",
         2,
         [](Object& t) {
             t.getComponent<BoxCollider>()->setCenter({0, 0, -2});
         },
         {"enter runner"}},
        {"set on a layer that does not meet",
         0,
         [](Object& t) { t.setLayer(8); },
         {"enter runner", "exit runner"}},
        {"made solid",
         0,
         [](Object& t) { t.getComponent<BoxCollider>()->setTrigger(false); },
         {"enter runner", "exit runner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.clear();
        Object& trigger = box("trigger", {0, 0.5f, c.z}, {1, 1, 1}, true);
        auto& log = trigger.addComponent<TriggerLog>();
        capsuleBody("runner", {0, 0, 0});
        for (int i = 0; i < 5; ++i)
            frame();
        c.change(trigger);
        frame();
        EXPECT_EQ(log.events, c.events);
    }
}

} // namespace

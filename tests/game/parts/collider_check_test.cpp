// The trigger relay: which colliders count, once-only contacts, floor crossings and a relay without a part.

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/parts/collider_check.h"
#include "game/parts/part_base.h"

#include <gtest/gtest.h>

using game::ColliderCheck;

namespace {

// Walks a tagged visitor in and out of a trigger box and counts the calls that ColliderCheck
// passes on to its part. The part only counts, and Relay wires part, trigger and visitor together
// with the visitor starting outside. Contacts are found only when step() runs the physics
// detection, so enter() and leave() each move the visitor and then step once. Tests set the
// relay's fields before the first enter(), because that step also runs the pending starts.
struct CountingPart : game::PartBase {
    int enters = 0, exits = 0, floors = 0;
    void TriggerEnter(engine::Collider&) override { ++enters; }
    void TriggerExit(engine::Collider&) override { ++exits; }
    void TriggerFloor() override { ++floors; }
};

// A part with its relay at the origin and a body that walks in and out of it.
struct Relay {
    // Declared first because the physics world and the objects below are built from it; the
    // references among them are valid only as long as the scene lives.
    engine::Scene scene;
    engine::PhysicsWorld physics{scene};
    engine::Object& partObject = scene.createObject("part");
    CountingPart& part = partObject.addComponent<CountingPart>();
    engine::Object& trigger = scene.createObject("trigger", &partObject);
    ColliderCheck* check = nullptr;
    engine::Object& visitor = scene.createObject("visitor");

    explicit Relay(const char* visitorTag) {
        auto& box = trigger.addComponent<engine::BoxCollider>();
        box.setTrigger(true);
        check = &trigger.addComponent<ColliderCheck>();
        check->Own = &part;
        visitor.setTag(visitorTag);
        visitor.addComponent<engine::SphereCollider>();
        visitor.addComponent<engine::RigidBody>();
        visitor.transform().setPosition({0, 0, 10});
    }
    void step() {
        // Starts come before detection, so the relay has already started when its first contact
        // arrives.
        scene.runPendingStarts();
        physics.detectTriggers();
    }
    void enter() {
        visitor.transform().setPosition({0, 0, 0});
        step();
    }
    void leave() {
        visitor.transform().setPosition({0, 0, 10});
        step();
    }
};

struct TagCase {
    ColliderCheck::CheckTagEnum checkTag;
    const char* visitorTag;
    bool accepted;
};

} // namespace

TEST(ColliderCheck, RelaysOnlyTheCollidersItsTagFilterAccepts) {
    // The Player_Monster rows show that this setting also lets "Untagged" through; it does not
    // mean only those two tags.
    const TagCase cases[] = {
        {ColliderCheck::CheckTagEnum::Player, "Player", true},
        {ColliderCheck::CheckTagEnum::Player, "Monster", false},
        {ColliderCheck::CheckTagEnum::Player, "Untagged", false},
        {ColliderCheck::CheckTagEnum::Monster, "Monster", true},
        {ColliderCheck::CheckTagEnum::Monster, "Player", false},
        {ColliderCheck::CheckTagEnum::Player_Monster, "Untagged", true},
        {ColliderCheck::CheckTagEnum::Player_Monster, "Player", true},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.visitorTag);
        Relay relay(c.visitorTag);
        relay.check->CheckTag = c.checkTag;
        relay.enter();
        // Leaving matters too: the filter must hold back exits as well as enters.
        relay.leave();
        EXPECT_EQ(relay.part.enters, c.accepted ? 1 : 0);
        EXPECT_EQ(relay.part.exits, c.accepted ? 1 : 0);
    }
}

TEST(ColliderCheck, CheckOnceIgnoresEveryLaterContact) {
    for (bool once : {false, true}) {
        Relay relay("Player");
        relay.check->CheckOnce = once;
        // Three round trips give three separate contacts, so the part counts 3 without CheckOnce
        // and 1 with it.
        for (int i = 0; i < 3; ++i) {
            relay.enter();
            relay.leave();
        }
        EXPECT_EQ(relay.part.enters, once ? 1 : 3);
    }
}

TEST(ColliderCheck, AFloorTriggerHidesItsMarkerAtStartAndStillRelaysCrossings) {
    Relay relay("Player");
    // Made a child of the trigger before the first step, so it is already there to be hidden when
    // the relay starts.
    engine::Object& marker = relay.scene.createObject("marker", &relay.trigger);
    relay.check->TriggerFloor = true;
    relay.check->TriggerShow = false;
    relay.enter();
    EXPECT_FALSE(marker.activeSelf());
    // A crossing is reported through TriggerFloor in place of TriggerEnter, and leaving the floor
    // trigger reports no exit.
    EXPECT_EQ(relay.part.floors, 1);
    EXPECT_EQ(relay.part.enters, 0);
    relay.leave();
    EXPECT_EQ(relay.part.exits, 0);
}

TEST(ColliderCheck, WithoutItsPartEveryContactIsIgnored) {
    Relay relay("Player");
    relay.check->Own = nullptr;
    relay.check->CheckOnce = true;
    relay.enter();
    // A contact ignored for lack of a part must not use up the single one that CheckOnce allows.
    EXPECT_FALSE(relay.check->Entered());
    relay.check->Own = &relay.part;
    // The visitor is still inside when the part is set, so it has to leave before entering can
    // count as a new contact.
    relay.leave();
    relay.enter();
    EXPECT_EQ(relay.part.enters, 1);
}

// Service singletons: made on first use under their class name, found again afterwards, registered
// when placed in the scene, and a second component of the class removing itself.

#include "game/core/mono_singleton.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// A component that counts its own registrations is taken through the life of a scene's single
// instance: made on first read, taken over from a placed component, refused to a second one and
// free again after destruction.
struct Counter : MonoSingleton<Counter> {
    int awakes = 0;
    void awake() override {
        MonoSingleton::awake();
        // The base awake has to run first, as it settles who is registered; a refused component
        // keeps its count at 0.
        if (IsRegistered()) ++awakes;
    }
};

} // namespace

TEST(MonoSingletonTest, FirstReadMakesItOnAnObjectNamedAfterTheClassLaterReadsFindIt) {
    engine::Scene scene;
    // Existing looks without making anything, so the next read is still the first.
    EXPECT_EQ(Counter::Existing(scene), nullptr);
    Counter& first = Counter::Instance(scene);
    EXPECT_EQ(first.object().name(), "Counter");
    EXPECT_EQ(&Counter::Instance(scene), &first);
    EXPECT_EQ(first.awakes, 1);
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST(MonoSingletonTest, PlacedComponentRegistersAndIsRenamed) {
    engine::Scene scene;
    Counter& placed = scene.createObject("Services").addComponent<Counter>();
    EXPECT_EQ(&Counter::Instance(scene), &placed);
    EXPECT_EQ(placed.object().name(), "Counter");
}

TEST(MonoSingletonTest, SecondComponentRemovesItselfAndLeavesItsObject) {
    engine::Scene scene;
    Counter& first = Counter::Instance(scene);
    engine::Object& other = scene.createObject("Other");
    Counter& second = other.addComponent<Counter>();
    EXPECT_FALSE(second.IsRegistered());
    EXPECT_EQ(&Counter::Instance(scene), &first);
    // The refused component can still be read until this call, which is why IsRegistered is asked
    // before it.
    scene.destroyPending();
    EXPECT_EQ(other.getComponent<Counter>(), nullptr);
    EXPECT_EQ(other.name(), "Other");
    EXPECT_EQ(first.awakes, 1);
}

TEST(MonoSingletonTest, DestroyedInstanceIsMadeAfreshOnTheNextRead) {
    engine::Scene scene;
    Counter& first = Counter::Instance(scene);
    scene.destroyImmediate(&first.object());
    EXPECT_EQ(Counter::Existing(scene), nullptr);
    Counter& fresh = Counter::Instance(scene);
    // Addresses are not compared, since a new object may reuse freed memory; the count of 1 shows
    // that awake ran on this one.
    EXPECT_EQ(fresh.awakes, 1);
    EXPECT_EQ(Counter::Existing(scene), &fresh);
}

TEST(MonoSingletonTest, EachSceneHasItsOwn) {
    engine::Scene a, b;
    EXPECT_NE(&Counter::Instance(a), &Counter::Instance(b));
}

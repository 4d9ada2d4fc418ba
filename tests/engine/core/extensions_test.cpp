// The small helpers on vectors and scene objects: one component replaced, flat distances, one axis of a
// position, the component of a kind found or added, every child destroyed.

#include "engine/core/object_extensions.h"
#include "engine/core/scene.h"
#include "engine/core/vector_extensions.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct Counter final : Component {
    int value = 0;
};

} // namespace

TEST(VectorExtensions, ReplaceOneComponentAndKeepTheOthers) {
    const Vec3 v{1, 2, 3};
    struct Case {
        Vec3 got, want;
    };
    const Case cases[] = {
        {withX(v, 9), {9, 2, 3}},
        {withY(v, -9), {1, -9, 3}},
        {withZ(v, 0.5f), {1, 2, 0.5f}},
        {withAxis(v, Axis::X, 7), {7, 2, 3}},
        {withAxis(v, Axis::Y, 7), {1, 7, 3}},
        {withAxis(v, Axis::Z, 7), {1, 2, 7}},
    };
    for (const Case& c : cases)
        expectNear(c.got, c.want);
    EXPECT_EQ(withX(Vec2(1, 2), 5), Vec2(5, 2));
    EXPECT_EQ(withY(Vec2(1, 2), 5), Vec2(1, 5));
}

TEST(VectorExtensions, FlatPartsIgnoreHeight) {
    struct Case {
        Vec3 a, b;
        float distance;
        Vec3 direction;
    };
    const Case cases[] = {
        {{0, 0, 0}, {3, 0, 4}, 5, {0.6f, 0, 0.8f}},
        {{0, 10, 0}, {3, -7, 4}, 5, {0.6f, 0, 0.8f}}, // heights differ: the same on the ground
        {{1, 0, 1}, {1, 50, 1}, 0, {0, 0, 0}},        // straight above: no direction
        {{-2, 1, 5}, {-2, 1, -1}, 6, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(flatDistance(c.a, c.b), c.distance, 1e-5f);
        EXPECT_NEAR(flatDistance(c.b, c.a), c.distance, 1e-5f);
        expectNear(flatDirection(c.a, c.b), c.direction);
    }
    expectNear(flat({4, -3, 2}), {4, 0, 2});
}

TEST(ObjectExtensions, SetOneAxisOfAPositionKeepsTheOthers) {
    Scene scene;
    Object& parent = scene.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    Object& child = scene.createObject("Child", &parent);
    child.transform().setLocalPosition({1, 2, 3});

    setLocalPositionAxis(child.transform(), Axis::Y, 5);
    expectNear(child.transform().localPosition(), {1, 5, 3});
    expectNear(child.transform().position(), {11, 5, 3});

    // World: the parent's offset counts, the local position follows.
    setPositionAxis(child.transform(), Axis::X, 0);
    expectNear(child.transform().position(), {0, 5, 3});
    expectNear(child.transform().localPosition(), {-10, 5, 3});
}

TEST(ObjectExtensions, GetOrAddComponentAddsOnlyWhenMissing) {
    Scene scene;
    Object& object = scene.createObject("Holder");
    Counter& added = getOrAddComponent<Counter>(object);
    added.value = 4;
    Counter& again = getOrAddComponent<Counter>(object);
    EXPECT_EQ(&again, &added);
    EXPECT_EQ(object.components().size(), 1u);

    // One marked for destruction no longer counts: a fresh one comes.
    scene.destroy(&added);
    Counter& fresh = getOrAddComponent<Counter>(object);
    EXPECT_NE(&fresh, &added);
    EXPECT_EQ(fresh.value, 0);
}

TEST(ObjectExtensions, DestroyChildrenTakesEffectAtTheEndOfTheFrameAndKeepsTheObject) {
    Scene scene;
    Object& root = scene.createObject("Root");
    Object& a = scene.createObject("A", &root);
    scene.createObject("Grandchild", &a);
    scene.createObject("B", &root);
    Object& c = scene.createObject("C", &root);
    scene.destroy(&c); // already going: not counted again

    EXPECT_EQ(destroyChildren(root), 2u);
    EXPECT_EQ(root.childCount(), 3u); // still there until the frame ends
    scene.destroyPending();
    EXPECT_EQ(root.childCount(), 0u);
    EXPECT_EQ(scene.find("Root"), &root);
    EXPECT_EQ(scene.find("Root/A/Grandchild"), nullptr);
    EXPECT_EQ(destroyChildren(root), 0u);
}

// Hierarchy, paths, re-parenting and world placement.

#include "engine/core/scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Hierarchy, FindBySlashPathIncludesInactiveChildren) {
    Scene scene;
    Object& game = scene.createObject("Game");
    Object& top = scene.createObject("Top", &game);
    Object& diamond = scene.createObject("Diamond", &top);
    Object& txt = scene.createObject("Txt", &diamond);
    top.setActive(false);
    EXPECT_EQ(game.find("Top/Diamond/Txt"), &txt);
    EXPECT_EQ(scene.find("Game/Top/Diamond"), &diamond);
    EXPECT_EQ(scene.find("Game"), &game);
    EXPECT_EQ(game.find("Top/Missing"), nullptr);
    EXPECT_EQ(game.find(""), nullptr);
    EXPECT_EQ(txt.path(), "Game/Top/Diamond/Txt");
}

TEST(Hierarchy, FirstChildOfAGivenNameWinsInChildOrder) {
    Scene scene;
    Object& root = scene.createObject("r");
    Object& first = scene.createObject("same", &root);
    scene.createObject("same", &root);
    EXPECT_EQ(root.find("same"), &first);
    first.setAsLastSibling();
    EXPECT_EQ(root.find("same"), root.child(0));
    EXPECT_EQ(first.siblingIndex(), 1);
}

TEST(Hierarchy, ReparentKeepsWorldOrLocalPlacement) {
    Scene scene;
    Object& parent = scene.createObject("p");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    Object& a = scene.createObject("a");
    a.transform().setLocalPosition({1, 2, 3});
    a.setParent(&parent, true);
    expectNear(a.transform().position(), {1, 2, 3});
    expectNear(a.transform().lossyScale(), {1, 1, 1});

    Object& b = scene.createObject("b");
    b.transform().setLocalPosition({0, 0, 1});
    b.setParent(&parent, false);
    expectNear(b.transform().localPosition(), {0, 0, 1});
    // +z turned 90 degrees about y points along +x; scaled by 2 and moved by the parent.
    expectNear(b.transform().position(), {12, 0, 0});

    b.setParent(nullptr, true);
    expectNear(b.transform().position(), {12, 0, 0});
    EXPECT_EQ(scene.roots().size(), 2u); // p and b; a stays under p
}

TEST(Hierarchy, ReparentUnderOwnDescendantIsRefused) {
    Scene scene;
    Object& a = scene.createObject("a");
    Object& b = scene.createObject("b", &a);
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(Hierarchy, ActiveInHierarchyFollowsParents) {
    Scene scene;
    Object& a = scene.createObject("a");
    Object& b = scene.createObject("b", &a);
    Object& c = scene.createObject("c");
    c.setActive(false);
    a.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    b.setParent(&c);
    EXPECT_FALSE(b.activeInHierarchy());
    c.setActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
}

TEST(Math, EulerRoundTripAndAxes) {
    struct Case {
        Vec3 euler;
    } cases[] = {{{0, 0, 0}}, {{30, 45, 60}}, {{0, 270, 0}}, {{350, 10, 5}}, {{89, 0, 0}}};
    for (const auto& c : cases) {
        Vec3 back = quatToEuler(eulerToQuat(c.euler));
        Quat q1 = eulerToQuat(c.euler), q2 = eulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    expectNear(forward(eulerToQuat({0, 90, 0})), {1, 0, 0});
    expectNear(forward(eulerToQuat({90, 0, 0})), {0, -1, 0});
    expectNear(forward(lookRotation({0, 0, -1})), {0, 0, -1});
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    expectNear(moveTowards(Vec3(0), Vec3(10, 0, 0), 3), {3, 0, 0});
    expectNear(moveTowards(Vec3(0), Vec3(1, 0, 0), 3), {1, 0, 0});
}

TEST(Time, ScaleStretchesGameTimeButNotRealTime) {
    GameTime time;
    time.advance(0.5);
    time.setTimeScale(0.3f);
    time.advance(1.0);
    EXPECT_NEAR(time.time(), 0.8, 1e-6);
    EXPECT_NEAR(time.realtimeSinceStartup(), 1.5, 1e-9);
    EXPECT_NEAR(time.deltaTime(), 0.3f, 1e-6);
    EXPECT_EQ(time.frameCount(), 2);
    time.setTimeScale(-1);
    EXPECT_EQ(time.timeScale(), 0.0f);
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(3, 7);
        EXPECT_EQ(x, b.range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        float f = a.range(-1.0f, 1.0f);
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.range(5, 5), 5);
}

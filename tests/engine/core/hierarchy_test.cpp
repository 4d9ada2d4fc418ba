// Hierarchy, paths, re-parenting and world placement.

#include "engine/core/scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {
// Exercises the scene tree and the helpers for math, time and random numbers that go with it. The
// tree tests change objects through Scene, Object and Transform, then read back paths, placement,
// active state and change stamps. The two tests on change stamps run their steps in order on one
// scene, so each step starts from what the earlier ones left. Placement is compared within a small
// tolerance, since it passes through rotations and scales.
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
    // A search from the scene starts with the root's own name, while one from an object starts
    // with its children. An empty path finds nothing, not the object itself.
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
    // With `first` moved to the end, the other child of that name stands at index 0 and is found
    // instead.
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
    // Keeping the world placement means new local values: under a parent scaled by 2, a world
    // scale of 1 needs a local scale of 0.5.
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
    // Taking this would make each the other's ancestor, cut both off from the roots and leave any
    // walk up the parents without an end. The call changes nothing.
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
    // The own flag of `b` was never turned off, so it becomes active as soon as its new parent is,
    // although its former parent is still inactive.
    c.setActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
}

namespace {
struct Marker : Component {};
} // namespace

// What a system keeping derived state of a subtree relies on: every change of the hierarchy shows on the
// object changed and on each object above it, and on nothing beside it.
TEST(Hierarchy, ChangesShowOnTheObjectAndAboveIt) {
    Scene scene;
    Object& root = scene.createObject("Root");
    Object& branch = scene.createObject("Branch", &root);
    Object& leaf = scene.createObject("Leaf", &branch);
    Object& aside = scene.createObject("Aside", &root);
    Object& elsewhere = scene.createObject("Elsewhere");
    Marker* marker = &leaf.addComponent<Marker>();
    struct Case {
        const char* name;
        std::function<void()> change;
        Object* changed; // the object whose own reading moves; null: only readings of a subtree move
        Object* below;   // the lowest object whose subtree reading moves
    };
    // The order of the rows matters. The child destroyed is the one created in the row before, and
    // the move to Aside decides which parents the last row climbs. Leaf is the only child of
    // Branch when it is moved among its siblings, and the call still has to count as a change.
    const Case cases[] = {
        {"deactivated", [&] { leaf.setActive(false); }, &leaf, &leaf},
        {"activated", [&] { leaf.setActive(true); }, &leaf, &leaf},
        {"a component disabled", [&] { marker->setEnabled(false); }, &leaf, &leaf},
        {"a component added", [&] { leaf.addComponent<Marker>(); }, &leaf, &leaf},
        {"a component destroyed", [&] { scene.destroy(marker); }, &leaf, &leaf},
        {"a child created", [&] { scene.createObject("Bud", &leaf); }, nullptr, &leaf},
        {"a child destroyed now", [&] { scene.destroyImmediate(leaf.child(0)); }, nullptr, &leaf},
        {"moved in its siblings", [&] { leaf.setAsFirstSibling(); }, &leaf, &leaf},
        {"moved to another parent", [&] { leaf.setParent(&aside); }, &leaf, &leaf},
        {"asked to be destroyed", [&] { scene.destroy(&leaf); }, &leaf, &leaf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stamps come from this clock, so one greater than the value read here was set by this
        // step, and one equal or lower is older.
        std::uint64_t before = scene.hierarchyClock();
        c.change();
        if (c.changed) {
            EXPECT_GT(c.changed->changedAt(), before);
        }
        // The climb runs after the change, so once the leaf has moved it passes through the new
        // parent, Aside, and not through Branch.
        for (Object* o = c.below; o; o = o->parent())
            EXPECT_GT(o->subtreeChangedAt(), before) << o->name();
        EXPECT_LE(elsewhere.subtreeChangedAt(), before);
        EXPECT_LE(root.changedAt(), before) << "only what changed, not what is above it";
    }
    std::uint64_t before = scene.hierarchyClock();
    leaf.transform().setLocalPosition({1, 2, 3});
    EXPECT_EQ(scene.hierarchyClock(), before) << "moving is no change of the hierarchy";
    EXPECT_LE(branch.subtreeChangedAt(), before) << "the leaf left the branch for the aside earlier";
}

// A watched transform is told of every change up its chain as it happens: its reading must be the one a
// walk up the chain gives, through moves of any ancestor, re-parenting in and out of watched branches and
// the destruction of a branch; one watched unlisted (an animator's) reads the same and never joins the
// scene's list of moved watched transforms.
TEST(Hierarchy, AWatchedChainReadsWhatAWalkUpItReads) {
    // The tree is Root over Left and Right, with A, B and D in a line under Left, and C and E
    // under Right. Root, Left and Right are not watched themselves, so moving them shows whether
    // the news travels down to the watched ones.
    Scene scene;
    Object& root = scene.createObject("Root");
    Object& left = scene.createObject("Left", &root);
    Object& right = scene.createObject("Right", &root);
    Object& a = scene.createObject("A", &left);
    Object& b = scene.createObject("B", &a);
    Object& c = scene.createObject("C", &right);
    Object& d = scene.createObject("D", &b);
    Object& e = scene.createObject("E", &c);
    using Watch = Transform::Watch;
    auto kindOf = [&](const Object* o) { return o == &d || o == &e ? Watch::Unlisted : Watch::Listed; };
    const std::vector<Object*> watched{&a, &b, &c, &d, &e};
    for (Object* o : watched)
        o->transform().watchChain(kindOf(o));
    b.transform().watchChain(); // watched twice: once unwatched it still is
    b.transform().unwatchChain();
    e.transform().watchChain(); // watched both ways: the listed watch goes, the unlisted one stays
    e.transform().unwatchChain();
    auto expectCurrent = [&](const char* after) {
        for (Object* o : watched) {
            std::uint64_t reading = o->transform().chainChangedAt();
            // Without its watch the transform has to work out the answer by walking up its
            // parents, which gives the value to compare with. The same kind of watch is put back
            // afterwards, so the next step is again told of changes as they happen.
            o->transform().unwatchChain(kindOf(o));
            std::uint64_t walked = o->transform().chainChangedAt();
            o->transform().watchChain(kindOf(o));
            EXPECT_EQ(reading, walked) << o->name() << " after " << after;
        }
        for (const Transform* moved : scene.movedWatched())
            EXPECT_TRUE(moved != &d.transform() && moved != &e.transform()) << "listed after " << after;
        // Emptied after each step, so an entry found next time comes from the next step.
        scene.clearMovedWatched();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other. By the time Left is destroyed, A and all below it hang under
    // Right, so no object in `watched` goes with it and the pointers stay good.
    const Case cases[] = {
        {"the root moved",
         [&] {
             root.transform().setLocalPosition({1, 0, 0});
         }},
        {"a parent turned",
         [&] {
             left.transform().setLocalEulerAngles({0, 90, 0});
         }},
        {"a watched one scaled",
         [&] {
             a.transform().setLocalScale({2, 2, 2});
         }},
        {"a branch moved to the other side", [&] { a.setParent(&right); }},
        {"its old parent moved",
         [&] {
             // Left has no children by now, so no watched reading may follow this move.
             left.transform().setLocalPosition({0, 5, 0});
         }},
        {"its new parent moved",
         [&] {
             // Right now stands above all five watched objects, A's branch included.
             right.transform().setLocalPosition({0, 0, 3});
         }},
        {"a watched one made a root", [&] { c.setParent(nullptr, false); }},
        {"moved as a root",
         [&] {
             // C has no parent here, so the change starts at C itself and must still reach E below
             // it.
             c.transform().setPosition({4, 4, 4});
         }},
        {"back under a moved branch",
         [&] {
             // C and E join the chain through B and A, and the move of A right after must reach
             // them by that new route.
             c.setParent(&b);
             a.transform().setLocalPosition({0, 1, 0});
         }},
        {"a sibling branch destroyed", [&] { scene.destroyImmediate(&left); }},
        {"the root moved again",
         [&] {
             root.transform().setLocalPosition({-1, 0, 0});
         }},
    };
    expectCurrent("being watched");
    for (const Case& step : cases) {
        step.change();
        expectCurrent(step.name);
    }
}

TEST(Math, EulerRoundTripAndAxes) {
    struct Case {
        Vec3 euler;
    } cases[] = {{{0, 0, 0}}, {{30, 45, 60}}, {{0, 270, 0}}, {{350, 10, 5}}, {{89, 0, 0}}};
    for (const auto& c : cases) {
        Vec3 back = quatToEuler(eulerToQuat(c.euler));
        Quat q1 = eulerToQuat(c.euler), q2 = eulerToQuat(back);
        // Angles may come back as another triple for the same turn, such as -10 for 350, so the
        // rotations are compared instead. A quaternion and its negative are the same rotation,
        // hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    expectNear(forward(eulerToQuat({0, 90, 0})), {1, 0, 0});
    // A positive turn about x tips the view down.
    expectNear(forward(eulerToQuat({90, 0, 0})), {0, -1, 0});
    expectNear(forward(lookRotation({0, 0, -1})), {0, 0, -1});
    // The short way round passes through 360: 20 degrees forward, not 340 back.
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    expectNear(moveTowards(Vec3(0), Vec3(10, 0, 0), 3), {3, 0, 0});
    // A step longer than the distance left stops at the target and does not overshoot it.
    expectNear(moveTowards(Vec3(0), Vec3(1, 0, 0), 3), {1, 0, 0});
}

TEST(Time, ScaleStretchesGameTimeButNotRealTime) {
    GameTime time;
    time.advance(0.5);
    time.setTimeScale(0.3f);
    time.advance(1.0);
    // The first half second counts in full and the next second at 0.3, giving 0.8. Real time takes
    // both unscaled, 1.5.
    EXPECT_NEAR(time.time(), 0.8, 1e-6);
    EXPECT_NEAR(time.realtimeSinceStartup(), 1.5, 1e-9);
    EXPECT_NEAR(time.deltaTime(), 0.3f, 1e-6);
    EXPECT_EQ(time.frameCount(), 2);
    // A negative scale is held at 0, so game time can stand still but not run backwards.
    time.setTimeScale(-1);
    EXPECT_EQ(time.timeScale(), 0.0f);
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(3, 7);
        EXPECT_EQ(x, b.range(3, 7));
        EXPECT_GE(x, 3);
        // The upper bound is left out for whole numbers, while the check for floats below lets it
        // in.
        EXPECT_LT(x, 7);
        float f = a.range(-1.0f, 1.0f);
        // The value is not needed, but `b` has to draw as often as `a` or the two sequences would
        // drift apart in the next round.
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

// Overlap and penetration geometry of boxes, spheres and capsules.

#include "engine/physics/shapes.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace engine;

namespace {

WorldShape sphere(Vec3 c, float r) {
    return WorldShape::capsule(c, c, r);
}
WorldShape cube(Vec3 c, float half, Vec3 euler = Vec3(0)) {
    return WorldShape::box(c, eulerToQuat(euler), Vec3(half));
}

TEST(Shapes, Overlaps) {
    struct Case {
        const char* what;
        WorldShape s, t;
        bool overlap;
    };
    const Case cases[] = {
        {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.01f, 0, 0}, 1), false},
        {"spheres touching", sphere({0, 0, 0}, 1), sphere({1.99f, 0, 0}, 1), true},
        {"capsule side by sphere", WorldShape::capsule({0, 0, 0}, {0, 4, 0}, 0.5f), sphere({1.4f, 2, 0}, 1),
         true},
        {"capsule end past sphere", WorldShape::capsule({0, 0, 0}, {0, 4, 0}, 0.5f), sphere({0, 5.6f, 0}, 1),
         false},
        {"crossed capsules", WorldShape::capsule({-2, 0, 0}, {2, 0, 0}, 0.2f),
         WorldShape::capsule({0, 0.3f, -2}, {0, 0.3f, 2}, 0.2f), true},
        {"parallel capsules apart", WorldShape::capsule({-2, 0, 0}, {2, 0, 0}, 0.2f),
         WorldShape::capsule({-2, 0.5f, 0}, {2, 0.5f, 0}, 0.2f), false},
        {"sphere by box corner", cube({0, 0, 0}, 1), sphere({1.5f, 1.5f, 1.5f}, 0.8f), false},
        {"sphere on box face", cube({0, 0, 0}, 1), sphere({1.7f, 0, 0}, 0.8f), true},
        {"capsule through box", cube({0, 0, 0}, 1), WorldShape::capsule({0, -5, 0}, {0, 5, 0}, 0.1f), true},
        {"capsule passing a rotated box", cube({0, 0, 0}, 1, {0, 45, 0}),
         WorldShape::capsule({1.3f, -5, 1.3f}, {1.3f, 5, 1.3f}, 0.3f), false},
        {"capsule at a rotated box's corner", cube({0, 0, 0}, 1, {0, 45, 0}),
         WorldShape::capsule({1.6f, -5, 0}, {1.6f, 5, 0}, 0.3f), true},
        {"boxes apart", cube({0, 0, 0}, 1), cube({2.1f, 0, 0}, 1), false},
        {"boxes face to face", cube({0, 0, 0}, 1), cube({1.9f, 0, 0}, 1), true},
        // Apart on the x axis only when the second box is not turned; turned 45 its corner reaches.
        {"turned box's corner", cube({0, 0, 0}, 1), cube({2.3f, 0, 0}, 1, {0, 45, 0}), true},
        {"turned box beside", cube({0, 0, 0}, 1), cube({2.5f, 0, 0}, 1, {0, 45, 0}), false},
        // Separated only along an edge-edge axis.
        // Ridge along z under a ridge along x: apart only along y, which neither box has as a face.
        {"crossed ridges apart", cube({0, 0, 0}, 1, {0, 0, 45}), cube({0, 2.9f, 0}, 1, {45, 0, 0}), false},
        {"crossed ridges touching", cube({0, 0, 0}, 1, {0, 0, 45}), cube({0, 2.7f, 0}, 1, {45, 0, 0}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlaps(c.s, c.t), c.overlap) << c.what;
        EXPECT_EQ(overlaps(c.t, c.s), c.overlap) << c.what << " (swapped)";
        if (c.overlap) {
            EXPECT_TRUE(c.s.bounds().overlaps(c.t.bounds())) << c.what;
        }
    }
}

TEST(Shapes, CapsulePenetrationPointsOutOfTheShape) {
    WorldShape ground = WorldShape::box({0, -0.5f, 0}, identityQuat(), {5, 0.5f, 5});
    auto p = capsulePenetration({0, 0.4f, 0}, {0, 1.5f, 0}, 0.5f, ground);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->normal.y, 1, 1e-4f);
    EXPECT_NEAR(p->depth, 0.1f, 1e-4f);
    EXPECT_FALSE(capsulePenetration({0, 0.6f, 0}, {0, 1.5f, 0}, 0.5f, ground));

    // Core segment inside the box: out through the nearest face, deeper than the radius.
    auto inside = capsulePenetration({0.8f, -0.5f, 0}, {0.8f, -0.5f, 0}, 0.3f,
                                     WorldShape::box({0, -0.5f, 0}, identityQuat(), {1, 0.5f, 5}));
    ASSERT_TRUE(inside);
    EXPECT_NEAR(inside->normal.x, 1, 1e-4f);
    EXPECT_NEAR(inside->depth, 0.5f, 1e-4f);

    auto side = capsulePenetration({0, 0, 0}, {0, 2, 0}, 0.5f, sphere({0.8f, 1, 0}, 0.5f));
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->normal.x, -1, 1e-4f);
    EXPECT_NEAR(side->depth, 0.2f, 1e-4f);
}

TEST(Shapes, BoundsOfATurnedBoxHoldItsCorners) {
    Aabb b = cube({0, 0, 10}, 1, {0, 45, 0}).bounds();
    EXPECT_NEAR(b.max.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.min.z, 10 - std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.max.y, 1, 1e-4f);
}

// The nearest point of a segment along one box axis (an upright capsule against an unturned or yawed
// box) is found without the search's steps; it must be the search's own answer to the last bit, or the
// runner would stand at another height. Segments that start in the box's slab or move away from it,
// ones that start on its faces exactly, ones of zero across, and for contrast ones that cross the slab
// or run aslant (searched in full either way).
TEST(Shapes, TheNearestPointAlongABoxAxisIsTheFullSearchsToTheLastBit) {
    auto bits = [](float f) {
        std::uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    std::mt19937 rng(19);
    std::uniform_real_distribution<float> coordinate(-4, 4), length(-3, 3), half(0, 3);
    const float edges[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f};
    int compared = 0;
    for (int i = 0; i < 50000; ++i) {
        Vec3 h(half(rng), half(rng), half(rng));
        Vec3 p0(coordinate(rng), coordinate(rng), coordinate(rng));
        const int axis = static_cast<int>(rng() % 3);
        if (i % 4 == 1) p0[axis] = (rng() % 2 ? -1.0f : 1.0f) * h[axis]; // on a face
        if (i % 8 == 2) p0[(axis + 1) % 3] = edges[rng() % 5];
        Vec3 p1 = p0;
        p1[axis] += length(rng);
        if (i % 16 == 3) p1[(axis + 2) % 3] += 0.25f; // aslant
        const float fast = segmentBoxParameter(p0, p1, h);
        const float full = segmentBoxParameter(p0, p1, h, true);
        ASSERT_EQ(bits(fast), bits(full))
            << "segment (" << p0.x << ", " << p0.y << ", " << p0.z << ") to (" << p1.x << ", " << p1.y << ", "
            << p1.z << "), half extents (" << h.x << ", " << h.y << ", " << h.z << ")";
        ++compared;
    }
    EXPECT_EQ(compared, 50000);
    // And through the public answers: a runner standing on the ground and one beside a wall.
    WorldShape ground = WorldShape::box({0, -0.5f, 3}, eulerToQuat({0, 30, 0}), {5, 0.5f, 5});
    auto stand = capsulePenetration({0.3f, 0.45f, 2}, {0.3f, 1.5f, 2}, 0.5f, ground);
    ASSERT_TRUE(stand);
    EXPECT_NEAR(stand->normal.y, 1, 1e-4f);
    EXPECT_NEAR(stand->depth, 0.05f, 1e-4f);
    EXPECT_NEAR(stand->point.y, 0, 1e-4f);
}

} // namespace

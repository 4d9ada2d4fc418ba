// Catmull-Rom paths: through every point, exact ends, constant speed.

#include "engine/motion/catmull_rom_path.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks that a Catmull-Rom path, built from a list of points, turns a progress value from 0 to 1
// into positions and directions. A zigzag that swings sideways while moving 10 units along -z per
// point serves the end, pass-through and speed checks; straight, cornered and degenerate lists
// cover the rest.
std::vector<Vec3> zigzag() {
    return {{0, 0, 0}, {1.2f, 0, -10}, {-1.2f, 0, -20}, {1.2f, 0, -30}, {-1.2f, 0, -40}};
}

} // namespace

TEST(CatmullRomPath, EndsExactlyOnItsFirstAndLastPoints) {
    CatmullRomPath path(zigzag(), 10);
    EXPECT_EQ(path.pointAt(0.0f), Vec3(0, 0, 0));
    EXPECT_EQ(path.pointAt(1.0f), Vec3(-1.2f, 0, -40));
    // Progress past 1 is held at the last point, not extrapolated.
    EXPECT_EQ(path.pointAt(1.5f), Vec3(-1.2f, 0, -40));
    EXPECT_GT(path.length(), 40.0f); // the swing makes it longer than the straight line
    EXPECT_LT(path.length(), 42.0f);
}

TEST(CatmullRomPath, PassesThroughEveryPoint) {
    CatmullRomPath path(zigzag(), 10);
    for (const Vec3& p : zigzag()) {
        float best = 1e9f;
        // 4001 samples over about 41 units lie about 0.01 apart, close enough together for the
        // 0.02 tolerance to measure the curve and not the sampling.
        for (int i = 0; i <= 4000; ++i)
            best = std::min(best, glm::length(path.pointAt(i / 4000.0f) - p));
        EXPECT_LT(best, 0.02f) << p.x << "," << p.z;
    }
}

TEST(CatmullRomPath, EqualStepsOfProgressCoverEqualDistances) {
    CatmullRomPath path(zigzag(), 10);
    const int steps = 100;
    float expected = path.length() / steps;
    for (int i = 0; i < steps; ++i) {
        float d = glm::length(path.pointAt((i + 1.0f) / steps) - path.pointAt(static_cast<float>(i) / steps));
        EXPECT_NEAR(d, expected, expected * 0.05f) << "step " << i;
    }
}

TEST(CatmullRomPath, DirectionFollowsTravelAndLooksAhead) {
    CatmullRomPath straight({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 10);
    EXPECT_NEAR(glm::dot(straight.directionAt(0.5f), Vec3(0, 0, 1)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(straight.directionAt(1.0f), Vec3(0, 0, 1)), 1.0f, 1e-4f); // at the very end too
    CatmullRomPath corner({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 10);
    Vec3 tangent = corner.directionAt(0.25f);
    // The second argument is added to progress: 0.25 + 0.5 aims at 0.75, beyond the corner at half
    // way, so the direction already leans towards +x.
    Vec3 ahead = corner.directionAt(0.25f, 0.5f);
    EXPECT_GT(ahead.x, tangent.x + 0.2f); // aiming at a point past the corner
}

TEST(CatmullRomPath, DuplicatesDroppedAndTooFewPointsStayPut) {
    CatmullRomPath doubled({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}}, 10);
    EXPECT_EQ(doubled.points().size(), 2u);
    EXPECT_NEAR(doubled.length(), 10.0f, 1e-3f);
    CatmullRomPath single({{3, 4, 5}}, 10);
    EXPECT_EQ(single.pointAt(0.5f), Vec3(3, 4, 5));
    // One point gives no direction, so the result is a zero vector and not a NaN from normalizing
    // nothing.
    EXPECT_EQ(single.directionAt(0.5f), Vec3(0.0f));
    CatmullRomPath empty({}, 0);
    EXPECT_EQ(empty.pointAt(0.5f), Vec3(0.0f));
}

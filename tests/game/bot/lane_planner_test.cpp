// The bot's path through the stretch ahead: around what ends a run, through a narrow gap, along the
// diamonds, clear of a snake's swing, and careful aim near hazards.

#include "game/bot/lane_planner.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;

namespace {

SeenPart part(PartKind kind, float x, float z, float halfWidth, float halfDepth, int change = 0) {
    SeenPart p;
    p.kind = kind;
    p.x = p.laneX = x;
    p.z = z;
    p.halfWidth = halfWidth;
    p.halfDepth = halfDepth;
    p.change = change;
    return p;
}
SeenPart cactus(float x, float z) {
    return part(PartKind::Hazard, x, z, 0.55f, 0.55f, -1);
}
SeenPart eater(float x, float z) {
    return part(PartKind::Hazard, x, z, 0.9f, 0.9f, -100);
}
SeenPart gem(float x, float z) {
    return part(PartKind::Diamond, x, z, 0.6f, 0.6f);
}

int stepAt(float z) {
    return static_cast<int>(std::lround(z / LanePlanner::StepLength));
}

struct PathCase {
    const char* name;
    std::vector<SeenPart> parts;
    int property;
    float at;     // where along the course the path is read
    float lo, hi; // where across the road it must be there
};

class LanePlannerPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(LanePlannerPath, ThePathPassesWhereItMust) {
    const PathCase& c = GetParam();
    RunnerView runner;
    runner.property = c.property;
    LanePlanner planner;
    float x = planner.Plan(runner, c.parts, 0, stepAt(c.at));
    EXPECT_GE(x, c.lo);
    EXPECT_LE(x, c.hi);
}

INSTANTIATE_TEST_SUITE_P(
    Bot, LanePlannerPath,
    ::testing::Values(
        // The middle and the right are blocked: the way round is on the left, by the cactus's reach.
        PathCase{"AroundTwoCactiOnTheLeftFree", {cactus(0, 6), cactus(1.4f, 6)}, 1, 6, -2.4f, -0.95f},
        // Two eaters at the sides leave a gap of 0.2 in the middle; a path hugs nothing else.
        PathCase{"ThroughTheGapBetweenTwoEaters", {eater(-1.4f, 8), eater(1.4f, 8)}, 4, 8, -0.1f, 0.1f},
        PathCase{
            "AlongTheDiamondsOnTheLeft", {gem(-1.4f, 4), gem(-1.4f, 6), gem(-1.4f, 8)}, 1, 6, -2.3f, -0.5f},
        // A snake slithering down the left lane swings 1.2 to either side of it.
        PathCase{"ClearOfASnakesSwing",
                 {[] {
                     SeenPart s = part(PartKind::Snake, -1.4f, 14, 0.5f, 0.7f);
                     s.moving = true;
                     return s;
                 }()},
                 1,
                 14 * 6.5f / 10.5f,
                 0.7f,
                 2.4f}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(LanePlanner, ACactusIsPassedByItsReachWhetherItEndsTheRunOrOnlyCostsALevel) {
    for (int property : {1, 4}) {
        RunnerView runner;
        runner.property = property;
        LanePlanner planner;
        float x = planner.Plan(runner, {cactus(0, 6)}, 0, stepAt(6));
        EXPECT_GE(std::fabs(x), 0.55f + 0.4f) << "at level " << property;
    }
}

TEST(LanePlanner, AGarmentForAnEmptySlotIsWorthADetourAFilledOneIsNot) {
    SeenPart hat = part(PartKind::Wear, 1.8f, 8, 0.7f, 0.6f);
    hat.slot = PartEnum::Hat;
    RunnerView runner;
    LanePlanner planner;
    EXPECT_GE(planner.Plan(runner, {hat}, 0, stepAt(8)), 0.8f);
    runner.filled[static_cast<std::size_t>(PartEnum::Hat)] = true;
    EXPECT_NEAR(planner.Plan(runner, {hat}, 0, stepAt(8)), 0, 0.31f);
}

TEST(LanePlanner, AimIsClearOnlyOutsideTheReachOfHazardsAhead) {
    RunnerView runner;
    std::vector<SeenPart> parts{cactus(0, 3), eater(1.4f, 20)};
    EXPECT_FALSE(LanePlanner::Clear(runner, parts, 0.5f, 4));
    EXPECT_TRUE(LanePlanner::Clear(runner, parts, 1.0f, 4));
    // The eater is beyond the distance asked about.
    EXPECT_TRUE(LanePlanner::Clear(runner, parts, 1.4f, 4));
    EXPECT_FALSE(LanePlanner::Clear(runner, parts, 1.4f, 30));
}

} // namespace

// The bot's path through the stretch ahead: around what ends a run, through a narrow gap, along the
// diamonds, clear of a snake's swing, and careful aim near hazards.

#include "game/bot/lane_planner.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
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

// The path chosen over a plan's rewards by the plain search, lane by lane and drift by drift.
int referenceLane(const LanePlanner& planner, float runnerX, float previousTarget, int lead) {
    constexpr int L = LanePlanner::Lanes, S = LanePlanner::Steps;
    constexpr int drifts[] = {0, -1, 1, -2, 2};
    std::vector<std::vector<float>> value(S + 1, std::vector<float>(L, 0));
    std::vector<std::vector<int>> next(S, std::vector<int>(L, 0));
    for (int step = S - 1; step >= 0; --step)
        for (int lane = 0; lane < L; ++lane) {
            float best = -std::numeric_limits<float>::infinity();
            int bestLane = lane;
            for (int drift : drifts) {
                const int to = lane + drift;
                if (to < 0 || to >= L) continue;
                const float v = value[step + 1][to] - 0.05f * static_cast<float>(std::abs(drift));
                if (v > best) best = v, bestLane = to;
            }
            value[step][lane] = planner.Reward(step, lane) + best;
            next[step][lane] = bestLane;
        }
    const int here = std::clamp(
        static_cast<int>(std::lround((runnerX + LanePlanner::MaxX) / LanePlanner::LaneStep)), 0, L - 1);
    int lane = here;
    float best = -std::numeric_limits<float>::infinity();
    for (int drift : drifts) {
        const int l = here + drift;
        if (l < 0 || l >= L) continue;
        float v = value[0][l] - 0.05f * static_cast<float>(std::abs(drift));
        if (std::fabs(LanePlanner::LaneX(l) - previousTarget) < LanePlanner::LaneStep * 0.5f) v += 0.2f;
        if (v > best) best = v, lane = l;
    }
    for (int step = 0; step < std::min(lead, S); ++step)
        lane = next[step][lane];
    return lane;
}

// The plan works a step's lanes out side by side; its choice must be the plain search's in every scene,
// ties and roads blocked from side to side included.
TEST(LanePlanner, ChoosesWhatThePlainSearchChooses) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0, 1);
    LanePlanner planner;
    for (int scene = 0; scene < 400; ++scene) {
        std::vector<SeenPart> parts;
        const int count = static_cast<int>(rng() % 14);
        for (int i = 0; i < count; ++i) {
            SeenPart p = part(static_cast<PartKind>(rng() % 5), (u(rng) - 0.5f) * 5.6f, u(rng) * 22,
                              0.2f + 1.6f * u(rng), 0.2f + u(rng), static_cast<int>(rng() % 5) - 3);
            p.slot = static_cast<PartEnum>(rng() % 4);
            p.moving = rng() % 2;
            parts.push_back(p);
        }
        RunnerView runner;
        runner.x = (u(rng) - 0.5f) * 4.8f;
        runner.z = u(rng) * 2;
        runner.property = 1 + static_cast<int>(rng() % 8);
        const float previous = LanePlanner::LaneX(static_cast<int>(rng() % LanePlanner::Lanes));
        const int lead = 1 + static_cast<int>(rng() % LanePlanner::Steps);
        const float x = planner.Plan(runner, parts, previous, lead);
        EXPECT_EQ(x, LanePlanner::LaneX(referenceLane(planner, runner.x, previous, lead)))
            << "scene " << scene;
    }
}

} // namespace

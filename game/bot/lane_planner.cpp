// The best path through the stretch ahead, by dynamic programming over lanes and steps.

#include "game/bot/lane_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// What the bot wants, in points.
constexpr float kDiamond = 1;
constexpr float kKiss = 10;      // a transformation level, and a step up the finish
constexpr float kGarment = 8;    // a filled slot, a step up the finish
constexpr float kLevelLost = 25; // per transformation level a hazard takes
constexpr float kRunLost = 1000; // more than a whole course of pickups
constexpr float kDriftCost = 0.05f;
constexpr float kCentreCost = 0.01f; // per unit off the middle: room to either side
constexpr float kKeepBonus = 0.2f;
// A pickup counts only when the runner surely touches it; a hazard is given a wider berth.
constexpr float kPickupInset = 0.1f;
constexpr float kHazardMargin = 0.2f;
constexpr float kSnakeMargin = 0.15f;
constexpr float kClearMargin = 0.05f;
constexpr float kBerthShare = 0.02f; // of a hazard's cost, in its margin
constexpr float kSnakeLength = 1.0f; // where along the course a snake meets the runner is uncertain

int clampLane(int lane) {
    return std::clamp(lane, 0, LanePlanner::Lanes - 1);
}

} // namespace

void LanePlanner::scoreBand(int firstStep, int lastStep, float centre, float halfWidth, float value) {
    firstStep = std::max(firstStep, 0);
    lastStep = std::min(lastStep, Steps - 1);
    for (int lane = 0; lane < Lanes; ++lane) {
        if (std::fabs(LaneX(lane) - centre) >= halfWidth) continue;
        for (int step = firstStep; step <= lastStep; ++step)
            m_reward[step][lane] += value;
    }
}

// Just outside a hazard's reach: a small share of its cost, so a path keeps its distance where it can and
// still takes a narrow gap where it must.
void LanePlanner::scoreBerth(int firstStep, int lastStep, float centre, float reach, float margin,
                             float value) {
    firstStep = std::max(firstStep, 0);
    lastStep = std::min(lastStep, Steps - 1);
    for (int lane = 0; lane < Lanes; ++lane) {
        const float distance = std::fabs(LaneX(lane) - centre);
        if (distance < reach || distance >= reach + margin) continue;
        for (int step = firstStep; step <= lastStep; ++step)
            m_reward[step][lane] += value * kBerthShare;
    }
}

void LanePlanner::score(const RunnerView& runner, const SeenPart& part) {
    auto stepOf = [&](float z) { return (z - runner.z) / StepLength; };
    const float reach = part.halfWidth + RunnerRadius;
    switch (part.kind) {
    case PartKind::Diamond:
    case PartKind::Kiss:
    case PartKind::Wear: {
        float value = kDiamond;
        if (part.kind == PartKind::Kiss) value = runner.property < 7 ? kKiss : kDiamond * 0.5f;
        if (part.kind == PartKind::Wear)
            value = runner.filled[static_cast<std::size_t>(part.slot) % 4] ? kDiamond * 0.3f : kGarment;
        const int step = static_cast<int>(std::lround(stepOf(part.z)));
        if (step >= 0 && step < Steps) scoreBand(step, step, part.x, reach - kPickupInset, value);
        break;
    }
    case PartKind::Hazard: {
        const bool ends = runner.property + part.change <= 0;
        const float value = part.change >= 0 ? kKiss * static_cast<float>(part.change)
                            : ends           ? -kRunLost
                                             : -kLevelLost * static_cast<float>(-part.change);
        const float depth = part.halfDepth + RunnerRadius;
        const int first = static_cast<int>(std::floor(stepOf(part.z - depth)));
        const int last = static_cast<int>(std::ceil(stepOf(part.z + depth)));
        scoreBand(first, last, part.x, reach, value);
        if (value < 0) scoreBerth(first, last, part.x, reach, kHazardMargin, value);
        break;
    }
    case PartKind::Snake: {
        // Running and slithering towards each other they meet this far ahead of the runner; a snake that
        // has not set off yet may still be met anywhere up to where it lies.
        const float gap = std::max(0.0f, part.z - runner.z);
        const float meet = runner.z + gap * RunSpeed / (RunSpeed + SnakeSpeed);
        const float depth = part.halfDepth + RunnerRadius + kSnakeLength;
        const int first = static_cast<int>(std::floor(stepOf(meet - depth)));
        const int last = static_cast<int>(std::ceil(stepOf(part.moving ? meet + depth : part.z + depth)));
        scoreBand(first, last, part.laneX, SnakeSwing + reach, -kRunLost);
        scoreBerth(first, last, part.laneX, SnakeSwing + reach, kSnakeMargin, -kRunLost);
        // Where it is now, whatever its swing.
        scoreBand(static_cast<int>(std::floor(stepOf(part.z - depth))),
                  static_cast<int>(std::ceil(stepOf(part.z + depth))), part.x, reach, -kRunLost);
        break;
    }
    }
}

bool LanePlanner::Clear(const RunnerView& runner, const std::vector<SeenPart>& parts, float x, float ahead) {
    for (const SeenPart& part : parts) {
        if (part.kind != PartKind::Hazard && part.kind != PartKind::Snake) continue;
        if (part.kind == PartKind::Hazard && part.change >= 0) continue;
        const float depth = part.halfDepth + RunnerRadius;
        if (part.z + depth < runner.z || part.z - depth > runner.z + ahead) continue;
        if (std::fabs(x - part.x) < part.halfWidth + RunnerRadius + kClearMargin) return false;
    }
    return true;
}

float LanePlanner::Plan(const RunnerView& runner, const std::vector<SeenPart>& parts, float previousTarget,
                        int lead) {
    // Off the middle costs the same on every step: one row, worked out once.
    static const std::array<float, Lanes> kCentreRow = [] {
        std::array<float, Lanes> row{};
        for (int lane = 0; lane < Lanes; ++lane)
            row[lane] = -kCentreCost * std::fabs(LaneX(lane));
        return row;
    }();
    m_reward.fill(kCentreRow);
    for (const SeenPart& part : parts)
        score(runner, part);

    // Each row of values has two lanes of minus infinity to either side, which no drift ever prefers:
    // a drift off the road then loses every comparison instead of being skipped, the same choice without
    // a test per lane, so that a step's lanes can be worked out side by side.
    constexpr float kOff = -std::numeric_limits<float>::infinity();
    for (auto& row : m_value)
        for (int i = 0; i < kPad; ++i)
            row[i] = row[Lanes + kPad + i] = kOff;
    for (int lane = 0; lane < Lanes; ++lane)
        m_value[Steps][lane + kPad] = 0;
    static constexpr int kDrifts[] = {0, -1, 1, -2, 2}; // ties keep the straightest path
    static_assert(MaxDrift == kPad);
    for (int step = Steps - 1; step >= 0; --step) {
        const auto& after = m_value[step + 1];
        std::array<float, Lanes> best;
        std::array<int, Lanes> bestDrift;
        best.fill(kOff);
        bestDrift.fill(0);
        // One drift at a time over all lanes, in the order of kDrifts: each lane makes the same
        // comparisons in the same order as it would on its own.
        auto consider = [&](int drift) {
            const float cost = kDriftCost * static_cast<float>(std::abs(drift));
            for (int lane = 0; lane < Lanes; ++lane) {
                const float v = after[lane + kPad + drift] - cost;
                float b = best[lane];
                int bd = bestDrift[lane];
                if (v > b) {
                    b = v;
                    bd = drift;
                }
                best[lane] = b;
                bestDrift[lane] = bd;
            }
        };
        // Spelt out, so that each drift is a constant in its loop over the lanes (which then runs on
        // vectors).
        consider(kDrifts[0]);
        consider(kDrifts[1]);
        consider(kDrifts[2]);
        consider(kDrifts[3]);
        consider(kDrifts[4]);
        for (int lane = 0; lane < Lanes; ++lane) {
            m_value[step][lane + kPad] = m_reward[step][lane] + best[lane];
            m_next[step][lane] = static_cast<signed char>(lane + bestDrift[lane]);
        }
    }

    const int here = clampLane(static_cast<int>(std::lround((runner.x + MaxX) / LaneStep)));
    int lane = here;
    float best = -std::numeric_limits<float>::infinity();
    for (int drift : kDrifts) {
        const int l = here + drift;
        if (l < 0 || l >= Lanes) continue;
        float v = m_value[0][l + kPad] - kDriftCost * static_cast<float>(std::abs(l - here));
        if (std::fabs(LaneX(l) - previousTarget) < LaneStep * 0.5f) v += kKeepBonus;
        if (v > best) {
            best = v;
            lane = l;
        }
    }
    for (int step = 0; step < std::min(lead, Steps); ++step)
        lane = m_next[step][lane];
    return LaneX(lane);
}

} // namespace game

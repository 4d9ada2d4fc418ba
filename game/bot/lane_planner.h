#pragma once
// Chooses where across the road the runner should be: the best path through the stretch ahead, over a
// grid of lanes and steps along the course, where a path may drift only as far sideways per step as a
// finger can drag the runner. Pickups score once, when the path meets them; hazards cost on every step
// of their footprint, and those that would end the run cost more than anything can win back. A snake
// counts where it will meet the runner, across the whole width it swings over.

#include "game/bot/course_view.h"
#include "game/player/player_define.h"

#include <array>
#include <vector>

namespace game {

struct RunnerView {
    float x = 0, z = 0;
    int property = 1;             // transformation level
    std::array<bool, 4> filled{}; // garment slots already worn, by PartEnum
};

class LanePlanner {
public:
    static constexpr int Lanes = 17;
    static constexpr float LaneStep = 0.3f;
    static constexpr float MaxX = 2.4f; // the runner's centre next to a barrier
    static constexpr int Steps = 40;
    static constexpr float StepLength = 0.5f;
    static constexpr int MaxDrift = 2; // lanes per step
    static constexpr float RunnerRadius = 0.4f;
    // How far a snake swings to either side of its lane, as a player learns by watching one.
    static constexpr float SnakeSwing = 1.2f;
    static constexpr float RunSpeed = PlayerDefine::Speed;
    static constexpr float SnakeSpeed = 4.0f;

    static float LaneX(int lane) { return -MaxX + LaneStep * static_cast<float>(lane); }

    // The x to steer for: the best path's lane `lead` steps ahead, given what the runner sees (parts it
    // did not notice left out) and where it steered for last (a small bonus for keeping to it).
    float Plan(const RunnerView& runner, const std::vector<SeenPart>& parts, float previousTarget, int lead);

    // Whether a runner at `x` stays clear of every hazard and snake it sees within `ahead` units (for
    // the aim's error: a person is careful near danger, careless in the open).
    static bool Clear(const RunnerView& runner, const std::vector<SeenPart>& parts, float x, float ahead);

    // For tests: the score of the cells of the last plan.
    float Reward(int step, int lane) const { return m_reward[step][lane]; }

private:
    void score(const RunnerView& runner, const SeenPart& part);
    void scoreBand(int firstStep, int lastStep, float centre, float halfWidth, float value);
    void scoreBerth(int firstStep, int lastStep, float centre, float reach, float margin, float value);

    std::array<std::array<float, Lanes>, Steps> m_reward{};
    // The best score from a step on, by lane, with kPad lanes of room to either side.
    static constexpr int kPad = MaxDrift;
    std::array<std::array<float, Lanes + 2 * kPad>, Steps + 1> m_value{};
    std::array<std::array<signed char, Lanes>, Steps> m_next{};
};

} // namespace game

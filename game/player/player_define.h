#pragma once
// The runner's record for one run, its per-frame modes and its tuning constants.

#include <limits>

namespace game {

enum class PlayerState : int {
    None = 0,      // the per-frame step does nothing (before the start, after death, during the ending)
    Move = 1,      // running: forward motion and steering
    MoveEnd_1 = 2, // walking to the first finish point
    MoveEnd_2 = 3, // walking to the finish character the multiplier chose
};

// One per level, made by the level builder and referenced by the runner.
struct UnitData {
    int ID = 1;      // skin number: the saved skin index + 1
    int Diamond = 0; // collected in this run; multiplied at the finish
    int TeamCount = 0;
    PlayerState State = PlayerState::None;
    bool IsEnd = false; // entered the finish section: the run is won
    float Speed = 0;    // forward, world units per second
    float Multiple = 1; // finish multiplier
    bool Touch = true;
    bool IsPause = false;
    float MoveProgress = 0;
    int Property = 1;        // transformation level: 0 dead, 1 full frog .. 7 full human
    float PickupTimeGap = 0; // game time of the last accepted clothes pickup
};

struct PlayerDefine {
    static constexpr int MAX_PEOPLE = 350;
    static constexpr float MAX_X = 1.0f;
    // Share of the runner's x that the follow camera copies.
    static constexpr float CAMERA_MAX_X = 0.22f;
    static constexpr float Speed = 6.5f;
    static constexpr float Speed_mix = 0.7f;
    // The runner's sideways offset is this many times the finger's drag, in world units at the runner.
    static constexpr float SteerGain = 1.7f;
    static constexpr int MaxProperty = 7;
    static constexpr int HappyProperty_1 = 30;
    static constexpr int HappyProperty_2 = 60;
};

} // namespace game

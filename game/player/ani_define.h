#pragma once
// Names of the animation states and triggers of the runner and the characters; each constant's value
// is its own name, as the animator controllers spell them.

namespace game {

// States of the runner's controller (the finish characters share "Idle" and "Result_1").
struct AniDefine {
    static constexpr const char* Idle = "Idle";
    static constexpr const char* Run_1 = "Run_1";
    static constexpr const char* Run_2 = "Run_2";
    static constexpr const char* Run_3 = "Run_3";
    static constexpr const char* Walk_1 = "Walk_1";
    static constexpr const char* Walk_2 = "Walk_2";
    static constexpr const char* Walk_3 = "Walk_3";
    static constexpr const char* Kiss = "Kiss";
    static constexpr const char* BeKiss = "BeKiss";
    static constexpr const char* Dead = "Dead";
    static constexpr const char* Result_1 = "Result_1";
};

// Parameters (triggers) of the controllers; "HappyWalk" and "UnhappyWalk" are not set by any step.
struct AniParam {
    static constexpr const char* HappyWalk = "HappyWalk";
    static constexpr const char* UnhappyWalk = "UnhappyWalk";
    static constexpr const char* Result_1 = "Result_1";
    static constexpr const char* Result_2 = "Result_2";
};

} // namespace game

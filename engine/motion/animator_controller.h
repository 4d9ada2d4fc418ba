#pragma once
// An animator controller: the states an Animator moves between (each a clip with a speed and a
// loop flag) and the transitions between them, fired by named triggers and/or at an exit time.
// Controllers are JSON assets; the format is in docs/architecture.md ("Animation assets").

#include "engine/motion/animation_clip.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // none: a state that holds the pose
    float speed = 1;
    bool loop = false;

    // Seconds of one pass (a state without a clip counts one second, for exit times).
    float length() const { return clip && clip->length() > 0 ? clip->length() : 1.0f; }
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    int trigger = -1;                 // index into the controller's triggers; -1 for none
    std::optional<float> exitTime;    // normalised time of the source state
    float duration = 0;               // normalised to the destination state's length
    float offset = 0;                 // normalised start time in the destination
    bool canTransitionToSelf = false; // for transitions from any state
};

class AnimatorController {
public:
    AnimatorController(std::string name, std::vector<AnimatorState> states,
                       std::vector<AnimatorTransition> transitions, std::vector<std::string> triggers,
                       int defaultState);

    const std::string& name() const { return m_name; }
    const std::vector<AnimatorState>& states() const { return m_states; }
    const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
    const std::vector<std::string>& triggers() const { return m_triggers; }
    // -1 when there are no states.
    int defaultState() const { return m_defaultState; }
    // The transitions that can leave `state`, in the order they are looked at: those from any state
    // (less those back into `state` itself unless allowed), then the state's own, each in file order.
    std::span<const AnimatorTransition> transitionsFrom(int state) const {
        if (state < 0 || state >= static_cast<int>(m_states.size())) return {};
        return {m_leaving.data() + m_leavingStart[state], m_leaving.data() + m_leavingStart[state + 1]};
    }
    // Whether one of those fires at an exit time (the others wait for a trigger).
    bool exitsByTime(int state) const {
        return state >= 0 && state < static_cast<int>(m_states.size()) && m_exitsByTime[state];
    }

    // -1 when absent.
    int stateIndex(std::string_view name) const;
    int triggerIndex(std::string_view name) const;

private:
    std::string m_name;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::vector<std::string> m_triggers;
    int m_defaultState;
    std::vector<AnimatorTransition> m_leaving; // per state in turn, as transitionsFrom gives them
    std::vector<std::size_t> m_leavingStart;   // per state, then the end
    std::vector<bool> m_exitsByTime;           // per state
};

// Finds a clip named by resource path for a state; none when there is no such clip.
using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(std::string_view path)>;

// A controller from its JSON text; states name their clips by path (through `resolveClip`) or hold
// them inline. Malformed text is an error line and none; a wrong value inside is an error line and a
// default (a state or transition that cannot be read is left out).
std::shared_ptr<const AnimatorController>
parseAnimatorController(std::string_view text, std::string_view source, const ClipResolver& resolveClip = {});

} // namespace engine

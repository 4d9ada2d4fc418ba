/*
 * Turns the JSON text of an animator controller into an AnimatorController and builds the tables
 * it answers from. parseAnimatorController gathers states, then triggers, then transitions,
 * because a transition is stored as indices into the lists gathered before it. The constructor
 * then regroups the transitions by the state they leave, and transitionsFrom and exitsByTime read
 * that grouping. An entry that cannot be used is logged and skipped, so a controller may hold
 * fewer states than its text lists; only text that does not parse, or whose root is not an object,
 * gives null.
 */
#include "engine/motion/animator_controller.h"

#include "engine/motion/animation_json.h"

#include <algorithm>

namespace engine {

// m_defaultState is computed from m_states, not from the moved-from parameter, so m_states must
// stay declared before it. The index is clamped into range: with three states, 7 becomes 2 and -4
// becomes 0.
AnimatorController::AnimatorController(std::string name, std::vector<AnimatorState> states,
                                       std::vector<AnimatorTransition> transitions,
                                       std::vector<std::string> triggers, int defaultState)
    : m_name(std::move(name)), m_states(std::move(states)), m_transitions(std::move(transitions)),
      m_triggers(std::move(triggers)),
      m_defaultState(m_states.empty() ? -1
                                      : std::clamp(defaultState, 0, static_cast<int>(m_states.size()) - 1)) {
    // Each state's way out, listed once here so an animator's step looks only at what can fire.
    for (int state = 0; state < static_cast<int>(m_states.size()); ++state) {
        // Offsets into one flat list. With states A and B, an any-state transition to B and one
        // from A to B, A gets both and B gets none, so the offsets are 0, 2 and, after the loop,
        // 2.
        m_leavingStart.push_back(m_leaving.size());
        for (const AnimatorTransition& t : m_transitions)
            if (t.from == AnimatorTransition::kAnyState && (t.to != state || t.canTransitionToSelf))
                m_leaving.push_back(t);
        // A state's own transition back to itself is kept whatever canTransitionToSelf says; the
        // flag filters only the any-state ones above.
        for (const AnimatorTransition& t : m_transitions)
            if (t.from == state) m_leaving.push_back(t);
    }
    // The end of the last state's range: transitionsFrom reads the entry at state + 1, so there
    // must be one more offset than states.
    m_leavingStart.push_back(m_leaving.size());
    // A separate pass, since transitionsFrom needs the following offset in place. The lambda
    // returns the optional itself, which is true when it holds a value, so an exit time of 0
    // counts.
    for (int state = 0; state < static_cast<int>(m_states.size()); ++state) {
        auto leaving = transitionsFrom(state);
        m_exitsByTime.push_back(
            std::any_of(leaving.begin(), leaving.end(), [](auto& t) { return t.exitTime; }));
    }
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::triggerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_triggers.size(); ++i)
        if (m_triggers[i] == name) return static_cast<int>(i);
    return -1;
}

namespace {

using animation_json::read;

// Returns the index of a name already listed or appends it, so indices handed out earlier stay
// valid. With "jump" listed, "jump" gives 0 and "run" gives 1.
int addTrigger(std::vector<std::string>& triggers, const std::string& name) {
    auto it = std::find(triggers.begin(), triggers.end(), name);
    if (it != triggers.end()) return static_cast<int>(it - triggers.begin());
    triggers.push_back(name);
    return static_cast<int>(triggers.size()) - 1;
}

// Gives nothing for an entry that is not an object or has no name, since transitions find states
// by name. A bad clip costs only the clip, not the state.
std::optional<AnimatorState> readState(JsonNode entry, const std::string& where, std::string_view source,
                                       const ClipResolver& resolveClip) {
    if (!entry.isObject()) {
        log::errorf(where, ": expected an object, got ", describeJson(entry.toJson()));
        return std::nullopt;
    }
    AnimatorState state;
    state.name = read<std::string>(entry, "name", "", where);
    if (state.name.empty()) {
        log::errorf(where, ": a state needs a \"name\"; left out");
        return std::nullopt;
    }
    std::string stateWhere = where + " \"" + state.name + "\"";
    std::optional<JsonNode> clip = entry.member("clip");
    if (clip && clip->isString()) {
        std::string path(clip->string());
        state.clip = resolveClip ? resolveClip(path) : nullptr;
        if (!state.clip) log::errorf(stateWhere, ": no clip \"", path, "\"; the state holds the pose");
    } else if (clip && clip->isObject()) {
        // An inline clip has no path of its own, so it is labelled by its owner: state "Idle" in
        // "hero.json" gives "hero.json#Idle".
        state.clip = animation_json::readClip(*clip, std::string(source) + "#" + state.name);
    } else if (clip && clip->kind() != JsonNode::Kind::Null) {
        log::errorf(stateWhere, ": \"clip\": expected a path or a clip object, got ",
                    describeJson(clip->toJson()));
    }
    state.speed = read<float>(entry, "speed", 1.0f, stateWhere);
    // Read after the clip, whose own loop flag is the default; without a clip it is false.
    state.loop = read<bool>(entry, "loop", state.clip && state.clip->loop(), stateWhere);
    return state;
}

// Returns a state index, kAnyState (-1) for a "from" that is empty or "*", or -2 for a failure,
// kept distinct from kAnyState. An empty "to" fails, as no kept state has an empty name.
int stateByName(JsonNode entry, const char* key, const std::vector<AnimatorState>& states,
                const std::string& where) {
    std::string name = read<std::string>(entry, key, "", where);
    if (std::string_view(key) == "from" && (name.empty() || name == "*"))
        return AnimatorTransition::kAnyState;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    log::errorf(where, ": \"", key, "\": no state \"", name, "\"; transition left out");
    return -2;
}

} // namespace

std::shared_ptr<const AnimatorController>
parseAnimatorController(std::string_view text, std::string_view source, const ClipResolver& resolveClip) {
    std::optional<JsonDocument> json = JsonDocument::parse(text, source);
    if (!json) return nullptr;
    const JsonNode root = json->root();
    if (!root.isObject()) {
        log::errorf(source, ": an animator controller is a JSON object, got ", describeJson(root.toJson()));
        return nullptr;
    }
    std::string srcName(source);
    // The default is the part after the last slash: "motion/hero.json" gives "hero.json". Without
    // a slash, npos + 1 wraps to 0 and the whole source is used.
    std::string name = read<std::string>(root, "name", srcName.substr(srcName.find_last_of('/') + 1), source);

    std::vector<AnimatorState> states;
    std::optional<JsonNode> stateList = animation_json::readArray(root, "states", source);
    std::size_t stateIndex = 0;
    for (JsonNode entry : stateList ? stateList->children() : JsonNode::Children()) {
        // Counts rejected entries too, so the number in a message is the position in the file, not
        // in the kept list.
        std::string where = srcName + ": state " + std::to_string(stateIndex++);
        auto state = readState(entry, where, source, resolveClip);
        if (!state) continue;
        // The first state of a name wins, which keeps lookups by name unambiguous.
        bool duplicate =
            std::any_of(states.begin(), states.end(), [&](auto& s) { return s.name == state->name; });
        if (duplicate) {
            log::errorf(where, ": a second state \"", state->name, "\"; left out");
            continue;
        }
        states.push_back(std::move(*state));
    }

    std::vector<std::string> triggers;
    // Declared triggers come first and so take the lowest indices; those that only transitions
    // mention are appended later.
    if (std::optional<JsonNode> list = animation_json::readArray(root, "triggers", source)) {
        std::size_t i = 0;
        for (JsonNode trigger : list->children()) {
            if (trigger.isString())
                addTrigger(triggers, std::string(trigger.string()));
            else
                log::errorf(source, ": trigger ", i, ": expected a name, got ",
                            describeJson(trigger.toJson()));
            ++i;
        }
    }

    std::vector<AnimatorTransition> transitions;
    std::optional<JsonNode> transitionList = animation_json::readArray(root, "transitions", source);
    std::size_t transitionIndex = 0;
    for (JsonNode entry : transitionList ? transitionList->children() : JsonNode::Children()) {
        std::string where = srcName + ": transition " + std::to_string(transitionIndex++);
        if (!entry.isObject()) {
            log::errorf(where, ": expected an object, got ", describeJson(entry.toJson()));
            continue;
        }
        AnimatorTransition t;
        t.from = stateByName(entry, "from", states, where);
        t.to = stateByName(entry, "to", states, where);
        // Tested after both ends are looked up, so a transition with two bad names reports both.
        if (t.from == -2 || t.to == -2) continue;
        std::string trigger = read<std::string>(entry, "trigger", "", where);
        if (!trigger.empty()) t.trigger = addTrigger(triggers, trigger);
        if (std::optional<JsonNode> exitTime = entry.member("exitTime")) {
            float exit = read<float>(entry, "exitTime", -1.0f, where);
            // The -1 default stands for a value that could not be read; the message below is only
            // for a number that is really negative.
            if (exit >= 0)
                t.exitTime = exit;
            else if (exitTime->isNumber())
                log::errorf(where, ": \"exitTime\" is negative; ignored");
        }
        // A transition dropped here named no trigger, so it has added none to the list.
        if (t.trigger < 0 && !t.exitTime) {
            log::errorf(where, ": neither a \"trigger\" nor an \"exitTime\"; it could never fire, left out");
            continue;
        }
        t.duration = std::max(0.0f, read<float>(entry, "duration", 0.0f, where));
        t.offset = std::max(0.0f, read<float>(entry, "offset", 0.0f, where));
        t.canTransitionToSelf = read<bool>(entry, "canTransitionToSelf", false, where);
        transitions.push_back(t);
    }

    int defaultState = 0;
    if (root.member("defaultState")) {
        std::string wanted = read<std::string>(root, "defaultState", "", source);
        // Searches the kept states, so the index already allows for entries left out above.
        auto it = std::find_if(states.begin(), states.end(), [&](auto& s) { return s.name == wanted; });
        if (it != states.end())
            defaultState = static_cast<int>(it - states.begin());
        else
            log::errorf(source, ": \"defaultState\": no state \"", wanted, "\"; the first state is used");
    }
    return std::make_shared<AnimatorController>(std::move(name), std::move(states), std::move(transitions),
                                                std::move(triggers), defaultState);
}

} // namespace engine

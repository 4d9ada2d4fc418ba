#pragma once
// Inside the tween library: the pooled record of one tween, sequence or timer, and the small
// actions that do the work. An action captures its start values when its tween starts and then
// writes the value for an eased progress; it knows nothing of time, loops or callbacks.

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/motion/catmull_rom_path.h"
#include "engine/motion/ease.h"
#include "engine/motion/tween_options.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

namespace engine {

inline constexpr std::uint32_t kNoRecord = std::numeric_limits<std::uint32_t>::max();
// Durations and frame times are floats, so three 0.1 s frames fall a hair short of a 0.3 s wait;
// ends this close count as reached rather than costing a whole extra frame.
inline constexpr double kReachTolerance = 1e-5;

// a + (b - a) * p that lands exactly on b at p = 1, so a finished tween leaves its exact target.
template <class T>
T lerpExact(const T& a, const T& b, float p) {
    return p == 1.0f ? b : a + (b - a) * p;
}
inline Color lerpExact(const Color& a, const Color& b, float p) {
    return p == 1.0f ? b : Color::lerp(a, b, p);
}

// A plain wait: timers and delays that carry only callbacks.
struct WaitAction {
    void begin(Object*) {}
    void apply(Object*, float) {}
};

struct MoveAction {
    Vec3 to;
    Space space;
    Vec3 from{0.0f};
    void begin(Object* target);
    void apply(Object* target, float p);
};

// One coordinate of the position; the other two stay wherever other code puts them.
struct AxisAction {
    float to;
    Axis axis;
    Space space;
    float from = 0.0f;
    void begin(Object* target);
    void apply(Object* target, float p);
};

struct RotateAction {
    Quat to;
    Space space;
    Quat from{1, 0, 0, 0};
    void begin(Object* target);
    void apply(Object* target, float p);
};

struct ScaleAction {
    Vec3 to;
    Vec3 from{1.0f};
    void begin(Object* target);
    void apply(Object* target, float p);
};

struct PathAction {
    std::vector<Vec3> points;
    Space space;
    PathOptions options;
    CatmullRomPath path;
    bool built = false; // `path` was given whole: begin leaves it as it is (unless it is empty)
    void begin(Object* target);
    void apply(Object* target, float p);
};

template <class T>
struct ValueAction {
    T from;
    T to;
    InplaceFunction<void(T)> setter; // beside the values it writes
    InplaceFunction<T()> getter;     // empty for fromTo: `from` is given
    void begin(Object*) {
        if (getter) from = getter();
    }
    void apply(Object*, float p) {
        if (setter) setter(lerpExact(from, to, p));
    }
};

// A sequence's children, kept sorted by start time (ties in the order they were added).
struct TimelineItem {
    double at = 0.0;
    std::uint32_t child = kNoRecord; // a tween or sequence, or none for a callback
    double childTime = 0.0;          // how far the child has been moved, in its own time
    MotionCallback callback;
    bool fired = false;
};

struct Timeline {
    std::vector<TimelineItem> items;
    double length = 0.0;    // one loop
    double lastStart = 0.0; // where join places the next item
    void begin(Object*) {}
    void apply(Object*, float) {}
};

using TweenAction = std::variant<WaitAction, MoveAction, AxisAction, RotateAction, ScaleAction, PathAction,
                                 ValueAction<float>, ValueAction<Vec2>, ValueAction<Vec3>, ValueAction<Vec4>,
                                 ValueAction<Color>, Timeline>;

struct TweenRecord;

// The step of one kind of action: writes the value for an eased progress into the target.
using ActionStep = void (*)(void* action, Object* target, float p);

// What the records of one frame step share: the list (read by position, since callbacks may make
// motions and so move it), how many of it this step takes, and the frame's two times.
struct StepRun {
    std::vector<TweenRecord*>& records;
    std::size_t count;
    double gameDt;
    double realDt;
    std::uint64_t& changes; // the service's count of motions ended, for a run step that ends one
};
// Steps records[i], records[i + 1], ... for as long as each is of this run step's kind and on its
// usual step (started, inside its loop, not ending), and leaves `i` at the first one it did not
// take; that one goes the long way. `i` also names the record whose callback threw.
using RunStep = void (*)(const StepRun& run, std::size_t& i);

// One kind of action with one way of writing: its step for a single value, and its run step for each
// time mode and ease (see tween_steps.h).
struct ActionKind {
    ActionStep apply;
    bool callsOut;                                       // see TweenRecord::callsOut
    std::array<std::array<RunStep, kEaseCount>, 2> runs; // by TimeMode, then Ease
};

// Longer tweens always go the long way: up to this length a run step's progress is known to lie
// strictly between 0 and 1 (see tween_steps.h), so its curve needs no clamps.
inline constexpr float kLongestRunDuration = 128.0f;

// On a line of its own, the fields every step reads first; the rest only when a tween starts, loops,
// ends or is handled.
struct alignas(64) TweenRecord {
    enum class State : std::uint8_t { Free, Alive, Finished };

    // State, started, mode, hasOnUpdate, easeKind and duration are set through the functions below,
    // which keep `run` current.
    State state = State::Free;
    TimeMode mode = TimeMode::Game;
    bool started : 1 = false; // the action has captured its start values
    bool hasTarget : 1 = false;
    bool callsOut : 1 = false; // writing runs outside code (a value tween's setter), which may end it
    bool hasOnUpdate : 1 = false;
    Ease easeKind = kDefaultEase;
    float duration = 0.0f;
    double loopTime = 0.0;
    // The run step that takes this record on its usual step, for its kind, time mode and ease; none
    // while it has to go the long way: not alive, not started (or in its delay), with an update
    // callback, too long, or a sequence. So a run step tests one pointer where it would test each.
    RunStep run = nullptr;
    void* applyTo = nullptr; // the action inside `action`
    double length = 0.0;     // the duration in double, as the time arithmetic uses it
    EaseFunction ease = easeFunction(kDefaultEase);
    ActionStep apply = nullptr; // as `run`, for one record
    double delayLeft = 0.0;
    // Next, so that a small action's values sit on the second line.
    TweenAction action;

    const ActionKind* kind = nullptr;
    std::uint32_t index = 0; // its own place in the pool, kept when it is freed
    std::uint32_t generation = 1;
    std::uint32_t parent = kNoRecord;
    Handle<Object> target;
    bool completing = false; // inside kill(complete), so a second one only stops it
    bool killed = false;     // ended early: a looping parent sequence does not bring it back
    bool inSequenceList = false;
    float delay = 0.0f;
    int loops = 1;
    int loopsDone = 0;
    MotionCallback onUpdate;
    MotionCallback onComplete;

    template <class Action>
    void setAction(Action a, const ActionKind& actionKind) {
        applyTo = &action.emplace<Action>(std::move(a));
        kind = &actionKind;
        apply = actionKind.apply;
        callsOut = actionKind.callsOut;
        refreshRun();
    }
    void setState(State s) {
        state = s;
        refreshRun();
    }
    void markStarted() {
        started = true;
        refreshRun();
    }
    void setMode(TimeMode m) {
        mode = m;
        refreshRun();
    }
    void setDuration(float seconds) {
        duration = seconds;
        length = seconds;
        refreshRun();
    }
    void setEase(Ease e) {
        easeKind = static_cast<std::size_t>(e) < kEaseCount ? e : Ease::Linear;
        ease = easeFunction(easeKind);
        refreshRun();
    }
    void setOnUpdate(MotionCallback callback) {
        onUpdate = std::move(callback);
        hasOnUpdate = static_cast<bool>(onUpdate);
        refreshRun();
    }
    void refreshRun() {
        const bool usual =
            kind && state == State::Alive && started && !hasOnUpdate && duration <= kLongestRunDuration;
        run =
            usual ? kind->runs[static_cast<std::size_t>(mode)][static_cast<std::size_t>(easeKind)] : nullptr;
    }
    bool isSequence() const { return std::holds_alternative<Timeline>(action); }
    // Delay plus every loop; infinite for endless loops.
    double totalDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(delay) + static_cast<double>(duration) * loops;
    }
    // Destroyed (or about to be) while bound to it.
    bool targetGone() const {
        if (!hasTarget) return false;
        Object* o = target.get();
        return !o || o->isDestroying();
    }
    bool stillRuns() const { return state == State::Alive && !targetGone(); }
};

} // namespace engine

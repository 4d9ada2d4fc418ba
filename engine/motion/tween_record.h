#pragma once
// Inside the tween library: the pooled record of one tween, sequence or timer, and the small
// actions that do the work. An action captures its start values when its tween starts and then
// writes the value for an eased progress; it knows nothing of time, loops or callbacks.

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/motion/catmull_rom_path.h"
#include "engine/motion/tweens.h"

#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

namespace engine {

inline constexpr std::uint32_t kNoRecord = std::numeric_limits<std::uint32_t>::max();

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
    bool built = false; // `path` was given whole: begin leaves it as it is
    void begin(Object* target);
    void apply(Object* target, float p);
};

template <class T>
struct ValueAction {
    InplaceFunction<T()> getter; // empty for fromTo: `from` is given
    InplaceFunction<void(T)> setter;
    T from;
    T to;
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

struct TweenRecord {
    enum class State : std::uint8_t { Free, Alive, Finished };

    std::uint32_t generation = 1;
    State state = State::Free;
    TimeMode mode = TimeMode::Game;
    Ease ease = kDefaultEase;
    bool started = false;    // the action has captured its start values
    bool completing = false; // inside kill(complete), so a second one only stops it
    bool killed = false;     // ended early: a looping parent sequence does not bring it back
    bool hasTarget = false;
    bool inSequenceList = false;
    Handle<Object> target;
    std::uint32_t parent = kNoRecord;
    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1;
    double delayLeft = 0.0;
    double loopTime = 0.0;
    int loopsDone = 0;
    MotionCallback onComplete;
    MotionCallback onUpdate;
    TweenAction action;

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
};

} // namespace engine

#pragma once
// Inside the tween library: the steps of tweens and timers on their usual frame (started, inside
// their loop), made per kind of action, per way of writing, per time mode and per ease, so that the
// work per value is a tight loop over a run of adjacent records of one kind, with the curve and a
// value tween's setter inlined. Anything out of the usual (a delay, a loop's end, an owner gone) is left to
// the service's long way, record by record, in the list's order.

#include "engine/motion/ease_curves.h"
#include "engine/motion/tween_record.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

template <class F>
inline constexpr bool isStdFunction = false;
template <class S>
inline constexpr bool isStdFunction<std::function<S>> = true;

// Writing through the action's own apply: transforms, timers, and value tweens whose setter type is
// not known here (an InplaceFunction handed over whole).
template <class Action>
struct ApplyWrite {
    static constexpr bool kCallsOut = false;
    static void write(Action& action, Object* target, float p) { action.apply(target, p); }
};
template <class T>
struct ApplyWrite<ValueAction<T>> {
    static constexpr bool kCallsOut = true;
    static void write(ValueAction<T>& action, Object* target, float p) { action.apply(target, p); }
};

// A value tween's write through the setter it was made with, called directly.
template <class T, class Setter>
struct SetterWrite {
    static constexpr bool kCallsOut = true;
    static void write(ValueAction<T>& action, Object*, float p) {
        if constexpr (std::is_class_v<Setter> && !isStdFunction<Setter>) {
            // A lambda or other function object: always stored, so no check that it is there.
            std::invoke(action.setter.template stored<Setter>(), lerpExact(action.from, action.to, p));
        } else if (Setter* setter = action.setter.template target<Setter>()) {
            std::invoke(*setter, lerpExact(action.from, action.to, p));
        }
    }
};

// A run step's frame is at least this long (others go the long way), its record at most
// kLongestRunDuration, and its loop does not end within the step. So the progress it hands its curve,
// t = static_cast<float>(to / duration), lies strictly between 0 and 1: above 0 since `to` is at least
// the frame, which over the longest duration is still far above float's smallest normal; below 1 since
// `to` falls short of the duration by the reach tolerance less a few roundings of a double, which over
// the longest duration is more than twice float's half step below 1, so t cannot round up to 1.
inline constexpr double kShortestRunFrame = 0x1p-60;

// The curve of a run step: inlined for the cheap eases, without the clamps at 0 and 1 that t never
// reaches here (so exactly what easedBy gives), otherwise the record's function (one run step for all
// of those).
template <Ease E>
struct InlineCurve {
    static float at(const TweenRecord&, float t) { return CurveOf<E>::type::run(t, 0.0f, 1.0f); }
};
struct RecordCurve {
    static float at(const TweenRecord& r, float t) { return r.ease(t); }
};
template <Ease E>
using RunCurve = std::conditional_t<isInlinedEase(E), InlineCurve<E>, RecordCurve>;

// A run step's own action in its record, found from the record itself rather than through applyTo:
// one load fewer before the processor knows where the write goes. A run step's record always holds
// its kind's action, which lets the compiler drop the test of the variant's index.
template <class Action>
Action& actionOf(TweenRecord& r) {
    Action* action = std::get_if<Action>(&r.action);
    if (!action) __builtin_unreachable();
    return *action;
}

// A record whose loop ends within a step of `dt`: what the long way (Tweens::advance) does for a frame
// shorter than the rest of this loop and the whole next one, in the same order of writes and tests
// (the end's value, the loop counted, and then either the completion or the start value and the
// value at the rest of the frame into the next loop). False where the frame is longer: that goes the
// long way, untouched.
template <class Action, class Write>
bool endLoop(TweenRecord& r, Object* target, double dt, const StepRun& run) {
    const double room = r.length - r.loopTime;
    const double rest = std::max(0.0, dt - room);
    if (!(rest < r.length - kReachTolerance)) return false; // also a loop of no length
    Action& action = actionOf<Action>(r);
    const auto stillRuns = [&r] { return !Write::kCallsOut || r.stillRuns(); };
    Write::write(action, target, r.ease(static_cast<float>(r.length / static_cast<double>(r.duration))));
    if (!stillRuns()) return true;
    r.loopTime = r.length;
    ++r.loopsDone;
    if (r.loops >= 0 && r.loopsDone >= r.loops) { // its last loop: it completes
        if (r.onUpdate) r.onUpdate();
        if (!r.stillRuns()) return true;
        r.setState(TweenRecord::State::Finished);
        ++run.changes;
        if (r.onComplete) r.onComplete();
        return true;
    }
    Write::write(action, target, 0.0f); // back to the start
    r.loopTime = 0.0;
    if (!r.stillRuns()) return true;
    const double to = 0.0 + rest;
    Write::write(action, target, r.ease(static_cast<float>(to / static_cast<double>(r.duration))));
    if (!stillRuns()) return true;
    r.loopTime = to;
    if (r.onUpdate) r.onUpdate();
    return true;
}

template <class Action, class Write, class Curve, TimeMode Mode>
void runStep(const StepRun& run, std::size_t& i) {
    constexpr RunStep self = &runStep<Action, Write, Curve, Mode>;
    const double dt = Mode == TimeMode::Real ? run.realDt : run.gameDt;
    if (!(dt >= kShortestRunFrame)) return; // a paused frame: every record goes the long way
    // Read by position: a setter may make motions, and so move the list.
    std::vector<TweenRecord*>& records = run.records;
    const std::size_t count = run.count;
    std::size_t j = i;
    try {
        TweenRecord* next = records[j];
        for (; j < count; ++j) {
            TweenRecord* r = next;
            // The next record is read before this one's setter runs, so that the processor knows early
            // where the next write goes. A setter cannot change that entry: the list moves but keeps
            // its entries, and only a tween not yet started leaves it (into a sequence), which this
            // run step would not take anyway; nor is a record freed during a step.
            next = j + 1 < count ? records[j + 1] : nullptr;
            // Its run step is this one only while it is alive, started (so with no delay left: only a
            // sequence's children are rewound to theirs), without an update callback, and of this
            // kind, time mode and ease.
            if (!r || r->run != self) break;
            Object* target = nullptr;
            if (r->hasTarget) {
                target = r->target.get();
                if (!target || target->isDestroying()) break; // the long way ends it
                if (!target->activeInHierarchy()) continue;   // paused with its object
            }
            // Its loop does not end within this step, so the duration is more than zero from here on.
            if (!(dt < r->length - r->loopTime - kReachTolerance)) [[unlikely]] {
                if (endLoop<Action, Write>(*r, target, dt, run)) continue;
                break;
            }
            const double to = r->loopTime + dt;
            // Its time moves before the write: should the setter end it, nothing reads that time.
            r->loopTime = to;
            Write::write(actionOf<Action>(*r), target, Curve::at(*r, static_cast<float>(to / r->length)));
            if constexpr (Write::kCallsOut) {
                // A setter that gave its own tween an update callback sees it called, as the long
                // way calls it.
                if (r->hasOnUpdate && r->stillRuns()) [[unlikely]]
                    r->onUpdate();
            }
        }
    } catch (...) {
        i = j; // the record whose setter or callback threw
        throw;
    }
    i = j;
}

template <class Action, class Write, TimeMode Mode, std::size_t... E>
constexpr std::array<RunStep, kEaseCount> runStepsOf(std::index_sequence<E...>) {
    return {&runStep<Action, Write, RunCurve<static_cast<Ease>(E)>, Mode>...};
}
template <class Action, class Write>
constexpr std::array<std::array<RunStep, kEaseCount>, 2> runSteps() {
    constexpr auto eases = std::make_index_sequence<kEaseCount>();
    return {runStepsOf<Action, Write, TimeMode::Game>(eases),
            runStepsOf<Action, Write, TimeMode::Real>(eases)};
}

template <class Action, class Write>
void applyWith(void* action, Object* target, float p) {
    Write::write(*static_cast<Action*>(action), target, p);
}

template <class Action, class Write = ApplyWrite<Action>>
inline constexpr ActionKind kActionKind{&applyWith<Action, Write>, Write::kCallsOut,
                                        runSteps<Action, Write>()};

// How a value tween made with this setter writes: directly where the setter is a callable of its own
// type, through the InplaceFunction where one was handed over (or none).
template <class T, class Setter>
using ValueWriteFor = std::conditional_t<std::is_same_v<std::decay_t<Setter>, InplaceFunction<void(T)>> ||
                                             std::is_same_v<std::decay_t<Setter>, std::nullptr_t>,
                                         ApplyWrite<ValueAction<T>>, SetterWrite<T, std::decay_t<Setter>>>;

} // namespace engine

#pragma once
// Inside the tween library: the steps of tweens and timers on their usual frame (started, inside
// their loop), made per kind of action, per way of writing and per ease, so that the work per value
// is a tight loop over a run of adjacent records of one kind, with the curve and a value tween's
// setter inlined. Anything out of the usual (a delay, a loop's end, an owner gone) is left to the
// service's long way, record by record, in the list's order.

#include "engine/motion/ease_curves.h"
#include "engine/motion/tween_record.h"

#include <functional>
#include <type_traits>
#include <utility>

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

// The curve of a run step: inlined for the cheap eases, otherwise the record's function (one run
// step for all of those).
template <Ease E>
struct InlineCurve {
    static float at(const TweenRecord&, float t) { return easedBy<typename CurveOf<E>::type>(t); }
};
struct RecordCurve {
    static float at(const TweenRecord& r, float t) { return r.ease(t); }
};
template <Ease E>
using RunCurve = std::conditional_t<isInlinedEase(E), InlineCurve<E>, RecordCurve>;

template <class Action, class Write, class Curve>
void runStep(const StepRun& run, std::size_t& i) {
    constexpr RunStep self = &runStep<Action, Write, Curve>;
    const double gameDt = run.gameDt, realDt = run.realDt;
    TweenRecord* const* records = run.records.data();
    std::size_t j = i;
    try {
        for (; j < run.count; ++j) {
            TweenRecord* r = records[j];
            // A record of a step list that has started has no delay left: delays are set before the
            // start only, and only a sequence's children are rewound to theirs.
            if (!r || r->run != self || r->state != TweenRecord::State::Alive || !r->started) break;
            Object* target = nullptr;
            if (r->hasTarget) {
                target = r->target.get();
                if (!target || target->isDestroying()) break; // the long way ends it
                if (!target->activeInHierarchy()) continue;   // paused with its object
            }
            const double dt = r->mode == TimeMode::Real ? realDt : gameDt;
            // Its loop does not end within this step. Frame times are never negative, so the
            // duration is more than zero from here on.
            if (!(dt < static_cast<double>(r->duration) - r->loopTime - kReachTolerance)) break;
            const double to = r->loopTime + dt;
            // Its time moves before the write: should the setter end it, nothing reads that time.
            r->loopTime = to;
            Write::write(*static_cast<Action*>(r->applyTo), target,
                         Curve::at(*r, static_cast<float>(to / r->duration)));
            if constexpr (Write::kCallsOut) {
                records = run.records.data();  // the setter may have made motions, and so moved the list
                if (!r->stillRuns()) continue; // the setter ended it
            }
            if (r->hasOnUpdate) [[unlikely]] {
                r->onUpdate();
                records = run.records.data();
            }
        }
    } catch (...) {
        i = j; // the record whose setter or callback threw
        throw;
    }
    i = j;
}

template <class Action, class Write, std::size_t... E>
constexpr std::array<RunStep, kEaseCount> runSteps(std::index_sequence<E...>) {
    return {&runStep<Action, Write, RunCurve<static_cast<Ease>(E)>>...};
}

template <class Action, class Write>
void applyWith(void* action, Object* target, float p) {
    Write::write(*static_cast<Action*>(action), target, p);
}

template <class Action, class Write = ApplyWrite<Action>>
inline constexpr ActionKind kActionKind{&applyWith<Action, Write>, Write::kCallsOut,
                                        runSteps<Action, Write>(std::make_index_sequence<kEaseCount>())};

// How a value tween made with this setter writes: directly where the setter is a callable of its own
// type, through the InplaceFunction where one was handed over (or none).
template <class T, class Setter>
using ValueWriteFor = std::conditional_t<std::is_same_v<std::decay_t<Setter>, InplaceFunction<void(T)>> ||
                                             std::is_same_v<std::decay_t<Setter>, std::nullptr_t>,
                                         ApplyWrite<ValueAction<T>>, SetterWrite<T, std::decay_t<Setter>>>;

} // namespace engine

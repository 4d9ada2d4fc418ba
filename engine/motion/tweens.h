#pragma once
// The tween library: tweens of transforms and of any value, timed sequences and one-shot timers,
// all owned and stepped by one scene service, `Tweens`. Game code holds small handles (Tween,
// Sequence, Timer) that read as finished once their motion is gone, so a stale handle can never
// stop someone else's motion.
//
//     auto t = tweens.moveLocalX(finger, -240.0f, 1.0f);
//     t.setEase(Ease::OutQuad).onComplete([] { ... });
//     auto s = tweens.sequence(&owner);
//     s.append(t).appendInterval(0.5f).appendCallback([] { ... }).setLoops(-1);
//
// Time: game time (scaled) unless a motion asks for real time. Ownership: a motion bound to an
// object ends silently when that object is destroyed and pauses while it is inactive in the
// hierarchy. Motions inside a sequence follow the sequence's clock.

#include "engine/core/inplace_function.h"
#include "engine/core/math.h"
#include "engine/motion/catmull_rom_path.h"
#include "engine/motion/ease.h"
#include "engine/motion/tween_options.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Object;
class Scene;
class Tweens;
struct TweenRecord;
struct TimelineItem;
struct ActionKind;
struct StepRun;

// A reference to one tween or sequence. Copies refer to the same motion. Every call on a handle
// whose motion has finished (completed, killed, or its object destroyed) does nothing.
class MotionHandle {
public:
    MotionHandle() = default;
    // Still running (or waiting for its delay).
    bool isActive() const;
    // Stops it where it stands: no further steps or callbacks. With `complete`, it first jumps to
    // the end of its current loop, runs what is left of it and calls its completion callback.
    void kill(bool complete = false) const;

protected:
    MotionHandle(Tweens* tweens, std::uint32_t index, std::uint32_t generation)
        : m_tweens(tweens), m_index(index), m_generation(generation) {}
    TweenRecord* record() const;
    void setDelayImpl(float seconds) const;
    void setLoopsImpl(int loops) const;
    void setTimeModeImpl(TimeMode mode) const;
    void onCompleteImpl(MotionCallback callback) const;
    void onUpdateImpl(MotionCallback callback) const;

    Tweens* m_tweens = nullptr;
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;

    friend class Tweens;
};

// Settings shared by tweens and sequences, returning the handle itself so calls chain.
template <class Self>
class MotionControls : public MotionHandle {
public:
    // Seconds before it starts; only before it has started.
    Self& setDelay(float seconds) {
        setDelayImpl(seconds);
        return self();
    }
    // Plays this many times, restarting from its start each time; -1 repeats forever.
    Self& setLoops(int loops) {
        setLoopsImpl(loops);
        return self();
    }
    Self& setTimeMode(TimeMode mode) {
        setTimeModeImpl(mode);
        return self();
    }
    Self& onComplete(MotionCallback callback) {
        onCompleteImpl(std::move(callback));
        return self();
    }
    // After every step that moved it.
    Self& onUpdate(MotionCallback callback) {
        onUpdateImpl(std::move(callback));
        return self();
    }

protected:
    using MotionHandle::MotionHandle;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public MotionControls<Tween> {
public:
    Tween() = default;
    Tween& setEase(Ease ease);

private:
    using MotionControls::MotionControls;
    friend class Tweens;
};

// A timeline of tweens, intervals and callbacks. Build it before its first step; it then maps its
// own time onto its children, so no time is lost between one step and the next.
class Sequence : public MotionControls<Sequence> {
public:
    Sequence() = default;
    // At the end of the timeline.
    Sequence& append(const MotionHandle& motion);
    // At the start time of the last appended or joined item, running alongside it.
    Sequence& join(const MotionHandle& motion);
    // At `seconds` from the timeline's start.
    Sequence& insert(float seconds, const MotionHandle& motion);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(MotionCallback callback);
    Sequence& insertCallback(float seconds, MotionCallback callback);

private:
    using MotionControls::MotionControls;
    friend class Tweens;
};

// A one-shot call after some seconds; cancelling it before then means it never calls.
class Timer {
public:
    Timer() = default;
    bool isPending() const { return m_motion.isActive(); }
    void cancel() const { m_motion.kill(false); }

private:
    explicit Timer(MotionHandle motion) : m_motion(motion) {}
    MotionHandle m_motion;
    friend class Tweens;
};

class Tweens {
public:
    // Registers itself as the scene's Tweens service and reads the scene's clock in its steps.
    // Clear or destroy the scene's objects first and this after (the engine destroys its scene
    // first), so that components' onDestroy can still reach it; it never touches the scene after.
    explicit Tweens(Scene& scene);
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    ~Tweens();

    // Transform tweens: from wherever the object is when the tween starts (after its delay).
    Tween move(Object& target, const Vec3& to, float duration);
    Tween moveLocal(Object& target, const Vec3& to, float duration);
    Tween moveAxis(Object& target, Axis axis, float to, float duration, Space space);
    Tween moveX(Object& target, float to, float duration) {
        return moveAxis(target, Axis::X, to, duration, Space::World);
    }
    Tween moveY(Object& target, float to, float duration) {
        return moveAxis(target, Axis::Y, to, duration, Space::World);
    }
    Tween moveZ(Object& target, float to, float duration) {
        return moveAxis(target, Axis::Z, to, duration, Space::World);
    }
    Tween moveLocalX(Object& target, float to, float duration) {
        return moveAxis(target, Axis::X, to, duration, Space::Local);
    }
    Tween moveLocalY(Object& target, float to, float duration) {
        return moveAxis(target, Axis::Y, to, duration, Space::Local);
    }
    Tween moveLocalZ(Object& target, float to, float duration) {
        return moveAxis(target, Axis::Z, to, duration, Space::Local);
    }
    // Euler angles in degrees; the rotation takes the shortest way there.
    Tween rotate(Object& target, const Vec3& eulerDegrees, float duration);
    Tween rotateLocal(Object& target, const Vec3& eulerDegrees, float duration);
    Tween scale(Object& target, const Vec3& to, float duration);
    Tween scale(Object& target, float uniform, float duration) {
        return scale(target, Vec3(uniform), duration);
    }
    // Along a Catmull-Rom curve from the object's position through `points` (world, or the
    // parent's space for localPath), at constant speed, ending exactly on the last point.
    Tween path(Object& target, std::vector<Vec3> points, float duration, PathOptions options = {});
    Tween localPath(Object& target, std::vector<Vec3> points, float duration, PathOptions options = {});
    // Along a curve built beforehand in the parent's space (at a level's load, so that starting it
    // allocates nothing); the object starts from the curve's first point, not from where it stands.
    // options.resolution is the curve's own.
    Tween localPath(Object& target, CatmullRomPath path, float duration, PathOptions options = {});

    // Any value (float, Vec2, Vec3, Vec4 or Color) through a getter and a setter: the start is read
    // when the tween starts. With an owner, the tween pauses and ends with that object. Other
    // modules build their colour, alpha, fill or field-of-view tweens on these. The setter's own
    // type is kept, so that each step calls it directly.
    template <class T, class Getter, class Setter>
    requires std::constructible_from<InplaceFunction<T()>, Getter> &&
        std::constructible_from<InplaceFunction<void(T)>, Setter>
            Tween to(Getter&& getter, Setter&& setter, T to, float duration, Object* owner = nullptr);
    // From one value to another, handing each step's value to `onValue`.
    template <class T, class OnValue>
    requires std::constructible_from<InplaceFunction<void(T)>, OnValue>
        Tween fromTo(T from, T to, float duration, OnValue&& onValue, Object* owner = nullptr);

    // A timed sequence; with an owner it pauses with it and ends when it is destroyed.
    Sequence sequence(Object* owner = nullptr);
    // Calls `callback` once after `seconds`.
    Timer after(float seconds, MotionCallback callback, Object* owner = nullptr,
                TimeMode mode = TimeMode::Game);

    // Every tween acting on `target`, including those inside sequences, and every sequence and
    // timer it owns. Returns how many were stopped.
    int kill(const Object& target, bool complete = false);
    void killAll();
    // Motions running or waiting, sequences counted once with their children.
    int activeCount() const;

    // Frame steps, in the frame's order: timed sequences and timers first, then tweens. Each reads
    // this frame's time from the scene (deltaTime, or unscaledDeltaTime for real-time motions).
    void stepSequencesAndTimers();
    void stepTweens();

private:
    friend class MotionHandle;
    friend class Sequence;

    struct Created {
        std::uint32_t index;
        TweenRecord& record;
    };
    Created create(Object* target, bool sequenceList);
    template <class H>
    H handleOf(const Created& created) {
        return H(this, created.index, recordGeneration(created.record));
    }
    static std::uint32_t recordGeneration(const TweenRecord& record);
    template <class Action>
    Tween makeTween(Object* target, float duration, Action action, const ActionKind& kind);
    static float checkedDuration(float seconds);

    TweenRecord& at(std::uint32_t index) const;
    TweenRecord* live(std::uint32_t index, std::uint32_t generation) const;
    bool isAlive(std::uint32_t index, std::uint32_t generation) const;
    enum class Place { End, WithLast, At };
    void addToSequence(const MotionHandle& sequence, Place place, double at, const MotionHandle* child,
                       MotionCallback callback);
    void addInterval(const MotionHandle& sequence, double seconds);

    double advance(std::uint32_t index, double dt);
    bool moveWithinLoop(std::uint32_t index, double to);
    bool mapTimeline(std::uint32_t index, double to);
    void rewind(std::uint32_t index);
    void finish(std::uint32_t index, bool complete);
    bool stillRuns(std::uint32_t index) const;
    void markEnded(TweenRecord& record);
    void detachFromList(std::uint32_t index);
    // Motions of one frame step, in the order they were made.
    struct StepList {
        std::vector<TweenRecord*> records; // none: a hole left by a tween moved into a sequence
        std::uint64_t tidiedAt = 0;        // m_changes when ended motions and holes last went
    };
    // The long way of one record of a step list: anything a run step (tween_steps.h) leaves.
    void stepOne(TweenRecord* record, const StepRun& run);
    // Steps list.records[i..count) in order, each adjacent run of one kind by its run step.
    void stepFrom(const StepRun& run, std::size_t& i);
    void stepList(StepList& list);
    void release(std::uint32_t index);

    Scene& m_scene;
    // Records live in fixed chunks so they never move while callbacks run; freed ones are reused.
    std::vector<std::unique_ptr<TweenRecord[]>> m_chunks;
    std::vector<std::uint32_t> m_free;
    StepList m_sequenceList; // timed sequences and timers
    StepList m_tweenList;
    std::uint64_t m_changes = 0; // counts motions ended and holes made, so a step knows when to tidy
    // Item lists of ended sequences, cleared with their capacity kept, for the sequences made next.
    std::vector<std::vector<TimelineItem>> m_spareItems;
};

} // namespace engine

// The templates above, which make records of the caller's own setter types.
#include "engine/motion/tween_steps.h"

namespace engine {

template <class Action>
Tween Tweens::makeTween(Object* target, float duration, Action action, const ActionKind& kind) {
    Created c = create(target, false);
    c.record.setDuration(checkedDuration(duration));
    c.record.setAction(std::move(action), kind);
    return handleOf<Tween>(c);
}

template <class T, class Getter, class Setter>
requires std::constructible_from<InplaceFunction<T()>, Getter> &&
    std::constructible_from<InplaceFunction<void(T)>, Setter>
        Tween Tweens::to(Getter&& getter, Setter&& setter, T to, float duration, Object* owner) {
    return makeTween(owner, duration,
                     ValueAction<T>{to, to, InplaceFunction<void(T)>(std::forward<Setter>(setter)),
                                    InplaceFunction<T()>(std::forward<Getter>(getter))},
                     kActionKind<ValueAction<T>, ValueWriteFor<T, Setter>>);
}

template <class T, class OnValue>
requires std::constructible_from<InplaceFunction<void(T)>, OnValue>
    Tween Tweens::fromTo(T from, T to, float duration, OnValue&& onValue, Object* owner) {
    return makeTween(
        owner, duration,
        ValueAction<T>{from, to, InplaceFunction<void(T)>(std::forward<OnValue>(onValue)), nullptr},
        kActionKind<ValueAction<T>, ValueWriteFor<T, OnValue>>);
}

} // namespace engine

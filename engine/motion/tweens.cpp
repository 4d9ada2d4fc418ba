// The tween service: pooled records, the two frame steps, and the time arithmetic shared by
// tweens, sequences and timers. A record's step hands back the time it did not use, and a sequence
// moves each child to the child's own time, so nothing is lost between one item and the next.

#include "engine/motion/tweens.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/motion/tween_record.h"
#include "engine/motion/tween_steps.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

// An index splits into a chunk number (its high bits) and a slot (its low six): index 130 is slot
// 2 of chunk 2. Growing the pool adds a chunk and leaves the existing ones where they are, so the
// record pointers in the lists and the references held across callbacks stay valid.
constexpr std::uint32_t kChunkBits = 6;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
// A loop shorter than the frame restarts several times in one step; past this many the rest of
// the frame's time is dropped rather than spinning.
constexpr int kMaxRestartsPerStep = 1000;
// Passed to advance as a frame time that covers whatever a child still has to play: infinity less
// a delay or a loop's rest is still infinity.
constexpr double kForever = std::numeric_limits<double>::infinity();
// Item lists of sequences made before any sequence has ended, and the items each has room for.
constexpr std::size_t kSpareTimelines = 16;
constexpr std::size_t kSpareTimelineItems = 8;

using State = TweenRecord::State;

// NaN fails the first comparison, so it ends up as 0 together with negative and infinite values.
// The time arithmetic can then count on finite numbers from zero up.
float checkedSeconds(float seconds, const char* what) {
    if (seconds >= 0.0f && std::isfinite(seconds)) return seconds;
    log::errorf("tween ", what, " must be a finite number of seconds, zero or more; got ", seconds,
                ", using 0");
    return 0.0f;
}

void callIfSet(const MotionCallback& callback) {
    if (callback) callback();
}

// Writes the eased value for `to` seconds into the loop; false when that ended the tween.
inline bool applyAt(TweenRecord& r, Object* target, double to) {
    // With a duration of 0.5 and `to` at 0.125 the ease gets 0.25. A zero duration would divide by
    // zero, so it goes straight to the end value without the ease.
    float p = r.duration > 0.0f ? r.ease(static_cast<float>(to / r.duration)) : 1.0f;
    r.apply(r.applyTo, target, p);
    return !r.callsOut || r.stillRuns(); // only outside code can end it while it writes
}

} // namespace

// ---- handles ----

TweenRecord* MotionHandle::record() const {
    return m_tweens ? m_tweens->live(m_index, m_generation) : nullptr;
}

bool MotionHandle::isActive() const {
    return m_tweens && m_tweens->isAlive(m_index, m_generation);
}

void MotionHandle::kill(bool complete) const {
    // isActive also looks at the enclosing sequences, so a child left over from an ended sequence
    // is not completed or stopped a second time.
    if (isActive()) m_tweens->finish(m_index, complete);
}

void MotionHandle::setDelayImpl(float seconds) const {
    TweenRecord* r = record();
    if (!r || r->state != State::Alive) return;
    // After the start the delay has already been used up. Inside a sequence it has already been
    // added into the timeline's length and into the starts of later appended items, which would no
    // longer fit.
    if (r->started || r->parent != kNoRecord) {
        log::error("tween delay can only be set before the tween starts and outside a sequence");
        return;
    }
    r->delay = checkedSeconds(seconds, "delay");
    r->delayLeft = r->delay;
}

void MotionHandle::setLoopsImpl(int loops) const {
    TweenRecord* r = record();
    if (!r || r->state != State::Alive) return;
    if (r->parent != kNoRecord) {
        log::error("tween loops cannot change once the tween is inside a sequence");
        return;
    }
    // Endless is stored as -1 whatever negative number came in, and 0 becomes 1, since a motion
    // plays at least once. advance later forces a single loop if the duration is zero.
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
}

void MotionHandle::setTimeModeImpl(TimeMode mode) const {
    // The mode decides which frame time stepOne or a run step takes. A child inside a sequence
    // gets its time from its parent through mapTimeline, so there its own mode has no effect.
    if (TweenRecord* r = record()) r->setMode(mode);
}

void MotionHandle::onCompleteImpl(MotionCallback callback) const {
    if (TweenRecord* r = record(); r && r->state == State::Alive) r->onComplete = std::move(callback);
}

void MotionHandle::onUpdateImpl(MotionCallback callback) const {
    if (TweenRecord* r = record(); r && r->state == State::Alive) {
        r->setOnUpdate(std::move(callback));
    }
}

Tween& Tween::setEase(Ease ease) {
    if (TweenRecord* r = record()) r->setEase(ease);
    return *this;
}

Sequence& Sequence::append(const MotionHandle& motion) {
    // Without a service the call does nothing but still returns the sequence, so a chain of calls
    // goes on working.
    if (m_tweens) m_tweens->addToSequence(*this, Tweens::Place::End, 0.0, &motion, nullptr);
    return *this;
}

Sequence& Sequence::join(const MotionHandle& motion) {
    if (m_tweens) m_tweens->addToSequence(*this, Tweens::Place::WithLast, 0.0, &motion, nullptr);
    return *this;
}

Sequence& Sequence::insert(float seconds, const MotionHandle& motion) {
    if (m_tweens)
        m_tweens->addToSequence(*this, Tweens::Place::At, checkedSeconds(seconds, "insert time"), &motion,
                                nullptr);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (m_tweens) m_tweens->addInterval(*this, checkedSeconds(seconds, "interval"));
    return *this;
}

Sequence& Sequence::appendCallback(MotionCallback callback) {
    if (m_tweens) m_tweens->addToSequence(*this, Tweens::Place::End, 0.0, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::insertCallback(float seconds, MotionCallback callback) {
    if (m_tweens)
        m_tweens->addToSequence(*this, Tweens::Place::At, checkedSeconds(seconds, "callback time"), nullptr,
                                std::move(callback));
    return *this;
}

// ---- the service ----

Tweens::Tweens(Scene& scene) : m_scene(scene) {
    m_scene.setService<Tweens>(this);
    // Timelines made ready ahead, so that the first sequences of a run allocate nothing either.
    m_spareItems.resize(kSpareTimelines);
    for (std::vector<TimelineItem>& items : m_spareItems)
        items.reserve(kSpareTimelineItems);
}

Tweens::~Tweens() = default;

std::uint32_t Tweens::recordGeneration(const TweenRecord& record) {
    return record.generation;
}

TweenRecord& Tweens::at(std::uint32_t index) const {
    return m_chunks[index >> kChunkBits][index & (kChunkSize - 1)];
}

TweenRecord* Tweens::live(std::uint32_t index, std::uint32_t generation) const {
    if ((index >> kChunkBits) >= m_chunks.size()) return nullptr;
    TweenRecord& r = at(index);
    // release raises the generation, so a handle to an earlier use of this slot no longer matches.
    // A finished record that awaits release is still returned, which is why callers test for Alive
    // as well.
    return r.generation == generation && r.state != State::Free ? &r : nullptr;
}

// Walks up through the parents: a child counts as alive while it and each enclosing sequence are
// alive with their targets present. Ending a sequence leaves the state of its unfinished children
// at Alive, so the record's own state is not enough.
bool Tweens::isAlive(std::uint32_t index, std::uint32_t generation) const {
    const TweenRecord* r = live(index, generation);
    for (; r; r = r->parent == kNoRecord ? nullptr : &at(r->parent)) {
        if (r->state != State::Alive || r->targetGone()) return false;
        if (r->parent == kNoRecord) return true;
    }
    return false;
}

Tweens::Created Tweens::create(Object* target, bool sequenceList) {
    if (m_free.empty()) {
        auto first = static_cast<std::uint32_t>(m_chunks.size() * kChunkSize);
        m_chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
        for (std::uint32_t i = 0; i < kChunkSize; ++i)
            m_chunks.back()[i].index = first + i;
        // A record is in one list at most, and in the spares once: these never grow in a step.
        std::size_t records = m_chunks.size() * kChunkSize;
        m_free.reserve(records);
        m_sequenceList.records.reserve(records);
        m_tweenList.records.reserve(records);
        m_spareItems.reserve(records + kSpareTimelines);
        for (std::uint32_t i = kChunkSize; i-- > 0;)
            m_free.push_back(first + i); // lowest index first out
    }
    std::uint32_t index = m_free.back();
    m_free.pop_back();
    TweenRecord& r = at(index);
    r.setState(State::Alive);
    // Remembered apart from the handle, so that targetGone can tell a motion that never had a
    // target from one whose target was destroyed.
    r.hasTarget = target != nullptr;
    r.target = target;
    r.inSequenceList = sequenceList;
    (sequenceList ? m_sequenceList : m_tweenList).records.push_back(&r);
    return {index, r};
}

void Tweens::release(std::uint32_t index) {
    TweenRecord& r = at(index);
    if (auto* timeline = std::get_if<Timeline>(&r.action)) {
        // Children are in neither step list once they join a sequence, so this is where they are
        // freed, nested sequences included.
        for (const TimelineItem& item : timeline->items)
            if (item.child != kNoRecord) release(item.child);
        timeline->items.clear(); // kept with its capacity for the next sequence
        m_spareItems.push_back(std::move(timeline->items));
    }
    // Read before the assignment below, which resets the record and drops its callbacks with their
    // captures. The new generation makes old handles stale; on overflow it skips 0, so no record
    // carries generation 0.
    std::uint32_t generation = r.generation + 1;
    r = TweenRecord{};
    r.index = index;
    r.generation = generation == 0 ? 1 : generation;
    m_free.push_back(index);
}

float Tweens::checkedDuration(float seconds) {
    return checkedSeconds(seconds, "duration");
}

// The start value is left out: begin reads it when the tween starts, after any delay. A move
// placed late in a sequence therefore sets out from where the object is by then.
Tween Tweens::move(Object& target, const Vec3& to, float duration) {
    return makeTween(&target, duration, MoveAction{to, Space::World}, kActionKind<MoveAction>);
}

Tween Tweens::moveLocal(Object& target, const Vec3& to, float duration) {
    return makeTween(&target, duration, MoveAction{to, Space::Local}, kActionKind<MoveAction>);
}

Tween Tweens::moveAxis(Object& target, Axis axis, float to, float duration, Space space) {
    return makeTween(&target, duration, AxisAction{to, axis, space}, kActionKind<AxisAction>);
}

Tween Tweens::rotate(Object& target, const Vec3& eulerDegrees, float duration) {
    // The angles become one quaternion, and RotateAction turns the short way to it. From no
    // rotation, a target of 350 degrees about one axis turns 10 degrees backwards, not almost a
    // full circle.
    return makeTween(&target, duration, RotateAction{eulerToQuat(eulerDegrees), Space::World},
                     kActionKind<RotateAction>);
}

Tween Tweens::rotateLocal(Object& target, const Vec3& eulerDegrees, float duration) {
    return makeTween(&target, duration, RotateAction{eulerToQuat(eulerDegrees), Space::Local},
                     kActionKind<RotateAction>);
}

Tween Tweens::scale(Object& target, const Vec3& to, float duration) {
    return makeTween(&target, duration, ScaleAction{to}, kActionKind<ScaleAction>);
}

Tween Tweens::path(Object& target, std::vector<Vec3> points, float duration, PathOptions options) {
    // The empty path is filled in by begin, which puts the object's position at that moment in
    // front of the points.
    return makeTween(&target, duration, PathAction{std::move(points), Space::World, options, {}},
                     kActionKind<PathAction>);
}

Tween Tweens::localPath(Object& target, std::vector<Vec3> points, float duration, PathOptions options) {
    return makeTween(&target, duration, PathAction{std::move(points), Space::Local, options, {}},
                     kActionKind<PathAction>);
}

Tween Tweens::localPath(Object& target, CatmullRomPath path, float duration, PathOptions options) {
    // The final `true` marks the path as built, so begin adds no starting point. The object is
    // placed on the curve at the first write, wherever it stood before.
    return makeTween(&target, duration, PathAction{{}, Space::Local, options, std::move(path), true},
                     kActionKind<PathAction>);
}

Sequence Tweens::sequence(Object* owner) {
    Created c = create(owner, true);
    Timeline timeline;
    if (!m_spareItems.empty()) {
        timeline.items = std::move(m_spareItems.back());
        m_spareItems.pop_back();
    }
    // Set directly and not through setAction, so `apply`, `kind` and `run` stay null.
    // moveWithinLoop knows a sequence by its null `apply`, and the null `run` sends it the long
    // way through advance.
    c.record.action = std::move(timeline);
    return handleOf<Sequence>(c);
}

Timer Tweens::after(float seconds, MotionCallback callback, Object* owner, TimeMode mode) {
    // A timer is a wait whose work is its completion callback. With 0 seconds it still waits for a
    // step of the sequence list and fires there, not inside this call.
    Created c = create(owner, true);
    c.record.setDuration(checkedSeconds(seconds, "timer"));
    c.record.setMode(mode);
    c.record.setAction(WaitAction{}, kActionKind<WaitAction>);
    c.record.onComplete = std::move(callback);
    return Timer(handleOf<MotionHandle>(c));
}

// ---- building sequences ----

void Tweens::detachFromList(std::uint32_t index) {
    TweenRecord* record = &at(index);
    std::vector<TweenRecord*>& list = (record->inSequenceList ? m_sequenceList : m_tweenList).records;
    // Leave a hole rather than shift: a step may be walking this list. Usually it is the newest entry.
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i] == record) {
            list[i] = nullptr;
            // Makes the next stepList see a change and run its tidying pass, which removes the
            // hole.
            ++m_changes;
            return;
        }
}

void Tweens::addToSequence(const MotionHandle& sequence, Place place, double at, const MotionHandle* child,
                           MotionCallback callback) {
    TweenRecord* seq = sequence.record();
    if (!seq || seq->state != State::Alive || !seq->isSequence()) return;
    // A parent has already taken over this sequence's length by then, and once started,
    // mapTimeline may be holding a reference into `items` that an insertion could invalidate.
    if (seq->started || seq->parent != kNoRecord) {
        log::error("a sequence cannot change once it has started or sits inside another sequence");
        return;
    }
    Timeline& timeline = std::get<Timeline>(seq->action);
    // Appending A (1 s), joining B (2 s) and appending C gives starts 0, 0 and 2: B shares A's
    // start, and C waits for the longer of the two.
    double start = place == Place::End ? timeline.length : place == Place::WithLast ? timeline.lastStart : at;
    double length = 0.0;
    TimelineItem item;
    item.at = start;
    if (child) {
        TweenRecord* c = child->record();
        if (!c || c->state != State::Alive) {
            log::error("a finished tween cannot go into a sequence");
            return;
        }
        // Together with the test of the sequence's own parent above, this keeps the parent links a
        // tree. A cycle would trap isAlive, and a child with two parents would be released twice.
        if (c == seq || c->parent != kNoRecord || c->started) {
            log::error("a tween goes into one sequence only, before it has started");
            return;
        }
        if (c->loops < 0) {
            log::error("a tween inside a sequence cannot loop forever; it plays once");
            c->loops = 1;
        }
        // From here on the parent moves the child. Left in its list, it would be advanced a second
        // time in each frame.
        detachFromList(child->m_index);
        c->parent = sequence.m_index;
        item.child = child->m_index;
        // Delay and loops count towards the room it takes: a delay of 0.5, a duration of 1 and 3
        // loops give 3.5 seconds. That is why both are locked once it has a parent.
        length = c->totalDuration();
    } else {
        item.callback = std::move(callback);
    }
    // upper_bound places an item after those with the same start, and the sorted order lets
    // mapTimeline stop at the first item that lies in the future.
    auto pos = std::upper_bound(timeline.items.begin(), timeline.items.end(), start,
                                [](double t, const TimelineItem& i) { return t < i.at; });
    timeline.items.insert(pos, std::move(item));
    // The latest item added, not the latest in time: after an insert at 1 into a sequence 5 long,
    // a join starts at 1 while an append still starts at 5.
    timeline.lastStart = start;
    timeline.length = std::max(timeline.length, start + length);
    seq->setDuration(static_cast<float>(timeline.length));
}

void Tweens::addInterval(const MotionHandle& sequence, double seconds) {
    TweenRecord* seq = sequence.record();
    if (!seq || seq->state != State::Alive || !seq->isSequence()) return;
    if (seq->started || seq->parent != kNoRecord) {
        log::error("a sequence cannot change once it has started or sits inside another sequence");
        return;
    }
    Timeline& timeline = std::get<Timeline>(seq->action);
    // An interval has no item of its own. A join right after it starts where the interval starts,
    // an append where it ends.
    timeline.lastStart = timeline.length;
    timeline.length += seconds;
    seq->setDuration(static_cast<float>(timeline.length));
}

// ---- time ----

bool Tweens::stillRuns(std::uint32_t index) const {
    return at(index).stillRuns();
}

void Tweens::markEnded(TweenRecord& r) {
    r.setState(State::Finished);
    ++m_changes;
}

// Moves one record by `dt` and returns what is left over after its end; 0 means that the time was
// used up or that the motion was stopped on the way. Outside code may run at each write or
// callback, so stillRuns is asked again before going on.
double Tweens::advance(std::uint32_t index, double dt) {
    TweenRecord& r = at(index);
    if (r.state != State::Alive) return dt;
    if (r.targetGone()) { // ends without touching what is gone, and without callbacks
        markEnded(r);
        r.killed = true;
        return dt;
    }
    // What a frame has beyond the delay goes to the motion: with 0.25 left and frames of 0.1, the
    // third frame ends the delay and plays the remaining 0.05.
    if (r.delayLeft > 0.0) {
        if (dt < r.delayLeft - kReachTolerance) {
            r.delayLeft -= dt;
            return 0.0;
        }
        dt = std::max(0.0, dt - r.delayLeft);
        r.delayLeft = 0.0;
    }
    if (!r.started) {
        // Marked before begin, which may run a value tween's getter. Should that getter complete
        // this very tween, finish finds it started and does not call begin again.
        r.markStarted();
        if (r.duration <= 0.0f) r.loops = 1; // a zero-length loop would never end
        std::visit([&](auto& action) { action.begin(r.target.get()); }, r.action);
        if (!stillRuns(index)) return 0.0;
    }
    const double length = r.duration;
    for (int restarts = 0;; ++restarts) {
        // With a length of 0.3, loopTime 0.25 and a frame of 0.1, room is 0.05: the end value is
        // written, the loop counted, and the other 0.05 is played in the next loop.
        double room = length - r.loopTime;
        if (dt < room - kReachTolerance) {
            double to = r.loopTime + dt;
            if (!moveWithinLoop(index, to)) return 0.0;
            r.loopTime = to;
            callIfSet(r.onUpdate);
            return 0.0;
        }
        if (!moveWithinLoop(index, length)) return 0.0;
        dt = std::max(0.0, dt - room);
        r.loopTime = length;
        ++r.loopsDone;
        if (r.loops >= 0 && r.loopsDone >= r.loops) {
            callIfSet(r.onUpdate);
            if (!stillRuns(index)) return 0.0;
            // Finished first: the callback may make new motions but cannot change this one, and
            // a looping parent sequence calls it again on its next loop.
            markEnded(r);
            callIfSet(r.onComplete);
            return dt;
        }
        if (restarts >= kMaxRestartsPerStep) return 0.0;
        rewind(index);
        r.loopTime = 0.0;
        if (!stillRuns(index)) return 0.0;
    }
}

bool Tweens::moveWithinLoop(std::uint32_t index, double to) {
    TweenRecord& r = at(index);
    // False from either branch means the motion ended during the write, and the caller then leaves
    // its time and callbacks alone.
    if (!r.apply) return mapTimeline(index, to);
    return applyAt(r, r.target.get(), to);
}

bool Tweens::mapTimeline(std::uint32_t index, double to) {
    Timeline& timeline = std::get<Timeline>(at(index).action);
    for (std::size_t i = 0; i < timeline.items.size(); ++i) {
        TimelineItem& item = timeline.items[i];
        if (item.at > to + kReachTolerance) break; // sorted: nothing later has begun
        if (item.child == kNoRecord) {
            if (item.fired) continue;
            // Set before the call, so a callback that completes its own sequence, and so comes
            // back through this function, is not called twice.
            item.fired = true;
            callIfSet(item.callback);
        } else {
            TweenRecord& child = at(item.child);
            if (child.state != State::Alive) continue;
            double total = child.totalDuration();
            double target = to - item.at;
            // Reaching the child's end is exact, whatever rounding the subtraction brings.
            advance(item.child,
                    target >= total - kReachTolerance ? kForever : std::max(0.0, target - item.childTime));
            item.childTime = std::clamp(target, 0.0, total);
        }
        // The callback or the child's writes may have killed this sequence or destroyed its owner;
        // later items must then stay untouched.
        if (!stillRuns(index)) return false;
    }
    return true;
}

void Tweens::rewind(std::uint32_t index) {
    TweenRecord& r = at(index);
    auto* timeline = std::get_if<Timeline>(&r.action);
    if (!timeline) {
        // Progress 0 is written directly, past the ease, so the captured start value comes back.
        r.apply(r.applyTo, r.target.get(), 0.0f);
        return;
    }
    // Latest first, so where two children move the same value the earliest start value is left.
    for (std::size_t i = timeline->items.size(); i-- > 0;) {
        TimelineItem& item = timeline->items[i];
        item.fired = false;
        item.childTime = 0.0;
        if (item.child == kNoRecord) continue;
        TweenRecord& child = at(item.child);
        if (child.state == State::Finished && !child.killed && !child.targetGone()) {
            // `started` stays true, so begin does not run again and the child repeats from the
            // start values of its first loop. Its delay is restored and is waited out in each
            // loop.
            child.setState(State::Alive);
            child.delayLeft = child.delay;
            child.loopTime = 0.0;
            child.loopsDone = 0;
            rewind(item.child);
        }
    }
}

void Tweens::finish(std::uint32_t index, bool complete) {
    TweenRecord& r = at(index);
    if (r.state != State::Alive) return;
    if (complete && !r.completing && !r.targetGone()) {
        r.completing = true;
        // Completing skips the wait and the loops still to come: the motion goes once to the end
        // of a loop. For a sequence that plays its children to their ends and fires the callbacks
        // not yet fired.
        r.delayLeft = 0.0;
        if (!r.started) {
            r.markStarted();
            std::visit([&](auto& action) { action.begin(r.target.get()); }, r.action);
        }
        if (stillRuns(index) && moveWithinLoop(index, r.duration)) {
            markEnded(r);
            callIfSet(r.onComplete);
        }
    }
    // Reached with or without completion, also when the write above ended the motion. The record
    // itself is freed later, by stepList's tidying.
    markEnded(r);
    r.killed = true;
}

// ---- steps ----

void Tweens::stepOne(TweenRecord* r, const StepRun& run) {
    if (!r || r->state != State::Alive) return;
    if (r->hasTarget) {
        Object* target = r->target.get();
        if (!target || target->isDestroying()) {
            markEnded(*r);
            r->killed = true;
            return;
        }
        // No time passes for it, delay included. This looks at the listed motion's own target;
        // children are advanced by their sequence, whatever the state of their own objects.
        if (!target->activeInHierarchy()) return; // paused with its object
    }
    advance(r->index, r->mode == TimeMode::Real ? run.realDt : run.gameDt);
}

void Tweens::stepFrom(const StepRun& run, std::size_t& i) {
    while (i < run.count) {
        TweenRecord* r = run.records[i];
        if (r && r->run) {
            const std::size_t from = i;
            r->run(run, i);
            // A run step may take nothing, for example on a paused frame or at a record whose
            // target is gone. The record then has to go through stepOne, or this loop would stay
            // on it forever.
            if (i != from) continue; // a run went by; where it stopped may start another
        }
        stepOne(r, run);
        ++i;
    }
}

void Tweens::stepList(StepList& list) {
    const GameTime& time = m_scene.time();
    // Motions made during this step (by callbacks) wait for the next one. The list may grow (and
    // move) meanwhile, so it is read by position.
    const StepRun run{list.records, list.records.size(), time.deltaTime(), time.unscaledDeltaTime(),
                      m_changes};
    // When a callback throws, `i` is left at its record. That motion is stopped without calling
    // anything more, and the increment resumes with the one after it. If a child's callback threw,
    // the listed record is its outermost sequence, so the whole sequence stops.
    for (std::size_t i = 0; i < run.count; ++i) { // once, unless a callback throws
        try {
            stepFrom(run, i);
        } catch (const std::exception& e) {
            log::errorf("a tween callback failed and the tween was stopped: ", e.what());
            if (TweenRecord* r = list.records[i]) finish(r->index, false);
        } catch (...) {
            log::error("a tween callback failed and the tween was stopped");
            if (TweenRecord* r = list.records[i]) finish(r->index, false);
        }
    }
    // Ended motions and holes go in one pass that keeps the order; a step where none ended skips it.
    if (list.tidiedAt == m_changes) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.records.size(); ++i) {
        TweenRecord* r = list.records[i];
        if (!r) continue;
        if (r->state != State::Alive) {
            // Freed here, after the walk, so that records ended during the step stay valid for the
            // code still working on them.
            release(r->index);
            continue;
        }
        list.records[kept++] = r;
    }
    list.records.resize(kept);
    list.tidiedAt = m_changes;
}

void Tweens::stepSequencesAndTimers() {
    stepList(m_sequenceList);
}

void Tweens::stepTweens() {
    stepList(m_tweenList);
}

// ---- killing ----

int Tweens::kill(const Object& target, bool complete) {
    int stopped = 0;
    // Scans the pool and not the lists, because children of sequences are in neither. The bound is
    // read once, so a chunk added by a completion callback is not visited.
    const auto capacity = static_cast<std::uint32_t>(m_chunks.size() * kChunkSize);
    for (std::uint32_t i = 0; i < capacity; ++i) {
        TweenRecord& r = at(i);
        if (r.state != State::Alive || !r.hasTarget || r.target.get() != &target) continue;
        bool sequenceEnded = false; // then it ended with its sequence already
        for (std::uint32_t p = r.parent; p != kNoRecord && !sequenceEnded; p = at(p).parent)
            sequenceEnded = at(p).state != State::Alive;
        if (sequenceEnded) continue;
        finish(i, complete);
        ++stopped;
    }
    return stopped;
}

// Ends the listed motions without completing them, so no callbacks run. Children end with their
// sequence, and the records return to the pool at the next step of each list.
void Tweens::killAll() {
    for (auto* list : {&m_sequenceList.records, &m_tweenList.records})
        for (std::size_t i = 0; i < list->size(); ++i)
            if (TweenRecord* r = (*list)[i]) finish(r->index, false);
}

// A sequence counts as one, since its children are not in the lists. isAlive also leaves out
// motions whose target is gone but which no step has ended yet.
int Tweens::activeCount() const {
    int count = 0;
    for (const auto* list : {&m_sequenceList.records, &m_tweenList.records})
        for (const TweenRecord* r : *list)
            if (r && isAlive(r->index, r->generation)) ++count;
    return count;
}

} // namespace engine

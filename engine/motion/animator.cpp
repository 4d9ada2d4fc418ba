#include "engine/motion/animator.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/view_frustum.h"
#include "engine/motion/animation_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr unsigned char kHasA = 1, kHasB = 2;

Vec4 readProperty(Object& o, AnimatedProperty property) {
    const Transform& t = o.transform();
    switch (property) {
    case AnimatedProperty::LocalPosition:
        return Vec4(t.localPosition(), 0);
    case AnimatedProperty::LocalRotation: {
        const Quat& q = t.localRotation();
        return Vec4(q.x, q.y, q.z, q.w);
    }
    case AnimatedProperty::LocalScale:
        return Vec4(t.localScale(), 0);
    case AnimatedProperty::Active:
        return Vec4(o.activeSelf() ? 1.0f : 0.0f, 0, 0, 0);
    }
    return Vec4(0);
}

inline void writeProperty(Object& o, AnimatedProperty property, const Vec4& v) {
    Transform& t = o.transform();
    switch (property) {
    case AnimatedProperty::LocalPosition:
        t.setLocalPosition(Vec3(v));
        break;
    case AnimatedProperty::LocalRotation:
        t.setLocalRotation(Quat(v.w, v.x, v.y, v.z));
        break;
    case AnimatedProperty::LocalScale:
        t.setLocalScale(Vec3(v));
        break;
    case AnimatedProperty::Active:
        o.setActive(v.x >= 0.5f);
        break;
    }
}

// Whether normalised time passed `exit` going from `before` to `now`; a looping state passes
// an exit time below 1 once per loop.
bool passed(float before, float now, float exit, bool loop) {
    if (loop && exit < 1.0f) return std::floor(now - exit) > std::floor(before - exit);
    return before < exit && now >= exit;
}

} // namespace

Animator::~Animator() {
    if (m_system) m_system->remove(*this);
    watchPlacement(false);
}

std::string Animator::describe() const {
    return log::concat("Animator on \"", object().path(), "\" (",
                       m_controller ? m_controller->name() : "no controller", ")");
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    rebind();
    reserveBindings();
    m_triggers.assign(m_controller ? m_controller->triggers().size() : 0, false);
    m_triggersSet = 0;
    m_current = {};
    m_next = {};
    m_fading = m_fromFrozen = false;
    m_leaving = {};
    m_leavingCount = 0;
    m_exitsByTime = false;
    if (m_controller && m_controller->defaultState() >= 0) enter(m_controller->defaultState(), 0);
}

void Animator::onEnable() {
    rebind();
    connect(scene().service<AnimationSystem>());
    watchPlacement(true);
}

void Animator::watchPlacement(bool watch) {
    // The culling look asks whether the placement moved every few frames: watched, that is a field read
    // where a walk up the chain missed the cache at each parent.
    if (watch == m_watchingPlacement) return;
    m_watchingPlacement = watch;
    if (watch)
        transform().watchChain(Transform::Watch::Unlisted);
    else
        transform().unwatchChain(Transform::Watch::Unlisted);
}

void Animator::connect(AnimationSystem* system) {
    if (!system) {
        log::tracef(describe(), ": no AnimationSystem in the scene, it will not advance");
        return;
    }
    if (!m_controller && !m_controllerPath.empty()) {
        if (auto controller = system->controller(m_controllerPath)) setController(std::move(controller));
    }
    system->add(*this);
    m_system = system;
    shareSamples(system);
}

void Animator::onDisable() {
    if (m_system) m_system->remove(*this);
    m_system = nullptr;
    watchPlacement(false);
    shareSamples(nullptr); // the system may go before this is enabled again
}

void Animator::shareSamples(AnimationSystem* system) {
    if (system && m_controller)
        for (const AnimatorState& state : m_controller->states())
            system->makeSharedSamples(state.clip);
    for (Binding& b : m_bindings)
        b.shared = system ? system->sharedSamples(*b.clip) : nullptr;
}

void Animator::setSpeed(float speed) {
    m_speed = std::isfinite(speed) ? speed : 1.0f;
}

void Animator::setCullingBounds(const Vec3& centre, float radius) {
    if (!std::isfinite(centre.x + centre.y + centre.z) || !std::isfinite(radius) || radius < 0) {
        log::errorf(describe(), ": culling bounds need a finite centre and a radius of at least 0; kept");
        return;
    }
    m_cullingCentre = centre;
    m_cullingRadius = radius;
    m_boundsKnown = false;
}

namespace {
constexpr float kLookInterval = 1.0f / 15.0f;
// The view is where the camera stood after the last frame, and a culled animator looks again only
// after kLookInterval: the margin covers the camera's move meanwhile (a runner's pace, a turn).
constexpr float kViewMargin = 2.0f;
// Shares of the view's height below which a pose is written at 30 Hz and at 15 Hz.
constexpr float kSmallShare = 1.0f / 16.0f, kTinyShare = 1.0f / 32.0f;
} // namespace

float Animator::poseInterval(const ViewFrustum& view) {
    // Most animated things stand still: their sphere in the world is worked out again only after
    // their placement or a parent's changed.
    const Transform& placement = transform();
    if (!m_boundsKnown || placement.chainChangedAt() > m_boundsAt) {
        Vec3 scale = glm::abs(placement.lossyScale());
        m_worldRadius = m_cullingRadius * std::max({scale.x, scale.y, scale.z});
        m_worldCentre = placement.transformPoint(m_cullingCentre);
        m_boundsAt = scene().transformClock();
        m_boundsKnown = true;
    }
    float depth = 0;
    if (!view.intersectsSphere(m_worldCentre, m_worldRadius + kViewMargin, &depth)) return INFINITY;
    float share = view.heightShare(m_worldRadius, depth);
    return share >= kSmallShare ? 0.0f : share >= kTinyShare ? 1.0f / 30.0f : 1.0f / 15.0f;
}

bool Animator::poseDue(float dt, const ViewFrustum& view) {
    m_sincePose += std::abs(dt);
    m_untilLook -= std::abs(dt);
    if (m_untilLook <= 0) {
        m_poseInterval = poseInterval(view);
        m_untilLook = kLookInterval;
    }
    // The first pose is always written, so nothing ever comes into view in its modelled rest pose.
    // Within rounding of the interval counts as due, so 30 Hz on a 60 Hz step is every second step.
    return !m_everPosed || m_sincePose >= m_poseInterval * (1.0f - 1e-3f);
}

const AnimatorState* Animator::stateAt(int index) const {
    if (!m_controller || index < 0 || index >= static_cast<int>(m_controller->states().size()))
        return nullptr;
    return &m_controller->states()[index];
}

const AnimatorState* Animator::currentState() const {
    return stateAt(m_current.state);
}

const AnimatorState* Animator::nextState() const {
    return m_fading ? stateAt(m_next.state) : nullptr;
}

bool Animator::isName(std::string_view state) const {
    const AnimatorState* s = currentState();
    return s && s->name == state;
}

float Animator::normalizedOf(const Playing& p) const {
    const AnimatorState* s = stateAt(p.state);
    return s ? static_cast<float>(p.time / s->length()) : 0.0f;
}

float Animator::normalizedTime() const {
    return normalizedOf(m_current);
}

std::optional<AnimatorClipInfo> Animator::currentClipInfo() const {
    const AnimatorState* s = currentState();
    if (!s || !s->clip) return std::nullopt;
    float weight =
        m_fading && m_fadeDuration > 0 ? 1.0f - std::min(1.0f, m_fadeElapsed / m_fadeDuration) : 1.0f;
    return AnimatorClipInfo{s->clip.get(), weight};
}

std::optional<AnimatorClipInfo> Animator::nextClipInfo() const {
    const AnimatorState* s = nextState();
    if (!s || !s->clip) return std::nullopt;
    return AnimatorClipInfo{s->clip.get(), std::min(1.0f, m_fadeElapsed / std::max(m_fadeDuration, 1e-6f))};
}

bool Animator::play(std::string_view state, std::optional<float> normalizedTime) {
    int index = m_controller ? m_controller->stateIndex(state) : -1;
    if (index < 0) {
        log::errorf(describe(), ": play: no state \"", state, "\"");
        return false;
    }
    if (!normalizedTime) {
        if (!m_fading && m_current.state == index) return true;
        if (m_fading && m_next.state == index) {
            finishFade();
            return true;
        }
    }
    enter(index, normalizedTime.value_or(0.0f));
    return true;
}

bool Animator::crossFade(std::string_view state, float normalizedDuration,
                         std::optional<float> normalizedTimeOffset) {
    int index = m_controller ? m_controller->stateIndex(state) : -1;
    if (index < 0) {
        log::errorf(describe(), ": crossFade: no state \"", state, "\"");
        return false;
    }
    if (!normalizedTimeOffset) {
        if (m_fading ? m_next.state == index : m_current.state == index) return true;
    }
    float duration = std::isfinite(normalizedDuration) ? std::max(0.0f, normalizedDuration) : 0.0f;
    beginFade(index, duration * stateAt(index)->length(), normalizedTimeOffset.value_or(0.0f));
    return true;
}

void Animator::setTrigger(std::string_view trigger) {
    int index = m_controller ? m_controller->triggerIndex(trigger) : -1;
    if (index < 0) {
        log::errorf(describe(), ": no trigger \"", trigger, "\"");
        return;
    }
    setTriggerAt(index, true);
}

void Animator::resetTrigger(std::string_view trigger) {
    int index = m_controller ? m_controller->triggerIndex(trigger) : -1;
    if (index >= 0) setTriggerAt(index, false);
}

void Animator::setTriggerAt(int index, bool set) {
    if (m_triggers[index] == set) return;
    m_triggers[index] = set;
    m_triggersSet += set ? 1 : -1;
}

bool Animator::isTriggerSet(std::string_view trigger) const {
    int index = m_controller ? m_controller->triggerIndex(trigger) : -1;
    return index >= 0 && m_triggers[index];
}

void Animator::enter(int state, float normalizedTime) {
    float t = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    const AnimatorState& entered = *stateAt(state);
    m_current = {state, 0, static_cast<double>(t) * entered.length()};
    m_plainBinding = -1;
    m_stateSpeed = entered.speed;
    m_stateLoops = entered.loop;
    m_leaving = m_controller->transitionsFrom(state);
    m_leavingCount = static_cast<std::uint32_t>(m_leaving.size());
    m_exitsByTime = m_controller->exitsByTime(state);
    m_next = {};
    m_fading = m_fromFrozen = false;
    for (Channel& c : m_channels)
        c.hasFrozen = false;
    // Just below, so an exit time equal to the start still fires on the first step.
    m_lastNormalized = t - 1e-6f;
}

void Animator::beginFade(int state, float seconds, float normalizedOffset) {
    if (seconds <= 0 || m_current.state < 0) {
        enter(state, normalizedOffset);
        return;
    }
    const AnimatorState& to = *stateAt(state);
    bindingOf(state);
    if (m_fading) {
        // Interrupted: blend on from the pose reached so far, which the transforms now hold.
        for (Channel& c : m_channels) {
            Object* o = c.target.get();
            c.hasFrozen = o != nullptr;
            if (o) c.frozen = readProperty(*o, c.property);
        }
        m_fromFrozen = true;
    }
    for (Channel& c : m_channels)
        if (Object* o = c.target.get()) c.base = readProperty(*o, c.property);
    float offset = std::isfinite(normalizedOffset) ? normalizedOffset : 0.0f;
    m_next = {state, 0, static_cast<double>(offset) * to.length()};
    m_fading = true;
    m_fadeElapsed = 0;
    m_fadeDuration = seconds;
}

void Animator::finishFade() {
    Playing next = m_next;
    float normalized = normalizedOf(next);
    enter(next.state, 0);
    m_current = next;
    m_lastNormalized = normalized;
}

void Animator::checkTransitions(float previousNormalized, std::span<const AnimatorTransition> leaving) {
    const AnimatorState* current = currentState();
    if (!current) return;
    float now = m_lastNormalized;
    for (const AnimatorTransition& t : leaving) {
        if (t.trigger >= 0 && !m_triggers[t.trigger]) continue;
        if (t.exitTime && !passed(previousNormalized, now, *t.exitTime, current->loop)) continue;
        if (t.trigger >= 0) setTriggerAt(t.trigger, false);
        beginFade(t.to, t.duration * stateAt(t.to)->length(), t.offset);
        return;
    }
}

void Animator::advance(float dt, const ViewFrustum* view) {
    m_posed = false;
    if (m_current.state < 0) return; // no controller, or one without states
    float step = std::isfinite(dt) ? dt * m_speed : 0.0f;
    if (!m_fromFrozen) m_current.time += static_cast<double>(step) * m_stateSpeed;
    if (m_fading) {
        m_next.time += static_cast<double>(step) * stateAt(m_next.state)->speed;
        m_fadeElapsed += std::abs(step);
        // Within rounding of the end counts as the end, so fades of whole frames finish on time.
        if (m_fadeElapsed >= m_fadeDuration * (1.0f - 1e-5f)) finishFade();
    } else if (m_leavingCount != 0) {
        // The last normalised time is read only by exit times of the state playing, and entering a
        // state sets it: a state that leaves only on a trigger needs neither it nor a look while
        // no trigger is set.
        float before = m_lastNormalized;
        if (m_exitsByTime) m_lastNormalized = normalizedTime();
        if (m_exitsByTime || m_triggersSet > 0) checkTransitions(before, m_leaving);
    }
    if (view && m_cullingMode == AnimatorCullingMode::CullUpdateTransforms && !poseDue(dt, *view)) return;
    applyPose();
    m_posed = m_everPosed = true;
    m_sincePose = 0;
}

int Animator::channelFor(Object& target, AnimatedProperty property) {
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        if (m_channels[i].property == property && m_channels[i].target.get() == &target)
            return static_cast<int>(i);
    Channel c;
    c.target = Handle<Object>(&target);
    c.property = property;
    c.base = c.frozen = readProperty(target, property);
    m_channels.push_back(c);
    return static_cast<int>(m_channels.size()) - 1;
}

Animator::Binding& Animator::bindingFor(const AnimationClip& clip) {
    for (Binding& b : m_bindings)
        if (b.clip == &clip) return b;
    m_bindings.push_back(
        {&clip, m_bindingChannels.size(), m_system ? m_system->sharedSamples(clip) : nullptr});
    for (const AnimationCurve& curve : clip.curves()) {
        Object* target = curve.path.empty() ? &object() : object().find(curve.path);
        if (!target)
            log::tracef(describe(), ": clip \"", clip.name(), "\" animates \"", curve.path, "\", not there");
        m_bindingChannels.push_back(target ? channelFor(*target, curve.property) : -1);
        m_keys.push_back(0);
        m_live.push_back({});
    }
    return m_bindings.back();
}

Animator::Binding* Animator::bindingOf(int state) {
    const AnimatorState* s = stateAt(state);
    if (!s || !s->clip) return nullptr;
    int& index = m_stateBinding[state];
    if (index < 0) index = static_cast<int>(&bindingFor(*s->clip) - m_bindings.data());
    return &m_bindings[index];
}

namespace {
bool isWithin(const Object& o, const Object& root) {
    for (const Object* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}
} // namespace

inline std::span<const Animator::LiveCurve> Animator::liveCurves(Binding& binding) {
    // Whether an animated object shows depends only on the active flags between it and the animator's
    // object (which is active, or it would not step), and every change to those marks the hierarchy.
    if (binding.liveKnown && object().subtreeChangedAt() == binding.liveAt)
        return {m_live.data() + binding.first, binding.liveCount};
    return readLiveCurves(binding);
}

std::span<const Animator::LiveCurve> Animator::readLiveCurves(Binding& binding) {
    LiveCurve* live = m_live.data() + binding.first;
    const Object& root = object();
    const auto& curves = binding.clip->curves();
    std::size_t count = 0;
    bool inside = true;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        int ch = m_bindingChannels[binding.first + i];
        const Object* target = ch < 0 ? nullptr : m_channels[ch].target.get();
        if (!target) continue;
        inside = inside && isWithin(*target, root);
        // A hidden object's placement shows nowhere: it is posed again in the step it is shown in
        // (shown later in the frame, it shows last frame's pose once). Its active flag is always written.
        if (curves[i].property != AnimatedProperty::Active && !target->activeInHierarchy()) continue;
        // In channel order, the order poses are written in (an active flag's callbacks see the writes
        // before it); of two curves on one channel the later one holds, as when one was sampled after
        // the other. Insertion keeps it allocation-free and stable.
        LiveCurve entry{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(ch),
                        const_cast<Object*>(target), curves[i].property};
        std::size_t at = count;
        while (at > 0 && live[at - 1].channel > entry.channel)
            --at;
        if (at > 0 && live[at - 1].channel == entry.channel) {
            live[at - 1] = entry;
            continue;
        }
        std::copy_backward(live + at, live + count, live + count + 1);
        live[at] = entry;
        ++count;
    }
    binding.liveCount = count;
    binding.liveAt = root.subtreeChangedAt();
    // A target moved out from below the animator shows by flags this cannot watch: looked at every time.
    binding.liveKnown = inside;
    return {live, count};
}

void Animator::reserveBindings() {
    m_stateBinding.assign(m_controller ? m_controller->states().size() : 0, -1);
    if (!m_controller) return;
    std::size_t curves = 0;
    for (const AnimatorState& state : m_controller->states())
        if (state.clip) curves += state.clip->curves().size();
    m_bindings.reserve(m_controller->states().size());
    m_bindingChannels.reserve(curves);
    m_keys.reserve(curves);
    m_live.reserve(curves);
    m_channels.reserve(curves);
    if (m_system) shareSamples(m_system);
}

void Animator::rebind() {
    m_bindings.clear();
    m_bindingChannels.clear();
    m_keys.clear();
    m_live.clear();
    m_channels.clear();
    m_plainBinding = -1;
    std::fill(m_stateBinding.begin(), m_stateBinding.end(), -1);
    m_fromFrozen = false; // the frozen pose belonged to the old channels
}

inline Vec4 Animator::sampleLive(const Binding& binding, const LiveCurve& live, float t) {
    const AnimationCurve& curve = binding.clip->curves()[live.curve];
    std::uint32_t& key = m_keys[binding.first + live.curve];
    if (!binding.shared) return curve.sample(t, key);
    CurveSample& last = binding.shared[live.curve];
    std::uint32_t bits; // memcpy rather than std::bit_cast, which the web build's libc++ lacks
    std::memcpy(&bits, &t, sizeof bits);
    if (last.timeBits != bits) {
        last.value = curve.sample(t, key);
        last.timeBits = bits;
    }
    return last.value;
}

void Animator::sample(Playing& p, bool intoA) {
    Binding* binding = bindingOf(p.state);
    if (!binding) return;
    float t = binding->clip->localTime(p.time, stateAt(p.state)->loop, p.passes);
    for (const LiveCurve& live : liveCurves(*binding)) {
        Channel& c = m_channels[live.channel];
        (intoA ? c.a : c.b) = sampleLive(*binding, live, t);
        c.has |= intoA ? kHasA : kHasB;
    }
}

void Animator::applyPlainPose() {
    Binding* binding = m_plainBinding >= 0 ? &m_bindings[m_plainBinding] : bindingOf(m_current.state);
    if (!binding) return;
    m_plainBinding = static_cast<int>(binding - m_bindings.data());
    float t = binding->clip->localTime(m_current.time, m_stateLoops, m_current.passes);
    // Which curves pose is settled before the first write, as when all were sampled first; sampling
    // reads only the clip, so each value can be written as it is found, in channel order. Until an
    // active flag is written the live list's objects are those of the hierarchy it was read from;
    // after one, its callbacks may have destroyed some, so the rest are found through their handles.
    bool flagWritten = false;
    for (const LiveCurve& live : liveCurves(*binding)) {
        Vec4 value = sampleLive(*binding, live, t);
        Object* o = flagWritten ? m_channels[live.channel].target.get() : live.target;
        if (!o) continue;
        writeProperty(*o, live.property, value);
        flagWritten = flagWritten || live.property == AnimatedProperty::Active;
    }
}

void Animator::applyPose() {
    if (!m_fading) {
        applyPlainPose();
        return;
    }
    for (Channel& c : m_channels)
        c.has = 0;
    if (m_fromFrozen) {
        for (Channel& c : m_channels)
            if (c.hasFrozen) c.a = c.frozen, c.has |= kHasA;
    } else {
        sample(m_current, true);
    }
    float w = 1;
    if (m_fading) {
        sample(m_next, false);
        w = m_fadeDuration > 0 ? std::min(1.0f, m_fadeElapsed / m_fadeDuration) : 1.0f;
    }
    for (Channel& c : m_channels) {
        if (!c.has) continue;
        Object* o = c.target.get();
        if (!o) continue;
        Vec4 value = c.has & kHasA ? c.a : c.base;
        if (m_fading) value = blendAnimated(c.property, value, c.has & kHasB ? c.b : c.base, w);
        writeProperty(*o, c.property, value);
    }
}

} // namespace engine

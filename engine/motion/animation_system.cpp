#include "engine/motion/animation_system.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/resources.h"
#include "engine/motion/animator.h"

#include <algorithm>
#include <cassert>

namespace engine {

AnimationSystem::AnimationSystem(Scene& scene) : m_scene(scene) {
    m_scene.setService<AnimationSystem>(this);
    std::vector<Animator*> found;
    for (Object* root : m_scene.roots())
        root->getComponentsInChildren<Animator>(found);
    for (Animator* a : found)
        if (a->isActiveAndEnabled() && !a->m_system) a->connect(this);
}

AnimationSystem::~AnimationSystem() {
    for (Animator* a : m_animators)
        if (a) {
            a->m_system = nullptr;
            a->shareSamples(nullptr);
        }
    if (m_scene.service<AnimationSystem>() == this) m_scene.setService<AnimationSystem>(nullptr);
}

void AnimationSystem::add(Animator& animator) {
    if (std::find(m_animators.begin(), m_animators.end(), &animator) == m_animators.end())
        m_animators.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    auto it = std::find(m_animators.begin(), m_animators.end(), &animator);
    if (it == m_animators.end()) return;
    if (m_stepping) {
        // Never shift the list under the step: leave a hole, closed after it.
        *it = nullptr;
        m_holes = true;
    } else {
        m_animators.erase(it);
    }
}

std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_animators.begin(), m_animators.end(), [](auto* a) { return a; }));
}

void AnimationSystem::step() {
    float dt = m_scene.time().deltaTime();
    std::optional<ViewFrustum> view = m_viewSource ? m_viewSource() : std::nullopt;
    const ViewFrustum* seen = view ? &*view : nullptr;
    m_stepping = true;
    // Index loop: an animated active flag may enable or disable animators as this runs.
    for (std::size_t i = 0; i < m_animators.size(); ++i) {
        // Listed means enabled on an object active in the hierarchy: anything that ends either disables
        // the animator, which leaves a hole here at once. What is left to ask is the component's own
        // (a destruction asked for, or an enabled flag cleared while one is): its object is not read.
        Animator* a = m_animators[i];
        assert(!a || a->isActiveAndEnabled() == (a->enabled() && !a->isDestroying()));
        if (a && a->enabled() && !a->isDestroying()) a->advance(dt, seen);
    }
    m_stepping = false;
    if (m_holes) {
        m_animators.erase(std::remove(m_animators.begin(), m_animators.end(), nullptr), m_animators.end());
        m_holes = false;
    }
}

void AnimationSystem::makeSharedSamples(const std::shared_ptr<const AnimationClip>& clip) {
    if (!clip || m_shared.contains(clip.get())) return;
    m_shared.emplace(clip.get(), SharedSamples{clip, std::make_unique<CurveSample[]>(clip->curves().size())});
}

CurveSample* AnimationSystem::sharedSamples(const AnimationClip& clip) {
    auto it = m_shared.find(&clip);
    return it == m_shared.end() ? nullptr : it->second.samples.get();
}

void AnimationSystem::useResources(const Resources& resources) {
    m_text = [&resources](std::string_view path) { return resources.text(path, ResourceKind::Json); };
}

std::shared_ptr<const AnimationClip> AnimationSystem::clip(std::string_view path) {
    if (auto it = m_clips.find(path); it != m_clips.end()) return it->second;
    std::shared_ptr<const AnimationClip> result;
    if (!m_text) {
        log::errorf("AnimationSystem: no resources to load the clip \"", path, "\" from");
    } else if (auto text = m_text(path)) {
        result = parseAnimationClip(*text, path);
    }
    // Failures are kept too, so a missing asset is reported once.
    m_clips.emplace(std::string(path), result);
    return result;
}

std::shared_ptr<const AnimatorController> AnimationSystem::controller(std::string_view path) {
    if (auto it = m_controllers.find(path); it != m_controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> result;
    if (!m_text) {
        log::errorf("AnimationSystem: no resources to load the controller \"", path, "\" from");
    } else if (auto text = m_text(path)) {
        result = parseAnimatorController(*text, path,
                                         [this](std::string_view clipPath) { return clip(clipPath); });
    }
    m_controllers.emplace(std::string(path), result);
    return result;
}

} // namespace engine

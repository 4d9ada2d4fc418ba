// The runner's red flash and the camera shake of a hit.

#include "game/player/runner_feedback.h"

#include "engine/core/object.h"
#include "engine/core/object_extensions.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/camera_flow.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* kColor = "_Color";
}

RunnerFeedback& RunnerFeedback::Prepare(engine::Object& runner) {
    RunnerFeedback* feedback = &engine::getOrAddComponent<RunnerFeedback>(runner);
    feedback->m_block.reserve(4); // copied into from each body part's block: grown here, not at a hit
    feedback->tint(0);            // whatever an earlier run left
    feedback->m_left = 0;
    feedback->m_found.clear();
    runner.getComponentsInChildren<engine::MeshRenderer>(feedback->m_found, true);
    feedback->m_body.clear();
    for (engine::MeshRenderer* renderer : feedback->m_found) {
        if (!renderer->sharedMaterial()) continue;
        feedback->m_body.push_back({renderer, renderer->sharedMaterial()->color()});
    }
    // Each block gets its colour entry now, at the level's load, so that the first hit of a run grows no
    // block (and the body looks as its materials do, the block holding their own colours).
    feedback->tint(0);
    return *feedback;
}

void RunnerFeedback::Hit() {
    m_left = FlashSeconds;
    tint(1);
    if (engine::Camera* camera = engine::Camera::main(scene()))
        if (auto* flow = camera->object().getComponent<CameraFlow>())
            flow->Shake(ShakeAmplitude, ShakeSeconds);
}

void RunnerFeedback::update() {
    if (m_left <= 0) return;
    m_left = std::max(m_left - scene().time().deltaTime(), 0.0f);
    tint(Redness());
}

float RunnerFeedback::Redness() const {
    float u = m_left / FlashSeconds;
    return u * u; // quick to fade, so the body is itself again soon
}

void RunnerFeedback::tint(float redness) {
    for (Tinted& part : m_body) {
        engine::MeshRenderer* renderer = part.renderer.get();
        if (!renderer) continue;
        renderer->getPropertyBlock(m_block);
        engine::Color color = engine::Color::lerp(part.base, HitColor, redness);
        color.a = part.base.a;
        m_block.setColor(kColor, color);
        renderer->setPropertyBlock(m_block);
    }
}

} // namespace game

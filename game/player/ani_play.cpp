/*
 * Shows one child animation at a time and drives it by a progress value from 0 to 1. The
 * constructor fills the name-to-renderer map once; Play picks an entry and sets the clock, and
 * Update advances that clock and writes it to the shown renderer. Colours go into the same
 * property block as the progress, so both reach the renderer together and carry over when the
 * animation changes.
 */
#include "game/player/ani_play.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>

namespace game {

namespace {

constexpr float kRandomPhaseShare = 0.4f;

// The animation's length in seconds from the renderer's shared material; 0 when it has none.
float animLenOf(const engine::MeshRenderer& renderer) {
    const auto& material = renderer.sharedMaterial();
    float length = material ? material->getFloat("_AnimLen") : 0.0f;
    // A NaN, infinite or negative length counts as none, so Update never divides by it.
    return std::isfinite(length) && length > 0 ? length : 0.0f;
}

} // namespace

AniPlay::AniPlay(engine::Object& target) : m_scene(target.scene()), m_Own(&target) {
    for (engine::Object* child : target.children()) {
        auto* renderer = child->getComponentInChildren<engine::MeshRenderer>(true);
        if (!renderer) {
            engine::log::errorf("AniPlay: \"", child->path(),
                                "\" has no mesh renderer; it is not an animation");
            continue;
        }
        if (animLenOf(*renderer) <= 0) {
            engine::log::errorf("AniPlay: the material of \"", renderer->object().path(),
                                "\" has no \"_AnimLen\" above 0; it is not an animation");
            continue;
        }
        // Reached only after both checks, so a rejected child keeps its active state. A later
        // child of the same name replaces the earlier entry.
        m_dic[child->name()] = renderer;
        renderer->object().setActive(false);
    }
}

void AniPlay::Play(const std::string& aniName, bool isLoop) {
    if (aniName == m_curAniName) return;
    // Remembered before the lookup, so an unknown name requested every frame logs its error once,
    // not every frame.
    m_curAniName = aniName;
    auto found = m_dic.find(aniName);
    engine::MeshRenderer* chosen = found != m_dic.end() ? found->second.get() : nullptr;
    if (!chosen) {
        engine::log::errorf("没有这个动作 ", aniName);
        return;
    }
    chosen->object().setActive(true);
    for (const auto& [name, handle] : m_dic) {
        engine::MeshRenderer* other = handle.get();
        if (other && other != chosen && other->object().activeSelf()) other->object().setActive(false);
    }
    _meshRenderer = chosen;
    m_animLen = animLenOf(*chosen); // checked when the animation was collected
    // A one-shot always plays from its start; only loops take a random phase.
    m_temp = 0;
    if (isLoop && m_scene.random().value() < kRandomPhaseShare)
        m_temp = m_scene.random().range(0.0f, m_animLen);
    m_isLoop = isLoop;
    m_playOnce = false;
}

void AniPlay::Update(float) {
    engine::MeshRenderer* renderer = _meshRenderer.get();
    if (!renderer || !(m_animLen > 0)) return; // nothing plays
    if (!m_isLoop && m_playOnce) return;
    m_temp += m_scene.time().deltaTime();
    // With a length of 2 s, a clock of 1.9 and a frame of 0.3 s reach 2.2: a loop wraps to 0.2
    // (progress 0.1), a one-shot is held at 2 (progress 1) and skips later updates.
    if (m_temp >= m_animLen) {
        m_playOnce = true;
        // A loop keeps its phase across any number of lengths; a one-shot holds its end pose.
        m_temp = m_isLoop ? std::fmod(m_temp, m_animLen) : m_animLen;
    }
    m_MaterialPropertyBlock.setFloat("_Progress", m_temp / m_animLen);
    renderer->setPropertyBlock(m_MaterialPropertyBlock);
}

void AniPlay::SetColor(const engine::Color& color, const engine::Color& specularColor, float gloss) {
    m_MaterialPropertyBlock.setColor("_Color", color);
    m_MaterialPropertyBlock.setColor("_SpecularColor", specularColor);
    m_MaterialPropertyBlock.setFloat("_Gloss", gloss);
}

} // namespace game

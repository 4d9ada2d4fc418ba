/*
 * Records a frame instead of drawing it: beginFrame empties the lists and counts, and passes and
 * draws then add to them. Clear colours are kept apart by target serial and outlive the frame, so
 * readTarget can answer for a target cleared in an earlier one.
 */
#include "engine/render/null_backend.h"

#include "engine/core/log.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t toByte(float v) {
    // Clamping first keeps the rounded value within a byte: 0.5 becomes 127.5 and rounds to 128.
    return std::uint8_t(std::lround(clamp01(v) * 255.0f));
}
} // namespace

void NullBackend::beginFrame(const ScreenArea&) {
    m_passes.clear();
    m_meshDraws.clear();
    m_particles = 0;
    m_skies = 0;
    m_uiQuads = 0;
}

void NullBackend::beginPass(const PassState& pass) {
    m_passes.push_back(pass);
    if (!pass.target) return;
    switch (pass.clear) {
    case ClearFlags::Skybox:
        // The sky's gradient is not kept, so such a target reads back as its top colour alone.
        m_targetClear[pass.target->serial()] = pass.skyTop;
        break;
    case ClearFlags::SolidColor:
        m_targetClear[pass.target->serial()] = pass.background;
        break;
    case ClearFlags::Depth:
    case ClearFlags::Nothing:
        // try_emplace leaves an existing entry alone: a pass that keeps the colour must not wipe
        // out an earlier clear.
        m_targetClear.try_emplace(pass.target->serial(), Color{0, 0, 0, 0});
        break;
    }
}

void NullBackend::drawMeshes(const std::vector<MeshDraw>& draws) {
    m_meshDraws.insert(m_meshDraws.end(), draws.begin(), draws.end());
}

void NullBackend::drawParticles(const std::vector<ParticleQuad>& particles) {
    m_particles += particles.size();
}

void NullBackend::drawUi(const UiDrawList& list) {
    m_uiQuads += list.quads.size();
}

bool NullBackend::readTarget(RenderTarget& target, int, int, int width, int height, Texture& out) {
    Color c{0, 0, 0, 0};
    if (auto it = m_targetClear.find(target.serial()); it != m_targetClear.end()) c = it->second;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    // One colour fills the picture, so the rectangle's position makes no difference.
    const std::uint8_t rgba[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = rgba[i % 4];
    ++out.revision;
    return true;
}

bool NullBackend::readScreen(Texture&) {
    log::error("Renderer: a headless run draws no picture on a screen");
    return false;
}

} // namespace engine

#pragma once
// The back end of headless runs: touches no display or graphics device. It keeps what a frame asked
// for (the passes and draws of the last frame, for tests and tools) and reads back targets as the
// colour they were cleared to.

#include "engine/render/render_backend.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void beginFrame(const ScreenArea& screen) override;
    void beginPass(const PassState& pass) override;
    void drawSky() override { ++m_skies; }
    void drawMeshes(const std::vector<MeshDraw>& draws) override;
    void drawParticles(const std::vector<ParticleQuad>& particles) override;
    void drawUi(const UiDrawList& list) override;
    void endFrame() override {}
    bool readTarget(RenderTarget& target, int x, int y, int width, int height, Texture& out) override;
    bool readScreen(Texture& out) override;

    // The last frame (passes drawn outside a frame, like a capture, add to it).
    const std::vector<PassState>& passes() const { return m_passes; }
    const std::vector<MeshDraw>& meshDraws() const { return m_meshDraws; }
    std::size_t particleCount() const { return m_particles; }
    int skyCount() const { return m_skies; }
    std::size_t uiQuadCount() const { return m_uiQuads; }

private:
    std::vector<PassState> m_passes;
    std::vector<MeshDraw> m_meshDraws;
    std::size_t m_particles = 0;
    int m_skies = 0;
    std::size_t m_uiQuads = 0;
    std::unordered_map<std::uint64_t, Color> m_targetClear; // by target serial
};

} // namespace engine

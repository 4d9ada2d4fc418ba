#pragma once
// The OpenGL ES 3.0 back end (GLSL ES 3.00 shaders, so Android and WebGL 2 run the same ones). It draws
// on the context current on the calling thread, which the window made; GPU copies of meshes and
// textures are made on first use and refreshed when a texture's `revision` changes.

#include "engine/render/render_backend.h"

#include <memory>

namespace engine {

class GlesBackend final : public RenderBackend {
public:
    // None, with an error line, when no OpenGL ES 3 context is current or a shader does not build.
    static std::unique_ptr<GlesBackend> create();
    ~GlesBackend() override;

    const char* name() const override { return "gles3"; }
    void beginFrame(const ScreenArea& screen) override;
    void beginPass(const PassState& pass) override;
    void drawSky() override;
    void drawMeshes(const std::vector<MeshDraw>& draws) override;
    void drawParticles(const std::vector<ParticleQuad>& particles) override;
    void drawUi(const UiDrawList& list) override;
    void endFrame() override;
    int drawCalls() const override;
    int triangles() const override;
    bool readTarget(RenderTarget& target, int x, int y, int width, int height, Texture& out) override;
    bool readScreen(Texture& out) override;
    bool supportsPostEffects() override;
    // The fragment body comes after a header that declares `in vec2 v_uv`, `out vec4 o_color`, the
    // picture `u_color`, its depth `u_depth`, `u_clip` (near, far, premultiplied) and the camera's
    // matrices, with `sceneDepth(uv)`, `linearDepth(depth)`, `viewPosition` and `worldPosition`.
    int postEffectProgram(std::string_view key, const std::string& fragmentBody) override;
    void drawPostEffect(const PostEffectPass& pass) override;

    // Waits until the GPU has finished the frame (benchmarks).
    void finish();

    // Triangles a software rasteriser is handed at a time while a frame is drawn, so that its threads
    // fill pixels while the rest is binned (0: all at the present). Chosen at creation: a few thousand
    // on llvmpipe, 0 on any other device.
    int handOverTriangles() const;
    void setHandOverTriangles(int triangles);

    // Overdraw: the next frame is drawn, exactly as it would be (same calls, order, depth test and
    // scissor), into an offscreen buffer the window's size instead of the screen, by programs that shade
    // as the real ones do but write one count per fragment, added up. The frame after the count shows
    // nothing of it; render targets draw as always. finishOverdrawCount returns fragments shaded per
    // pixel of the logical screen (the clears shade none), or -1 when no frame was counted.
    void startOverdrawCount();
    double finishOverdrawCount();

private:
    struct State;
    explicit GlesBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace engine

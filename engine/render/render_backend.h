#pragma once
// What the renderer asks of a graphics back end: passes into the screen or a target, meshes, particles,
// UI quads and read-back. The Renderer decides what to draw and in which order; a back end only draws.
// Two back ends: GlesBackend (OpenGL ES 3.0, also WebGL 2) and NullBackend (headless, no device).

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Mesh;
class RenderTarget;
class VertexAnimation;
struct Texture;
struct UiDrawList;

// Where the game's logical screen lies in the window's framebuffer (letterboxed, drawable pixels).
struct ScreenArea {
    Vec2 logicalSize{540, 960};
    PixelRect framebuffer{0, 0, 540, 960};
};

struct PassState {
    RenderTarget* target = nullptr; // none: the screen
    PixelRect viewport;             // in the target's pixels, or the logical screen's
    ClearFlags clear = ClearFlags::SolidColor;
    Color background;
    Color skyTop, skyHorizon; // used when clear is Skybox
    // Where the horizon crosses the viewport's centre, in clip space (-1 bottom, 1 top; may lie
    // outside): the sky blends from the horizon colour there to the top colour at the top edge.
    float horizonY = -1;
    Mat4 view{1.0f}, projection{1.0f};
    Vec3 lightDirection{0, -1, 0}; // the way the light travels, world space, unit length
    Color lightColor;
    Color ambient;
    Fog fog;
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    Mat4 model{1.0f};
    Color color;
    Color emission;
    const Texture* texture = nullptr;
    ShaderKind shader = ShaderKind::Lit;
    bool transparent = false;
    bool doubleSided = false;
    // Set for the VertexAnimation shader: `mesh` is the animation's, posed at progress x animLength
    // seconds ("_Progress", "_AnimLen"), with a highlight of `specular` ("_SpecularColor", "_Gloss").
    const VertexAnimation* vertexAnimation = nullptr;
    float progress = 0;
    float animLength = 0;
    Color specular{0, 0, 0, 0};
    float gloss = 0;
};

struct ParticleQuad {
    Vec3 centre;
    float size = 0;
    Color color;
    ParticleShape shape = ParticleShape::Dot;
};

// A named value a post effect hands its shader: a uniform float, vec2, vec3 or vec4 of that name
// (a float reads `value.x`). The name is a string literal or otherwise outlives the frame.
struct PostEffectParam {
    const char* name = "";
    Vec4 value{0.0f};
};

// One full-screen pass of a post effect: the program reads `source`'s colour and `depth`'s depth
// texture (both sampled targets of the pass's size) and writes every pixel of the viewport.
struct PostEffectPass {
    int program = 0; // from RenderBackend::postEffectProgram
    const RenderTarget* source = nullptr;
    const RenderTarget* depth = nullptr;
    RenderTarget* destination = nullptr; // none: the screen
    PixelRect viewport;                  // in the destination's pixels, or the logical screen's
    // The picture holds premultiplied colour over transparent black (its camera cleared only depth or
    // nothing, so it draws over earlier cameras)...
    bool premultiplied = false;
    // ...and this pass blends it over what the destination holds rather than replacing it.
    bool blendOver = false;
    Mat4 inverseProjection{1.0f}; // clip space to camera space
    Mat4 cameraToWorld{1.0f};
    float nearPlane = 0.3f, farPlane = 1000.0f;
    const std::vector<PostEffectParam>* params = nullptr;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // A frame on the screen: clears the whole framebuffer (the letterbox bars) to black.
    virtual void beginFrame(const ScreenArea& screen) = 0;
    // Binds the pass's target and viewport and clears it as its flags say.
    virtual void beginPass(const PassState& pass) = 0;
    // The sky of a Skybox pass, behind what is drawn: called after the opaque meshes and before the
    // transparent ones, so that it shades only the pixels left uncovered.
    virtual void drawSky() = 0;
    // Draws in the given order (the renderer sorted them).
    virtual void drawMeshes(const std::vector<MeshDraw>& draws) = 0;
    virtual void drawParticles(const std::vector<ParticleQuad>& particles) = 0;
    // UI quads over everything on the screen, in logical screen pixels.
    virtual void drawUi(const UiDrawList& list) = 0;
    virtual void endFrame() = 0;
    // GPU draw calls since the frame began (0 for a back end that makes none).
    virtual int drawCalls() const { return 0; }
    // Triangles those calls drew (instances counted one by one).
    virtual int triangles() const { return 0; }
    // A rectangle of a target (pixels, origin bottom left) into `out`, rows from the top.
    virtual bool readTarget(RenderTarget& target, int x, int y, int width, int height, Texture& out) = 0;
    // The logical screen area of the frame just rendered, rows from the top (before present).
    virtual bool readScreen(Texture& out) = 0;

    // Post effects: whether sampled targets (colour and depth textures) and full-screen passes work here.
    virtual bool supportsPostEffects() { return false; }
    // The program of a post effect, built once per key from the body of its fragment shader (the back
    // end's dialect; GlesBackend documents what it declares before it). 0, with an error line when it
    // does not build (also for later calls with that key) or the back end draws no post effects.
    virtual int postEffectProgram(std::string_view /*key*/, const std::string& /*fragmentBody*/) { return 0; }
    virtual void drawPostEffect(const PostEffectPass& /*pass*/) {}
};

} // namespace engine

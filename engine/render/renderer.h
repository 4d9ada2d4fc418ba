#pragma once
// The renderer service: once per frame, after end-of-frame destruction and before present,
// `render(scene)` draws every enabled camera in order of depth into its target or the screen, then
// the UI draw lists submitted this frame on top of the screen.
//
// Per camera: clear (sky, colour, depth or nothing); the mesh renderers on layers in its culling mask
// and inside its view, opaque ones first (draw queue, sorting order, then grouped by mesh near to far),
// the sky behind them, then the transparent ones and particles (far to near); lit by the first Light
// (directional) plus ambient, with linear fog. A camera with post effects (PostEffectsBase on its object)
// draws into an off-screen picture with a depth texture first; the effects then draw that picture into
// its target or screen rectangle.
//
// UI: the canvas fills an engine::UiDrawList and calls `submitUi(list, sortingOrder)` once per frame
// before `render`; lists draw in increasing sorting order (equal orders in submission order) over all
// cameras, in logical screen pixels. A list must stay alive until `render` returns; the renderer
// forgets it then. Textures upload to the GPU when their `revision` changes.
//
// Register it as a scene service (scene.setService<Renderer>(&renderer)); cameras reach it for the
// screen size and Camera::render, templates for baked vertex animations.

#include "engine/render/render_backend.h"
#include "engine/render/render_settings.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystem;
class Resources;
class VertexAnimation;

class Scene;
class Camera;
class MeshRenderer;
class ParticleBurst;
class Light;
class PostEffectsBase;

struct RenderStats {
    int cameras = 0;
    int meshDraws = 0;    // meshes drawn, all cameras
    int culled = 0;       // mesh renderers outside a camera's view
    int lowDetail = 0;    // meshes drawn in a low-detail version
    int lowestDetail = 0; // of those, the ones drawn in the low version's own coarser one
    int particles = 0;
    int uiQuads = 0;
    int drawCalls = 0;    // GPU draw calls of the frame (0 on the null back end)
    int triangles = 0;    // triangles those calls drew
    int collectsKept = 0; // 1 when the scene's render components were those found the frame before
};

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    // No device: keeps sizes, draws nothing, reads back cleared pictures.
    static std::unique_ptr<Renderer> createNull();
    // OpenGL ES 3.0 on the context current on this thread (the window made it); none with an error
    // line when there is no usable context. Destroy the renderer before the window.
    static std::unique_ptr<Renderer> createGles();

    RenderSettings& settings() { return m_settings; }
    const RenderSettings& settings() const { return m_settings; }

    // The logical screen (what cameras and the UI measure in) and where it lies in the framebuffer.
    // Headless and by default: 540 x 960 filling the framebuffer.
    // framebufferRect: x, y (from the bottom left), width, height in drawable pixels.
    void setScreen(Vec2 logicalSize, const Vec4& framebufferRect);
    Vec2 screenSize() const { return m_screen.logicalSize; }

    void render(Scene& scene);
    // One camera, now, into its target or the screen (a capture between frames).
    void renderCamera(Scene& scene, Camera& camera);
    void submitUi(const UiDrawList& list, int sortingOrder);

    // Copies a rectangle of the target (pixels, origin bottom left) into `out` (resized; rows from the
    // top). False with an error line when the rectangle is not inside the target.
    bool readPixels(RenderTarget& target, const PixelRect& rect, Texture& out);
    // The frame just rendered (call after render, before the display presents it).
    bool readScreen(Texture& out);
    // readScreen written as a PNG file; false with an error line on failure (or in a headless run,
    // which has no picture).
    bool saveScreenshot(FileSystem& fs, const std::string& path);

    // Where baked vertex animations are loaded from (the caller keeps it alive).
    void setResources(const Resources* resources) { m_resources = resources; }
    // The baked vertex animation at a resource path ("Animation/Baked/flag_wave"), loaded once and
    // shared; none with an error line (once per path) when it is missing or unreadable.
    std::shared_ptr<const VertexAnimation> vertexAnimation(std::string_view path);

    RenderBackend& backend() { return *m_backend; }
    const RenderStats& stats() const { return m_stats; }
    // False on the null back end: nothing this renderer is asked for ever becomes a pixel, so what
    // only shapes the picture (a particle's flight) need not be worked out.
    bool drawsPixels() const { return m_drawsPixels; }
    // Whether what is in `scene` may ever be drawn: it has no renderer (tests, tools: assume it may) or
    // one that draws pixels.
    static bool mayDraw(const Scene& scene);

private:
    struct SceneContents;
    void collect(Scene& scene);
    void drawCamera(Camera& camera);
    // drawCamera, through the camera's post effects when it has any that work here.
    void drawCameraWithEffects(Camera& camera);
    PassState passFor(const Camera& camera) const;
    RenderTarget& postTarget(std::size_t slot, int width, int height, int depthBits);

    std::unique_ptr<RenderBackend> m_backend;
    bool m_drawsPixels = false;
    RenderSettings m_settings;
    ScreenArea m_screen;
    std::unique_ptr<SceneContents> m_contents;
    std::vector<std::pair<int, const UiDrawList*>> m_ui;
    RenderStats m_stats;
    bool m_haveScreenFrame = false;
    const Resources* m_resources = nullptr;
    std::map<std::string, std::shared_ptr<const VertexAnimation>, std::less<>> m_vertexAnimations;
    // Post effects: the camera's picture with its depth, and two pictures the effects pass between them.
    std::vector<PostEffectsBase*> m_effects;
    std::vector<PostEffectParam> m_effectParams;
    std::array<std::unique_ptr<RenderTarget>, 3> m_postTargets;
    RenderTarget* m_redirect = nullptr; // where drawCamera draws in place of the camera's own target
};

} // namespace engine

/*
 * Turns a scene into back-end calls, once per frame or for a single camera on request. Collecting
 * walks the scene's objects into flat lists, which are kept while the scene reports no change. A
 * camera then becomes a pass state followed by its culled and sorted draws. If it has working post
 * effects, m_redirect sends that drawing into an off-screen picture, and the effects carry the
 * picture on to the real destination. Camera drawing reads the collected lists, so collecting must
 * come first.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/gles_backend.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/particle_burst.h"
#include "engine/render/png_writer.h"
#include "engine/render/post_effects_base.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "engine/render/vertex_animation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A mesh draw with its sort keys: queue decides first, then order. Depth ranks near against far
// within those, and for opaque draws only after mesh and texture.
struct SortedDraw {
    MeshDraw draw;
    int queue = 0;
    int order = 0;
    float depth = 0;
};

// Bounding sphere of the box `min`..`max` placed by `model` (whose largest axis scale is `scale`),
// tested against the camera's view volume.
bool insideView(const Vec3& min, const Vec3& max, const Mat4& model, float scale, const ViewFrustum& view,
                float& depth, float& radius) {
    // The model matrix places the centre, but the radius has to be scaled by hand. A box 2 units
    // wide each way has a half diagonal of 1.73, so at scale 2 the radius is 3.46. The sphere
    // encloses the box in any rotation, so a mesh may be kept although its box lies just outside
    // the view.
    Vec3 centre = (min + max) * 0.5f;
    Vec3 half = (max - min) * 0.5f;
    radius = glm::length(half) * scale;
    return view.intersectsSphere(Vec3(model * Vec4(centre, 1.0f)), radius, &depth);
}

// The clip-space height of the horizon (a point far away, level with the eye, straight ahead).
float horizonOnScreen(const Camera& camera, const Mat4& view, const Mat4& projection) {
    // Dropping the y part of the forward direction keeps the far point at eye height. The result
    // is in clip units, -1 at the bottom of the view and 1 at the top, so 2 and -2 put the horizon
    // off screen. The length test also keeps normalize from dividing by almost zero.
    Vec3 f = camera.transform().forward();
    Vec3 level{f.x, 0, f.z};
    if (glm::length(level) < 1e-4f) return f.y < 0 ? 2.0f : -2.0f; // straight down or up
    Vec3 far = camera.transform().position() + glm::normalize(level) * (camera.farClipPlane() * 0.5f);
    Vec4 clip = projection * (view * Vec4(far, 1.0f));
    return clip.w > 0 ? clip.y / clip.w : -2.0f;
}

// Alpha is left alone and nothing is clamped: a red of 0.8 at intensity 2 becomes 1.6.
Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

} // namespace

// Collected lists and the scratch lists of drawing. The scratch lists are refilled for each use
// and live here so that their memory is reused. The collected pointers are not owned; they may be
// followed only after a collect has confirmed or rebuilt them. Just the membership is cached:
// colours, layers and transforms are read from the components at draw time.
struct Renderer::SceneContents {
    std::vector<Camera*> cameras; // in the scene's order
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleBurst*> bursts;
    Light* light = nullptr;
    std::vector<Camera*> camerasByDepth;
    std::vector<SortedDraw> opaque, transparent;
    std::vector<std::size_t> order; // the draw order of opaque or transparent, as indices into it
    std::vector<MeshDraw> draws;
    std::vector<ParticleQuad> particles;

    // What the lists were collected from: the same scene, unchanged since (its hierarchy clock counts
    // every activation, parenting, sibling move, added, enabled or destroyed component below a root;
    // a root's own removal shows in its list of roots).
    const Scene* scene = nullptr;
    std::uint64_t collectedAt = 0;
    std::vector<Object*> roots;
    bool known = false;

    bool current(const Scene& s) const {
        return known && scene == &s && collectedAt == s.hierarchyClock() && roots == s.roots();
    }

    void collect(Scene& s) {
        cameras.clear();
        meshes.clear();
        bursts.clear();
        light = nullptr;
        for (const Object* root : s.roots())
            walk(*root);
        // Recorded after the walk, these three values are what the next current() compares
        // against. A change that moved neither the clock nor the roots would leave stale pointers
        // in the lists.
        scene = &s;
        collectedAt = s.hierarchyClock();
        roots = s.roots();
        known = true;
    }

    // The four render components are final classes: a type test is a compare of addresses.
    void walk(const Object& object) {
        // An inactive object ends the walk for its whole subtree. Its own components come before
        // its children, depth first, and this is the "scene's order" that later breaks ties.
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components()) {
            const Component& c = *component;
            if (!c.enabled() || c.isDestroying()) continue;
            if (isExactly<MeshRenderer>(c)) {
                meshes.push_back(static_cast<MeshRenderer*>(component.get()));
            } else if (isExactly<Camera>(c)) {
                cameras.push_back(static_cast<Camera*>(component.get()));
            } else if (isExactly<Light>(c)) {
                // The first enabled light met in the walk wins; later ones are ignored.
                if (!light) light = static_cast<Light*>(component.get());
            } else if (isExactly<ParticleBurst>(c)) {
                bursts.push_back(static_cast<ParticleBurst*>(component.get()));
            }
        }
        for (const Object* child : object.children())
            walk(*child);
    }
};

// A null back end is replaced by a NullBackend, so m_backend can be used without a check
// everywhere else.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_unique<NullBackend>()),
      m_contents(std::make_unique<SceneContents>()) {
    m_drawsPixels = dynamic_cast<const NullBackend*>(m_backend.get()) == nullptr;
    m_settings.skybox = std::make_shared<Material>("Sky", ShaderKind::Sky);
    m_settings.skybox->setColor("_Tint", Color{0.45f, 0.72f, 0.98f, 1.0f});
}

Renderer::~Renderer() = default;

bool Renderer::mayDraw(const Scene& scene) {
    const Renderer* renderer = scene.service<Renderer>();
    return !renderer || renderer->drawsPixels();
}

std::unique_ptr<Renderer> Renderer::createNull() {
    return std::make_unique<Renderer>(std::make_unique<NullBackend>());
}

std::unique_ptr<Renderer> Renderer::createGles() {
    auto backend = GlesBackend::create();
    // Needed because the constructor would quietly turn a null back end into a headless renderer,
    // and the caller would not learn that the device failed.
    if (!backend) return nullptr;
    return std::make_unique<Renderer>(std::move(backend));
}

void Renderer::setScreen(Vec2 logicalSize, const Vec4& framebufferRect) {
    // Written as a negated >= so that NaN is refused too. Sizes of at least 1 also keep the
    // division by the logical size in drawCameraWithEffects sound. A refused call changes neither
    // the size nor the framebuffer rectangle, so the two stay a matching pair.
    if (!(logicalSize.x >= 1) || !(logicalSize.y >= 1)) {
        log::errorf("Renderer: screen size ", logicalSize.x, " x ", logicalSize.y, " is empty; kept ",
                    m_screen.logicalSize.x, " x ", m_screen.logicalSize.y);
        return;
    }
    m_screen.logicalSize = logicalSize;
    m_screen.framebuffer = {framebufferRect.x, framebufferRect.y, framebufferRect.z, framebufferRect.w};
}

void Renderer::collect(Scene& scene) {
    if (m_contents->current(scene)) {
        ++m_stats.collectsKept;
        return;
    }
    m_contents->collect(scene);
}

// Gathers what the back end needs to start a camera's pass. It reads the collected light, so
// collect must have run for this scene. The redirect is applied last because it overrides the
// target, the viewport and possibly the clear chosen above.
PassState Renderer::passFor(const Camera& camera) const {
    PassState pass;
    pass.target = camera.targetTexture();
    pass.viewport = camera.pixelRect();
    pass.clear = camera.clearFlags();
    pass.background = camera.backgroundColor();
    if (pass.clear == ClearFlags::Skybox) {
        if (m_settings.skybox) {
            pass.skyTop = m_settings.skybox->getColor("_Tint");
            pass.skyTop.a = 1;
            // Without a horizon colour of its own, the sky fades 45% of the way to white: a tint
            // with red 0.45 gets a horizon red of 0.45 + 0.55 * 0.45, about 0.70.
            pass.skyHorizon = m_settings.skybox->hasColor("_HorizonColor")
                                  ? m_settings.skybox->getColor("_HorizonColor")
                                  : Color::lerp(pass.skyTop, Color{1, 1, 1, 1}, 0.45f);
        } else {
            pass.clear = ClearFlags::SolidColor; // no sky material: the background colour stands in
        }
    }
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.horizonY = horizonOnScreen(camera, pass.view, pass.projection);
    if (const Light* light = m_contents->light) {
        pass.lightDirection = glm::normalize(light->transform().forward());
        pass.lightColor = scaled(light->color(), light->intensity());
    } else {
        // A scene with no light still gets a slanting, slightly warm one, so its meshes are not
        // left with ambient alone.
        pass.lightDirection = glm::normalize(forward(eulerToQuat({50, -30, 0})));
        pass.lightColor = Color{1.0f, 0.96f, 0.88f, 1.0f};
    }
    pass.ambient = m_settings.ambient;
    pass.fog = m_settings.fog;
    if (m_redirect) {
        pass.target = m_redirect;
        pass.viewport = {0, 0, float(m_redirect->width()), float(m_redirect->height())};
        // A camera drawing over earlier ones starts from transparent black; its effects blend it over.
        if (pass.clear == ClearFlags::Depth || pass.clear == ClearFlags::Nothing) {
            pass.clear = ClearFlags::SolidColor;
            pass.background = Color{0, 0, 0, 0};
        }
    }
    return pass;
}

// Returns the picture in a slot, rebuilding it when the size or depth differs from the last use. A
// rebuild destroys the old target, so a reference from an earlier call for the same slot must not
// be kept. Slots run from 0 to 2.
RenderTarget& Renderer::postTarget(std::size_t slot, int width, int height, int depthBits) {
    std::unique_ptr<RenderTarget>& target = m_postTargets[slot];
    if (!target || target->width() != width || target->height() != height || target->depthBits() != depthBits)
        target = std::make_unique<RenderTarget>(width, height, depthBits, RenderTarget::Sampled{});
    return *target;
}

void Renderer::drawCameraWithEffects(Camera& camera) {
    // Rebuilt for each camera. Effects run in the order of the components on the object, and one
    // the back end cannot support is left out as if it were disabled.
    m_effects.clear();
    for (const auto& component : camera.object().components()) {
        auto* effect = dynamic_cast<PostEffectsBase*>(component.get());
        if (effect && effect->enabled() && !effect->isDestroying() && effect->checkSupport(*m_backend))
            m_effects.push_back(effect);
    }
    if (m_effects.empty()) return drawCamera(camera);

    // The picture in the destination's own pixels: a target's, or the framebuffer's for the screen.
    const PixelRect viewport = camera.pixelRect();
    // The screen viewport is in logical pixels and has to be scaled: a 540 x 960 screen shown in
    // 1080 x 1920 gives factors of 2, so a full-screen camera gets a 1080 x 1920 picture. A
    // target's viewport is used unscaled.
    float sx = 1, sy = 1;
    if (!camera.targetTexture()) {
        sx = m_screen.framebuffer.width / m_screen.logicalSize.x;
        sy = m_screen.framebuffer.height / m_screen.logicalSize.y;
    }
    const int width = std::max(1, int(std::lround(viewport.width * sx)));
    const int height = std::max(1, int(std::lround(viewport.height * sy)));
    RenderTarget& picture = postTarget(0, width, height, 24);
    // Set just around this one call. Left set, it would send the next camera's drawing into this
    // picture as well.
    m_redirect = &picture;
    drawCamera(camera);
    m_redirect = nullptr;

    PostEffectPass pass;
    pass.depth = &picture;
    pass.inverseProjection = glm::inverse(camera.projectionMatrix());
    pass.cameraToWorld = camera.cameraToWorldMatrix();
    pass.nearPlane = camera.nearClipPlane();
    pass.farPlane = camera.farClipPlane();
    // Such a camera was drawn over transparent black, so the last effect must blend its result
    // over what earlier cameras left instead of replacing it.
    pass.premultiplied =
        camera.clearFlags() == ClearFlags::Depth || camera.clearFlags() == ClearFlags::Nothing;
    pass.params = &m_effectParams;
    const RenderTarget* source = &picture;
    for (std::size_t i = 0; i < m_effects.size(); ++i) {
        const bool last = i + 1 == m_effects.size();
        // Intermediate results alternate between slots 1 and 2, so an effect does not read the
        // picture it writes. With three effects the path is 0 to 1, 1 to 2, then 2 to the camera's
        // target, where null stands for the screen. Depth still comes from slot 0 throughout.
        RenderTarget* into = last ? camera.targetTexture() : &postTarget(1 + i % 2, width, height, 0);
        pass.program = m_effects[i]->program();
        pass.source = source;
        pass.destination = into;
        pass.blendOver = last && pass.premultiplied;
        pass.viewport = last ? viewport : PixelRect{0, 0, float(width), float(height)};
        // The pass points at this one shared list, so it must be emptied and refilled before each
        // draw, or an effect would also receive its predecessor's values.
        m_effectParams.clear();
        m_effects[i]->parameters(camera, m_effectParams);
        m_backend->drawPostEffect(pass);
        source = into;
    }
}

// Draws the collected meshes and particles for one camera. The meshes are first sorted into an
// opaque and a transparent list, since the sky has to go between the two.
void Renderer::drawCamera(Camera& camera) {
    SceneContents& c = *m_contents;
    PassState pass = passFor(camera);
    m_backend->beginPass(pass);
    ++m_stats.cameras;

    const float tanHalf = std::tan(camera.fieldOfView() * kDegToRad * 0.5f);
    const ViewFrustum view = camera.frustum();
    c.opaque.clear();
    c.transparent.clear();
    for (MeshRenderer* renderer : c.meshes) {
        const Material* material = renderer->sharedMaterial().get();
        // A baked animation brings its own mesh (the vertices its frames move) and bounds over all frames.
        const VertexAnimation* baked = material && material->shader() == ShaderKind::VertexAnimation
                                           ? material->vertexAnimation().get()
                                           : nullptr;
        const Mesh* mesh = baked ? baked->mesh().get() : renderer->mesh().get();
        // Later steps rely on this test: the sort reads the mesh's serial without checking for
        // null.
        if (!mesh || mesh->vertices().empty() || !camera.seesLayer(renderer->object().layer())) continue;
        const Mat4& model = renderer->worldMatrix();
        float depth = 0, radius = 0;
        if (!insideView(baked ? baked->boundsMin() : mesh->boundsMin(),
                        baked ? baked->boundsMax() : mesh->boundsMax(), model, renderer->worldScale(), view,
                        depth, radius)) {
            ++m_stats.culled;
            continue;
        }
        // Far away a coarse version looks the same and costs a fraction.
        if (mesh->lowDetail() && depth > 0) {
            // The sphere's diameter in pixels. A radius of 1 at depth 50, with a 60 degree view
            // (tanHalf 0.577) and a viewport 960 high, covers 960 / 28.9, about 33 pixels; that is
            // below the default 48, so the low-detail mesh is drawn.
            const float across = radius * pass.viewport.height / (depth * tanHalf);
            if (across < m_settings.lowDetailPixels) {
                mesh = mesh->lowDetail().get();
                ++m_stats.lowDetail;
                // The mesh is already the low version here, so this asks for that one's own
                // coarser mesh. Both counters rise when it is used.
                if (mesh->lowDetail() && across < m_settings.lowestDetailPixels) {
                    mesh = mesh->lowDetail().get();
                    ++m_stats.lowestDetail;
                }
            }
        }
        SortedDraw item;
        item.draw.mesh = mesh;
        item.draw.model = model;
        item.draw.color = renderer->effectiveColor("_Color");
        item.draw.emission = renderer->effectiveColor("_EmissionColor");
        item.draw.texture = material && material->texture() ? material->texture().get() : nullptr;
        item.draw.shader = material ? material->shader() : ShaderKind::Lit;
        // With no animation loaded there are no frames to play, so the mesh is drawn as an
        // ordinary lit one.
        if (item.draw.shader == ShaderKind::VertexAnimation && !baked) item.draw.shader = ShaderKind::Lit;
        item.draw.transparent = material && material->transparent();
        item.draw.doubleSided = material && material->doubleSided();
        if (baked) {
            item.draw.vertexAnimation = baked;
            item.draw.progress = renderer->effectiveFloat("_Progress");
            item.draw.animLength = renderer->effectiveFloat("_AnimLen");
            item.draw.specular = renderer->effectiveColor("_SpecularColor");
            item.draw.gloss = renderer->effectiveFloat("_Gloss");
        }
        item.queue = material ? material->renderQueue() : render_queue::kGeometry;
        item.order = renderer->sortingOrder();
        // NaN compares false with everything, which breaks the strict ordering std::sort requires
        // and makes its behaviour undefined.
        item.depth = std::isnan(depth) ? 0.0f : depth; // a key the sort can order
        (item.draw.transparent ? c.transparent : c.opaque).push_back(item);
    }
    // Opaque: the picture does not depend on their order, so the same meshes go together (the back
    // end draws a run of them in one call), each run near to far. Transparent: far to near. Sorted as
    // indices (a draw is large), the scene's order breaking ties.
    auto sortedOrder = [&](const std::vector<SortedDraw>& items, bool opaque) {
        c.order.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            c.order[i] = i;
        std::sort(c.order.begin(), c.order.end(), [&](std::size_t ia, std::size_t ib) {
            const SortedDraw& a = items[ia];
            const SortedDraw& b = items[ib];
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.order != b.order) return a.order < b.order;
            if (opaque) {
                // Grouping beats nearness: mesh 3 at depths 10 and 4 and mesh 5 at depth 2 are
                // drawn as 3 at 4, 3 at 10, then 5 at 2. Serials give an order that does not hang
                // on memory addresses.
                if (a.draw.mesh != b.draw.mesh) return a.draw.mesh->serial() < b.draw.mesh->serial();
                if (a.draw.texture != b.draw.texture)
                    return std::less<const Texture*>()(a.draw.texture, b.draw.texture);
                if (a.depth != b.depth) return a.depth < b.depth;
            } else if (a.depth != b.depth) {
                return a.depth > b.depth;
            }
            // std::sort is not stable, so the index settles full ties and keeps equal draws from
            // swapping places between frames.
            return ia < ib;
        });
    };
    // The order and draws lists are scratch shared by both calls, so one list must be handed to
    // the back end before the next is sorted. An empty list costs no back-end call.
    auto drawAll = [&](const std::vector<SortedDraw>& items, bool opaque) {
        if (items.empty()) return;
        sortedOrder(items, opaque);
        c.draws.clear();
        for (std::size_t i : c.order)
            c.draws.push_back(items[i].draw);
        m_backend->drawMeshes(c.draws);
        m_stats.meshDraws += int(items.size());
    };
    drawAll(c.opaque, true);
    // Tests the pass, not the camera, because passFor falls back to a solid colour when there is
    // no sky material. The sky must be in place before transparent meshes blend over it.
    if (pass.clear == ClearFlags::Skybox) m_backend->drawSky();
    drawAll(c.transparent, false);

    c.particles.clear();
    // Bursts are filtered by layer alone, with no view test, and those of one camera are merged
    // into a single list so that particles of different bursts sort against each other.
    for (ParticleBurst* burst : c.bursts) {
        if (!camera.seesLayer(burst->object().layer())) continue;
        for (const Particle& p : burst->particles())
            c.particles.push_back({p.position, burst->sizeOf(p), burst->colorOf(p), burst->shape});
    }
    if (!c.particles.empty()) {
        // Far to near, so that blended dots cover each other correctly.
        const Mat4& view = pass.view;
        std::sort(c.particles.begin(), c.particles.end(), [&](const ParticleQuad& a, const ParticleQuad& b) {
            return (view * Vec4(a.centre, 1)).z > (view * Vec4(b.centre, 1)).z;
        });
        m_backend->drawParticles(c.particles);
        m_stats.particles += int(c.particles.size());
    }
}

void Renderer::render(Scene& scene) {
    // Cleared before collecting, since collect already counts into the new statistics.
    m_stats = {};
    collect(scene);
    std::vector<Camera*>& cameras = m_contents->camerasByDepth;
    // Sorting a copy leaves the collected list in scene order for frames that reuse it. Cameras of
    // equal depth keep that order, and a higher depth draws later, over the others.
    cameras = m_contents->cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    m_backend->beginFrame(m_screen);
    for (Camera* camera : cameras)
        drawCameraWithEffects(*camera);
    std::stable_sort(m_ui.begin(), m_ui.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, list] : m_ui) {
        m_backend->drawUi(*list);
        m_stats.uiQuads += int(list->quads.size());
    }
    // The entries are bare pointers to the callers' lists, so none may survive into the next
    // frame.
    m_ui.clear();
    m_backend->endFrame();
    m_stats.drawCalls = m_backend->drawCalls();
    m_stats.triangles = m_backend->triangles();
    m_haveScreenFrame = true;
}

void Renderer::renderCamera(Scene& scene, Camera& camera) {
    // The statistics are not reset here, so this camera's counts add to those of the last render.
    // UI lists already submitted stay waiting for the next render.
    collect(scene);
    drawCameraWithEffects(camera);
}

void Renderer::submitUi(const UiDrawList& list, int sortingOrder) {
    m_ui.emplace_back(sortingOrder, &list);
}

bool Renderer::readPixels(RenderTarget& target, const PixelRect& rect, Texture& out) {
    // Each value is rounded to whole pixels on its own before the check. In a target 100 wide, x
    // 60 with width 40 just fits and width 41 is refused; a width of 0.4 rounds to 0 and is
    // refused too.
    int x = int(std::lround(rect.x)), y = int(std::lround(rect.y));
    int w = int(std::lround(rect.width)), h = int(std::lround(rect.height));
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > target.width() || y + h > target.height()) {
        log::errorf("Renderer.readPixels: rectangle (", x, ", ", y, ") ", w, " x ", h, " is not inside the ",
                    target.width(), " x ", target.height(), " target");
        return false;
    }
    return m_backend->readTarget(target, x, y, w, h, out);
}

bool Renderer::readScreen(Texture& out) {
    // Set by render alone; renderCamera does not count as a screen frame, even when it draws to
    // the screen.
    if (!m_haveScreenFrame) {
        log::error("Renderer.readScreen: no frame has been rendered yet");
        return false;
    }
    return m_backend->readScreen(out);
}

bool Renderer::saveScreenshot(FileSystem& fs, const std::string& path) {
    Texture picture;
    if (!readScreen(picture)) {
        log::errorf("screenshot: nothing to save in \"", path, "\"");
        return false;
    }
    if (!writePng(fs, picture, path)) return false;
    log::tracef("screenshot: saved \"", path, "\" (", picture.width, " x ", picture.height, ")");
    return true;
}

} // namespace engine

/*
 * Registers the render components, their settable values and their enums under text names. Most of
 * the work is in a mesh renderer's look: a setter reads the current material back into a Look,
 * changes it, and gives the renderer the cached material for the result. Renderers with equal
 * looks therefore end up sharing one material.
 */
#include "engine/render/render_components.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/camera_capture.h"
#include "engine/render/fog_with_depth_texture.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"
#include "engine/render/vertex_animation.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>

namespace engine {

namespace {

// A snapshot by value of the material settings that can be set by name. Whatever else a material
// holds, such as other named colours or floats, is not carried along when a look is turned back
// into a material.
struct Look {
    ShaderKind shader = ShaderKind::Lit;
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    bool transparent = false;
    bool doubleSided = false;
    std::shared_ptr<const VertexAnimation> animation; // with the VertexAnimation shader

    // A renderer without a material starts from the defaults above: lit, opaque white, with black
    // emission.
    static Look of(const MeshRenderer& renderer) {
        Look look;
        if (const auto& m = renderer.sharedMaterial()) {
            look.shader = m->shader();
            look.color = m->getColor("_Color");
            look.emission = m->getColor("_EmissionColor");
            look.transparent = m->transparent();
            look.doubleSided = m->doubleSided();
            look.animation = m->vertexAnimation();
        }
        return look;
    }

    // The look's values themselves, bit for bit: a level build asks for a material per renderer.
    using Key = std::array<std::uint64_t, 11>;
    // Comparing bits rather than floats gives the map a strict order even if a channel is NaN. It
    // also means that 0.0 and -0.0 count as different looks.
    Key key() const {
        // memcpy rather than std::bit_cast, which the web build's libc++ (Emscripten 3.1.6) lacks.
        auto bits = [](float v) {
            std::uint32_t b = 0;
            std::memcpy(&b, &v, sizeof b);
            return std::uint64_t(b);
        };
        // The two flags share one number: transparent alone gives 2, double-sided alone 1, both 3.
        // A last element of 0 stands for no animation.
        return {std::uint64_t(shader),
                bits(color.r),
                bits(color.g),
                bits(color.b),
                bits(color.a),
                bits(emission.r),
                bits(emission.g),
                bits(emission.b),
                bits(emission.a),
                std::uint64_t(transparent) << 1 | std::uint64_t(doubleSided),
                animation ? animation->serial() : 0};
    }

    // The material's name, for logs and debugging; made once per look.
    std::string name() const {
        std::ostringstream out;
        // The stream prints floats with its default six digits, so two nearly equal colours can
        // yield the same name. Only key() tells looks apart.
        out << static_cast<int>(shader) << '|' << color.r << ',' << color.g << ',' << color.b << ','
            << color.a << '|' << emission.r << ',' << emission.g << ',' << emission.b << ',' << emission.a
            << '|' << transparent << doubleSided << '|' << (animation ? animation->serial() : 0);
        return out.str();
    }
};

// One material per distinct look, shared by every renderer that has it.
std::shared_ptr<Material> materialFor(const Look& look) {
    // Entries are never removed, so a material made here lives until the program ends, even when
    // no renderer uses it. The map has no lock, so calls must not overlap between threads.
    static std::map<Look::Key, std::shared_ptr<Material>> cache;
    // For a new key, operator[] inserts a null pointer, and filling `slot` by reference stores the
    // new material in the cache.
    auto& slot = cache[look.key()];
    if (!slot) {
        // The key is taken from the look, not from the material. Editing a cached material in
        // place would change every renderer that shares it, and later requests for the same look
        // would get the edited one.
        slot = std::make_shared<Material>("look " + look.name(), look.shader);
        slot->setColor("_Color", look.color);
        slot->setColor("_EmissionColor", look.emission);
        // Transparency is passed on through the render queue alone; no separate flag is set on the
        // material.
        slot->setRenderQueue(look.transparent ? render_queue::kTransparent : render_queue::kGeometry);
        slot->setDoubleSided(look.doubleSided);
        if (look.animation) {
            slot->setVertexAnimation(look.animation);
            // Drawing poses the mesh at "_Progress" times this length: with a length of 2 seconds,
            // a progress of 0.5 shows the pose at 1 second.
            slot->setFloat("_AnimLen", look.animation->length());
        }
    }
    return slot;
}

// Wraps a change to one Look field as a property setter; `auto value` lets the same helper serve
// shader, colour and flag properties. The renderer's material is replaced, not edited, because
// others may share it. Setting a red colour and then transparent goes through two cached
// materials, opaque red and transparent red, and the renderer keeps the second.
template <class Change>
auto lookSetter(Change change) {
    return [change](MeshRenderer& renderer, auto value) {
        Look look = Look::of(renderer);
        change(look, value);
        renderer.setSharedMaterial(materialFor(look));
    };
}

} // namespace

void registerRenderComponents(ComponentRegistry& registry) {
    registry.defineEnum<ShaderKind>({{"Lit", ShaderKind::Lit},
                                     {"Unlit", ShaderKind::Unlit},
                                     {"Sky", ShaderKind::Sky},
                                     {"VertexAnimation", ShaderKind::VertexAnimation}});
    registry.defineEnum<ClearFlags>({{"Skybox", ClearFlags::Skybox},
                                     {"SolidColor", ClearFlags::SolidColor},
                                     {"Depth", ClearFlags::Depth},
                                     {"Nothing", ClearFlags::Nothing}});

    // Each clip plane setter passes the other plane's current value along, as the camera takes
    // both together.
    registry.define<Camera>("Camera")
        .property<float>("fieldOfView", [](Camera& c, float v) { c.setFieldOfView(v); })
        .property<float>("nearClipPlane", [](Camera& c, float v) { c.setClipPlanes(v, c.farClipPlane()); })
        .property<float>("farClipPlane", [](Camera& c, float v) { c.setClipPlanes(c.nearClipPlane(), v); })
        .property<ClearFlags>("clearFlags", [](Camera& c, ClearFlags v) { c.setClearFlags(v); })
        .property<Color>("backgroundColor", [](Camera& c, Color v) { c.setBackgroundColor(v); })
        .property<float>("depth", [](Camera& c, float v) { c.setDepth(v); })
        .property<std::vector<int>>("cullingLayers", [](Camera& c, std::vector<int> layers) {
            // The list replaces the whole mask: layers 0 and 3 give 1 | 8 = 9, and an empty list
            // gives 0, which matches no layer. Numbers outside 0..31 are skipped, as shifting a
            // 32-bit value that far is undefined.
            unsigned mask = 0;
            for (int layer : layers)
                if (layer >= 0 && layer < 32) mask |= 1u << layer;
            c.setCullingMask(mask);
        });

    // Mesh and sorting order belong to the renderer itself, so they do not split materials; the
    // look properties go through materialFor. When properties overlap, the one applied last wins:
    // vertexAnimation also sets the shader and the mesh, and a later "shader" or "mesh" replaces
    // its choice.
    registry.define<MeshRenderer>("MeshRenderer")
        .property<std::string>("mesh",
                               [](MeshRenderer& r, std::string name) {
                                   // The failed call leaves the old mesh in place; this line adds
                                   // which object asked for it.
                                   if (!r.setMesh(name))
                                       log::errorf("mesh \"", name, "\" unknown on ", r.object().path());
                               })
        .property<std::string>("vertexAnimation",
                               [](MeshRenderer& r, std::string path) {
                                   Renderer* renderer = r.scene().service<Renderer>();
                                   auto animation = renderer ? renderer->vertexAnimation(path) : nullptr;
                                   if (!renderer)
                                       log::errorf("vertex animation \"", path, "\" on ", r.object().path(),
                                                   ": no renderer to load it");
                                   // Reached with null both when there is no renderer and when the
                                   // renderer returns no animation. Returning before any change
                                   // keeps the old material and mesh together.
                                   if (!animation) return;
                                   Look look = Look::of(r);
                                   look.shader = ShaderKind::VertexAnimation;
                                   look.animation = std::move(animation);
                                   r.setSharedMaterial(materialFor(look));
                                   // The mesh must come from the animation, as the shader poses
                                   // that mesh. It is read through look.animation because the
                                   // local pointer was moved from above.
                                   r.setMesh(look.animation->mesh());
                               })
        .property<ShaderKind>("shader", lookSetter([](Look& l, ShaderKind v) { l.shader = v; }))
        .property<Color>("color", lookSetter([](Look& l, Color v) { l.color = v; }))
        .property<Color>("emission", lookSetter([](Look& l, Color v) { l.emission = v; }))
        .property<bool>("transparent", lookSetter([](Look& l, bool v) { l.transparent = v; }))
        .property<bool>("doubleSided", lookSetter([](Look& l, bool v) { l.doubleSided = v; }))
        .property<int>("sortingOrder", [](MeshRenderer& r, int v) { r.setSortingOrder(v); });

    registry.define<Light>("Light")
        .property<Color>("color", [](Light& l, Color v) { l.setColor(v); })
        .property<float>("intensity", [](Light& l, float v) { l.setIntensity(v); });

    registry.defineEnum<FogMode>({{"Linear", FogMode::Linear},
                                  {"Exponential", FogMode::Exponential},
                                  {"ExponentialSquared", FogMode::ExponentialSquared}});
    // `field` binds a public member directly, where `property` calls a function. A value that
    // needs a setter's work has to be registered with `property`.
    registry.define<FogWithDepthTexture>("FogWithDepthTexture")
        .field("fogColor", &FogWithDepthTexture::fogColor)
        .field("distanceFog", &FogWithDepthTexture::distanceFog)
        .field("mode", &FogWithDepthTexture::mode)
        .field("fogStart", &FogWithDepthTexture::fogStart)
        .field("fogEnd", &FogWithDepthTexture::fogEnd)
        .field("fogDensity", &FogWithDepthTexture::fogDensity)
        .field("useRadialDistance", &FogWithDepthTexture::useRadialDistance)
        .field("heightFog", &FogWithDepthTexture::heightFog)
        .field("height", &FogWithDepthTexture::height)
        .field("heightDensity", &FogWithDepthTexture::heightDensity)
        .field("excludeFarPixels", &FogWithDepthTexture::excludeFarPixels);

    registry.define<CameraCapture>("CameraCapture")
        .field("width", &CameraCapture::width)
        .field("height", &CameraCapture::height)
        .field("samples", &CameraCapture::samples);

    registry.defineEnum<ParticleShape>({{"Dot", ParticleShape::Dot}, {"Heart", ParticleShape::Heart}});
    // These values go in without a check here; play() refuses a negative count, a lifetime that is
    // not positive or a speed that is not finite. playOnEnable is read only in onEnable, so it has
    // to be set before the component is enabled, while loop is read when a burst ends and can
    // change in mid-flight.
    registry.define<ParticleBurst>("ParticleBurst")
        .field("count", &ParticleBurst::count)
        .field("speed", &ParticleBurst::speed)
        .field("color", &ParticleBurst::color)
        .field("size", &ParticleBurst::size)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("gravity", &ParticleBurst::gravity)
        .field("playOnEnable", &ParticleBurst::playOnEnable)
        .field("loop", &ParticleBurst::loop)
        .field("shape", &ParticleBurst::shape);
}

} // namespace engine

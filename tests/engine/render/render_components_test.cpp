// Render components from templates: fields reach the components, and renderers that look alike share
// one material.

#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/io/object_template.h"
#include "engine/render/camera.h"
#include "engine/render/camera_capture.h"
#include "engine/render/fog_with_depth_texture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_components.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Returns null when the text does not parse, so callers assert on the result before they look for
// children or components in it.
Object* make(Scene& scene, const ComponentRegistry& registry, const char* text) {
    auto t = parseObjectTemplate(text, "test", registry);
    return t ? t->instantiate(scene) : nullptr;
}

} // namespace

TEST(RenderComponents, TemplateFieldsReachTheComponentsAndLooksAreShared) {
    ComponentRegistry registry;
    registerRenderComponents(registry);
    Scene scene;
    // A and B differ in mesh and sorting order but agree in colour and emission; C has another
    // colour and shader and is transparent. That separates what counts as the look of a material
    // from what belongs to the renderer alone.
    Object* root = make(scene, registry, R"({
        "name": "Row",
        "children": [
          { "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "sphere", "color": [0.2, 0.8, 0.3],
                                           "emission": [0, 0, 0], "sortingOrder": 2 } ] },
          { "name": "B", "components": [ { "type": "MeshRenderer", "mesh": "box", "color": [0.2, 0.8, 0.3],
                                           "emission": [0, 0, 0] } ] },
          { "name": "C", "components": [ { "type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0],
                                           "shader": "Unlit", "transparent": true } ] },
          { "name": "Cam", "components": [ { "type": "Camera", "fieldOfView": 45, "farClipPlane": 300,
                                             "clearFlags": "SolidColor", "cullingLayers": [0, 3] },
                                           { "type": "FogWithDepthTexture", "mode": "ExponentialSquared",
                                             "fogDensity": 0.03, "heightFog": true, "height": 2.5,
                                             "fogColor": [1, 0, 0, 0.5] },
                                           { "type": "CameraCapture", "width": 320, "height": 200 } ] },
          { "name": "Fx", "components": [ { "type": "ParticleBurst", "count": 9, "lifetime": 0.5, "loop": true } ] }
        ]})");
    ASSERT_NE(root, nullptr);
    auto* a = root->find("A")->getComponent<MeshRenderer>();
    auto* b = root->find("B")->getComponent<MeshRenderer>();
    auto* c = root->find("C")->getComponent<MeshRenderer>();
    // A missing component would be a null pointer, so this stops the test before the lines below
    // follow it.
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->mesh() && b->mesh());
    EXPECT_NE(a->mesh(), b->mesh());
    // Pointers are compared, not contents: two equal materials would fail here. The differing mesh
    // and sorting order of A and B must not split the material.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "same look, one material";
    EXPECT_NE(a->sharedMaterial(), c->sharedMaterial());
    EXPECT_EQ(a->sortingOrder(), 2);
    EXPECT_FLOAT_EQ(a->sharedMaterial()->color().g, 0.8f);
    EXPECT_EQ(c->sharedMaterial()->shader(), ShaderKind::Unlit);
    EXPECT_TRUE(c->sharedMaterial()->transparent());

    auto* cam = root->find("Cam")->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 45);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 300);
    EXPECT_EQ(cam->clearFlags(), ClearFlags::SolidColor);
    // The list [0, 3] names layers, not a bit mask: layer 3 is seen and layer 1 is not. Read as a
    // mask, the number 3 would have let layer 1 through.
    EXPECT_TRUE(cam->seesLayer(3));
    EXPECT_FALSE(cam->seesLayer(1));
    auto* fog = root->find("Cam")->getComponent<FogWithDepthTexture>();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->mode, FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(fog->fogDensity, 0.03f);
    EXPECT_TRUE(fog->heightFog);
    EXPECT_FLOAT_EQ(fog->height, 2.5f);
    // This colour is given with four numbers, so its alpha of 0.5 must arrive as well; the mesh
    // colours above give three.
    EXPECT_EQ(fog->fogColor, (Color{1, 0, 0, 0.5f}));
    auto* capture = root->find("Cam")->getComponent<CameraCapture>();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->width, 320);
    EXPECT_EQ(capture->height, 200);

    auto* fx = root->find("Fx")->getComponent<ParticleBurst>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->count, 9);
    EXPECT_TRUE(fx->loop);
}

TEST(RenderComponents, AnUnknownMeshIsAnErrorLine) {
    ComponentRegistry registry;
    registerRenderComponents(registry);
    Scene scene;
    // The capture has to exist before the template is made, because the error is logged during
    // that call.
    test::LogCapture log;
    Object* o = make(scene, registry,
                     R"({ "name": "X", "components": [ { "type": "MeshRenderer", "mesh": "teapot" } ] })");
    // An unknown mesh name does not fail the whole template: the object and its MeshRenderer are
    // still created, and the renderer is left without a mesh.
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(log.hasError("teapot"));
    EXPECT_FALSE(o->getComponent<MeshRenderer>()->mesh());
}

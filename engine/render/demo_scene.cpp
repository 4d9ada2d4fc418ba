/*
 * Fills a scene with a fixed showcase and returns pointers to the parts a caller may want to
 * reach. The renderer's fog, ambient light and sky are set first, then come the sun, the ground
 * and road, rows of shapes, a runner with sparkles, and last the tagged main camera with its mist.
 * One fog colour is shared by the fog, the sky's horizon and the mist. The props hang under one
 * "Demo" object, while the sun and the camera are created without a parent.
 */
#include "engine/render/demo_scene.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/fog_with_depth_texture.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"

#include <memory>
#include <string>

namespace engine {

namespace {

// Each call makes a new material, so recolouring one object leaves the others as they are.
std::shared_ptr<Material> lit(const char* name, Color color) {
    auto material = std::make_shared<Material>(name, ShaderKind::Lit);
    material->setColor(color);
    return material;
}

// Position, angles and scale are relative to `parent`. The reference returned is to the new
// component, through which the caller can reach the object.
MeshRenderer& place(Scene& scene, Object* parent, const std::string& name, const char* mesh,
                    std::shared_ptr<Material> material, Vec3 position, Vec3 euler, Vec3 scale) {
    Object& object = scene.createObject(name, parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalEulerAngles(euler);
    object.transform().setLocalScale(scale);
    return object.addComponent<MeshRenderer>(meshes::builtin(mesh), std::move(material));
}

} // namespace

DemoScene buildDemoScene(Scene& scene, Renderer& renderer) {
    DemoScene demo;
    demo.skyTint = Color{0.30f, 0.58f, 0.96f, 1.0f};
    demo.fogColor = Color{0.80f, 0.89f, 0.98f, 1.0f};
    // A reference to the renderer's own settings: the changes below stay in force after this
    // function returns.
    RenderSettings& settings = renderer.settings();
    settings.fog = Fog{true, demo.fogColor, 30.0f, 90.0f};
    settings.ambient = Color{0.50f, 0.52f, 0.60f, 1.0f};
    settings.skybox->setColor("_Tint", demo.skyTint);
    // The horizon has the fog's colour, so that whatever fades out in the distance blends into the
    // sky without a visible edge.
    settings.skybox->setColor("_HorizonColor", demo.fogColor);

    Object& sun = scene.createObject("Sun");
    sun.transform().setLocalEulerAngles({50, -35, 0});
    sun.addComponent<Light>().setIntensity(0.85f);

    Object& world = scene.createObject("Demo");
    place(scene, &world, "Ground", "plane", lit("Grass", {0.46f, 0.80f, 0.36f, 1}), {0, -0.01f, 200},
          {0, 0, 0}, {30, 1, 45});
    // The box is 0.1 high and centred at -0.05, so the road's top lies at y = 0. The ground sits
    // at -0.01, just below it, since two surfaces at the same height would flicker. The road runs
    // from z = -10 to 410.
    place(scene, &world, "Road", "box", lit("Road", {0.96f, 0.84f, 0.62f, 1}), {0, -0.05f, 200}, {0, 0, 0},
          {5, 0.1f, 420});

    struct Shape {
        const char* mesh;
        Color color;
        Vec3 scale;
        Vec3 euler;
    };
    // The order sets each shape's side and distance in the loop below, which counts to six: adding
    // an entry means changing that count and the row spacing.
    const Shape shapes[] = {
        {"box", {0.98f, 0.36f, 0.36f, 1}, {1.4f, 1.4f, 1.4f}, {0, 30, 0}},
        {"sphere", {1.00f, 0.80f, 0.20f, 1}, {1.6f, 1.6f, 1.6f}, {0, 0, 0}},
        {"capsule", {0.40f, 0.55f, 1.00f, 1}, {1.0f, 1.0f, 1.0f}, {0, 0, 0}},
        {"cylinder", {0.70f, 0.40f, 0.95f, 1}, {1.2f, 0.8f, 1.2f}, {0, 0, 0}},
        {"cone", {1.00f, 0.55f, 0.20f, 1}, {1.6f, 2.0f, 1.6f}, {0, 0, 0}},
        {"torus", {0.25f, 0.85f, 0.80f, 1}, {2.2f, 2.2f, 2.2f}, {70, 0, 0}},
    };
    // The six shapes stand by the road; further copies repeat them into the fog.
    for (int row = 0; row < 8; ++row) {
        for (int i = 0; i < 6; ++i) {
            const Shape& s = shapes[i];
            float side = (i % 2 == 0) ? -1.0f : 1.0f;
            // Shapes stand 3 apart, and a row takes 6 x 3 = 18, so the spacing carries on from row
            // to row: row 0 ends at z = 27 and row 1 starts at 30. The last shape stands at 12 +
            // 15 + 126 = 153.
            float z = 12.0f + float(i) * 3.0f + float(row) * 18.0f;
            // Raises the centre so that the shape rests on the road's level: the box by half its
            // scale, 0.7, the cylinder by its full scale, 0.8. The torus, which is tilted, and the
            // capsule get fixed heights below. The names are wrapped in std::string because == on
            // two char pointers would compare addresses.
            float lift = s.scale.y * (std::string(s.mesh) == "cylinder" ? 1.0f : 0.5f);
            if (std::string(s.mesh) == "torus") lift = 1.3f;
            if (std::string(s.mesh) == "capsule") lift = 1.0f;
            MeshRenderer& r = place(scene, &world, std::string(s.mesh) + "_" + std::to_string(row), s.mesh,
                                    lit(s.mesh, s.color), {side * 3.6f, lift, z}, s.euler, s.scale);
            // Only the first row is handed out, one of each kind; z grows with i, which keeps the
            // list nearest first.
            if (row == 0) demo.shapes.push_back(&r);
        }
    }
    // A runner stand-in on the road, and sparkles over it.
    place(scene, &world, "Runner", "capsule", lit("Green", {0.30f, 0.85f, 0.30f, 1}), {0, 1.0f, 8}, {0, 0, 0},
          {0.9f, 0.9f, 0.9f});
    Object& sparkles = scene.createObject("Sparkles", &world);
    sparkles.transform().setLocalPosition({0, 2.6f, 8});
    ParticleBurst& burst = sparkles.addComponent<ParticleBurst>();
    burst.count = 50;
    burst.speed = 3.0f;
    burst.size = 0.35f;
    burst.lifetime = 1.2f;
    burst.gravity = 3.0f;
    burst.color = Color{1.0f, 0.62f, 0.10f, 1.0f};
    burst.loop = true;
    demo.sparkles = &burst;

    Object& cameraObject = scene.createObject("Main Camera");
    // Camera::main finds the camera by this tag.
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 6, -4});
    // Pitched down 16 degrees from a height of 6, the view's centre line falls about 3.4 over the
    // 12 units to the runner at z = 8. It passes there at about y = 2.6, where the sparkles are.
    cameraObject.transform().setLocalEulerAngles({16, 0, 0});
    demo.camera = &cameraObject.addComponent<Camera>();
    // The far plane must reach the road's end, 414 units ahead of the camera along z.
    demo.camera->setClipPlanes(0.3f, 500.0f);
    // The renderer's fog takes the distance; the mist lies low over the ground, thickest in the hollows.
    demo.mist = &cameraObject.addComponent<FogWithDepthTexture>();
    demo.mist->fogColor = demo.fogColor;
    demo.mist->distanceFog = false;
    demo.mist->heightFog = true;
    demo.mist->height = 1.2f;
    demo.mist->heightDensity = 0.2f;
    return demo;
}

} // namespace engine

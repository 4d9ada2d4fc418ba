// What the OpenGL ES back end puts on screen and into targets, read back pixel by pixel.

#include "engine/render/camera.h"
#include "engine/render/gles_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_target.h"
#include "engine/render/ui_draw_list.h"
#include "gl_fixture.h"

#include <set>

using namespace engine;
using test::near;
using test::pixelAt;

namespace {

const Color kBlack{0, 0, 0, 1};
const Color kTint{0.2f, 0.4f, 0.9f, 1};

} // namespace

class Drawing : public test::GlTest {
protected:
    // A camera at the origin looking along +z, clearing to black, with no fog.
    Camera& addCamera(ClearFlags clear = ClearFlags::SolidColor) {
        Object& object = scene.createObject("Main Camera");
        object.setTag("MainCamera");
        Camera& camera = object.addComponent<Camera>();
        camera.setClearFlags(clear);
        camera.setBackgroundColor(kBlack);
        renderer->settings().skybox->setColor("_Tint", kTint);
        return camera;
    }
    MeshRenderer& addBox(Vec3 position, std::shared_ptr<Material> material) {
        Object& object = scene.createObject("Box");
        object.transform().setPosition(position);
        return object.addComponent<MeshRenderer>(meshes::builtin("box"), std::move(material));
    }
    static std::shared_ptr<Material> unlit(Color color) {
        auto m = std::make_shared<Material>("flat", ShaderKind::Unlit);
        m->setColor(color);
        return m;
    }
};

TEST_F(Drawing, APropertyBlockChangesOneRendererAndNotAnotherSharingItsMaterial) {
    Camera& camera = addCamera();
    auto shared = unlit({0.2f, 0.2f, 0.2f, 1});
    MeshRenderer& left = addBox({-1.5f, 0, 6}, shared);
    MeshRenderer& right = addBox({1.5f, 0, 6}, shared);
    MaterialPropertyBlock block;
    block.setColor("_EmissionColor", {0.8f, 0, 0, 0});
    left.setPropertyBlock(block);
    runFrames(1);
    Texture screen;
    ASSERT_TRUE(renderer->readScreen(screen));
    Vec3 l = camera.worldToScreenPoint(left.transform().position());
    Vec3 r = camera.worldToScreenPoint(right.transform().position());
    EXPECT_TRUE(near(pixelAt(screen, int(l.x), int(l.y)), {1.0f, 0.2f, 0.2f, 1}, 3.0f / 255));
    EXPECT_TRUE(near(pixelAt(screen, int(r.x), int(r.y)), {0.2f, 0.2f, 0.2f, 1}, 3.0f / 255));
    EXPECT_EQ(shared->getColor("_EmissionColor"), (Color{0, 0, 0, 0}));
}

TEST_F(Drawing, AMultisampledTargetReadsBackTheRightSizeTheRightWayUp) {
    Camera& camera = addCamera(ClearFlags::Skybox);
    addBox({0, 1.2f, 6}, unlit({1, 0, 0, 1}));  // above the centre
    addBox({0, -1.2f, 6}, unlit({0, 1, 0, 1})); // below it
    RenderTarget target(750, 1664, 24, 8);
    camera.setTargetTexture(&target);
    ASSERT_TRUE(camera.render());
    Texture picture;
    ASSERT_TRUE(renderer->readPixels(target, {75, 332, 600, 1000}, picture));
    ASSERT_EQ(picture.width, 600);
    ASSERT_EQ(picture.height, 1000);
    ASSERT_EQ(picture.pixels.size(), 600u * 1000u * 4u);
    // Target pixel (x, y) is picture pixel (x - 75, y - 332); rows run from the top of the picture.
    Vec3 up = camera.worldToScreenPoint({0, 1.2f, 6});
    Vec3 down = camera.worldToScreenPoint({0, -1.2f, 6});
    EXPECT_TRUE(near(pixelAt(picture, int(up.x) - 75, int(up.y) - 332), {1, 0, 0, 1}, 2.0f / 255));
    EXPECT_TRUE(near(pixelAt(picture, int(down.x) - 75, int(down.y) - 332), {0, 1, 0, 1}, 2.0f / 255));
    // The first row of the picture is the sky near the top of the target: bluer than the horizon.
    Color top = pixelAt(picture, 300, 999);
    EXPECT_GT(top.b, top.r);
    EXPECT_EQ(picture.pixels[3], 255);
    EXPECT_FALSE(renderer->readPixels(target, {700, 0, 100, 100}, picture)); // beyond the right edge
}

TEST_F(Drawing, UiQuadsDrawOverTheSceneInScreenPixelsFromTheBottomLeft) {
    addCamera(ClearFlags::SolidColor);
    addBox({0, 0, 3}, unlit({0, 0, 1, 1})); // fills the middle of the screen
    Texture checker;
    checker.width = 2;
    checker.height = 2;
    // Top row red, bottom row white (rows from the top).
    checker.pixels = {255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    checker.linearFilter = false;
    UiDrawList list;
    UiQuad flat;
    flat.corners[0] = {0, 0};
    flat.corners[1] = {100, 0};
    flat.corners[2] = {100, 50};
    flat.corners[3] = {0, 50};
    flat.color = {1, 1, 0, 1};
    list.quads.push_back(flat);
    UiQuad textured;
    Vec2 at{220, 430};
    textured.corners[0] = at;
    textured.corners[1] = at + Vec2(100, 0);
    textured.corners[2] = at + Vec2(100, 100);
    textured.corners[3] = at + Vec2(0, 100);
    textured.uvs[0] = {0, 1};
    textured.uvs[1] = {1, 1};
    textured.uvs[2] = {1, 0};
    textured.uvs[3] = {0, 0};
    textured.color = {1, 1, 1, 1};
    textured.texture = &checker;
    list.quads.push_back(textured);
    UiQuad clipped = flat;
    clipped.color = {1, 0, 1, 1};
    for (Vec2& c : clipped.corners)
        c += Vec2(400, 0);
    clipped.clip = {400, 0, 50, 50}; // only the left half shows
    list.quads.push_back(clipped);

    renderer->submitUi(list, 0);
    runFrames(1);
    Texture screen;
    ASSERT_TRUE(renderer->readScreen(screen));
    EXPECT_TRUE(near(pixelAt(screen, 10, 10), {1, 1, 0, 1}, 2.0f / 255));
    EXPECT_TRUE(near(pixelAt(screen, 10, 60), kBlack, 2.0f / 255));
    EXPECT_TRUE(near(pixelAt(screen, 270, 510), {1, 0, 0, 1}, 2.0f / 255)); // texture's top row on top
    EXPECT_TRUE(near(pixelAt(screen, 270, 450), {1, 1, 1, 1}, 2.0f / 255));
    EXPECT_TRUE(near(pixelAt(screen, 270, 400), {0, 0, 1, 1}, 2.0f / 255)); // the scene around it
    EXPECT_TRUE(near(pixelAt(screen, 420, 20), {1, 0, 1, 1}, 2.0f / 255));
    EXPECT_TRUE(near(pixelAt(screen, 480, 20), kBlack, 2.0f / 255));

    // A new revision of the pixels is uploaded again.
    checker.pixels[0] = 0;
    checker.pixels[1] = 255;
    checker.pixels[4] = 0;
    checker.pixels[5] = 255;
    ++checker.revision;
    renderer->submitUi(list, 0);
    runFrames(1);
    ASSERT_TRUE(renderer->readScreen(screen));
    EXPECT_TRUE(near(pixelAt(screen, 270, 510), {0, 1, 0, 1}, 2.0f / 255));
}

TEST_F(Drawing, LaterCamerasDrawOverEarlierOnesAndSeeOnlyTheirLayers) {
    Camera& back = addCamera(ClearFlags::SolidColor);
    back.setCullingMask(1u << 0);
    Object& overlayObject = scene.createObject("Overlay Camera");
    Camera& overlay = overlayObject.addComponent<Camera>();
    overlay.setClearFlags(ClearFlags::Depth);
    overlay.setDepth(1);
    overlay.setCullingMask(1u << 5);
    MeshRenderer& ground = addBox({0, 0, 6}, unlit({0, 1, 0, 1}));
    MeshRenderer& front = addBox({0, 0, 8}, unlit({1, 0, 0, 1})); // further away, yet drawn on top
    front.object().setLayer(5);
    front.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    MeshRenderer& hidden = addBox({2, 0, 6}, unlit({1, 1, 1, 1}));
    hidden.object().setLayer(7); // no camera sees layer 7
    runFrames(1);
    Texture screen;
    ASSERT_TRUE(renderer->readScreen(screen));
    Vec3 centre = back.worldToScreenPoint(front.transform().position());
    EXPECT_TRUE(near(pixelAt(screen, int(centre.x), int(centre.y)), {1, 0, 0, 1}, 2.0f / 255));
    Vec3 edge = back.worldToScreenPoint(ground.transform().position() + Vec3(0.4f, 0.4f, -0.5f));
    EXPECT_TRUE(near(pixelAt(screen, int(edge.x), int(edge.y)), {0, 1, 0, 1}, 2.0f / 255));
    Vec3 h = back.worldToScreenPoint(hidden.transform().position());
    EXPECT_TRUE(near(pixelAt(screen, int(h.x), int(h.y)), kBlack, 2.0f / 255));
}

TEST_F(Drawing, AHeartParticleDrawsTwoLobesAndANotchWhereADotIsRound) {
    Camera& camera = addCamera();
    auto burstAt = [&](Vec3 at, ParticleShape shape) -> ParticleBurst& {
        Object& object = scene.createObject("Burst");
        object.transform().setPosition(at);
        object.setActive(false);
        ParticleBurst& burst = object.addComponent<ParticleBurst>();
        burst.count = 1;
        burst.speed = 0;
        burst.gravity = 0;
        burst.size = 1.2f;
        burst.lifetime = 100;
        burst.color = {1, 0, 0, 1};
        burst.shape = shape;
        object.setActive(true);
        return burst;
    };
    ParticleBurst& dot = burstAt({-1.2f, 0, 8}, ParticleShape::Dot);
    ParticleBurst& heart = burstAt({1.2f, 0, 8}, ParticleShape::Heart);
    runFrames(1);
    Texture screen;
    ASSERT_TRUE(renderer->readScreen(screen));
    // The red at a point of a particle's quad, in corners of it (-1..1 across, -1 bottom .. 1 top).
    auto redAt = [&](ParticleBurst& burst, float x, float y) {
        float half = burst.sizeOf(burst.particles().at(0)) / 2;
        Vec3 s = camera.worldToScreenPoint(burst.transform().position() + Vec3(x * half, y * half, 0));
        return pixelAt(screen, int(s.x), int(s.y)).r;
    };
    for (float side : {-1.0f, 1.0f}) {
        EXPECT_GT(redAt(heart, 0.75f * side, 0.55f), 0.9f) << "a lobe";
        EXPECT_LT(redAt(dot, 0.75f * side, 0.55f), 0.1f) << "outside the dot";
    }
    EXPECT_LT(redAt(heart, 0, 0.92f), 0.1f) << "the notch between the lobes";
    EXPECT_GT(redAt(heart, 0, -0.5f), 0.9f) << "above the tip";
    EXPECT_GT(redAt(dot, 0, 0), 0.9f);
}

TEST_F(Drawing, TheOverdrawCountAddsLayersAndLeavesOutWhatTheDepthTestRejects) {
    addCamera(ClearFlags::SolidColor);
    // Both boxes fill the screen; drawn near to far, the far one is hidden and shades nothing.
    addBox({0, 0, 1.0f}, unlit({0, 0, 1, 1}));
    addBox({0, 0, 2.0f}, unlit({0, 1, 0, 1}));
    const Vec2 screen = renderer->screenSize();
    auto quad = [](Vec2 from, Vec2 to) {
        UiQuad q;
        q.corners[0] = from;
        q.corners[1] = {to.x, from.y};
        q.corners[2] = to;
        q.corners[3] = {from.x, to.y};
        q.color = {1, 1, 1, 0.5f};
        return q;
    };
    UiDrawList list;
    list.quads.push_back(quad({0, 0}, screen));                   // a second layer everywhere
    list.quads.push_back(quad({0, 0}, {screen.x, screen.y / 4})); // a third on the bottom quarter
    auto& backend = static_cast<GlesBackend&>(renderer->backend());

    EXPECT_EQ(backend.finishOverdrawCount(), -1.0) << "nothing was counted yet";
    backend.startOverdrawCount();
    renderer->submitUi(list, 0);
    runFrames(1);
    EXPECT_NEAR(backend.finishOverdrawCount(), 2.25, 0.01);
    EXPECT_EQ(renderer->stats().triangles, 2 * 12 + 2 * 2);

    // The next frame is the picture again, not the counts.
    runFrames(1);
    Texture picture;
    ASSERT_TRUE(renderer->readScreen(picture));
    EXPECT_TRUE(near(pixelAt(picture, int(screen.x / 2), int(screen.y / 2)), {0, 0, 1, 1}, 2.0f / 255));
    EXPECT_EQ(backend.finishOverdrawCount(), -1.0);
}

// On llvmpipe the back end hands the rasteriser its work in parts; drawn whole or flushed after every
// run of meshes, the frame is the same to the last bit (overlapping, lit, transparent, several meshes).
TEST_F(Drawing, HandingTheWorkOverInPartsLeavesThePictureAsItIs) {
    Camera& camera = addCamera(ClearFlags::Skybox);
    camera.transform().setPosition({0, 1, -6});
    renderer->settings().fog = Fog{true, {0.8f, 0.8f, 0.9f, 1}, 4, 12};
    auto glass = std::make_shared<Material>("glass");
    glass->setColor({0.2f, 0.9f, 0.3f, 0.5f});
    glass->setRenderQueue(render_queue::kTransparent);
    const char* shapes[] = {"box", "sphere", "capsule", "cone"};
    for (int i = 0; i < 12; ++i) {
        Object& object = scene.createObject("shape");
        object.transform().setPosition({float(i % 4) - 1.5f, float(i / 4) * 0.6f, float(i) * 0.7f});
        object.transform().setLocalEulerAngles({float(i) * 17, float(i) * 31, 0});
        auto material = std::make_shared<Material>("lit");
        material->setColor({0.3f + 0.05f * float(i), 0.5f, 0.9f - 0.05f * float(i), 1});
        object.addComponent<MeshRenderer>(meshes::builtin(shapes[i % 4]), i % 5 == 4 ? glass : material);
    }
    auto& backend = static_cast<GlesBackend&>(renderer->backend());
    Texture whole, inParts;
    backend.setHandOverTriangles(0);
    runFrames(2);
    ASSERT_TRUE(renderer->readScreen(whole));
    backend.setHandOverTriangles(1);
    window->present();
    runFrames(2);
    ASSERT_TRUE(renderer->readScreen(inParts));
    ASSERT_EQ(whole.pixels.size(), inParts.pixels.size());
    EXPECT_TRUE(whole.pixels == inParts.pixels);
    EXPECT_GT(renderer->stats().drawCalls, 4);
    std::set<std::uint32_t> colours; // a picture with shapes in it, not an empty clear
    for (std::size_t i = 0; i + 3 < whole.pixels.size(); i += 4)
        colours.insert(std::uint32_t(whole.pixels[i]) << 16 | std::uint32_t(whole.pixels[i + 1]) << 8 |
                       whole.pixels[i + 2]);
    EXPECT_GT(colours.size(), 20u);
}

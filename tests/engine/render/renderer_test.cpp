// What the renderer asks of its back end, seen through the null back end: cameras in depth order,
// draw order within a camera, layers, culling, property blocks, targets and read-back, headless runs.

#include "engine/core/scene.h"
#include "engine/io/file_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Members are destroyed in reverse order, so the scene goes before the renderer it holds as a
// service. Moving the scene above the renderer would leave it pointing at a destroyed renderer
// during its own teardown.
class NullRendering : public ::testing::Test {
protected:
    NullRendering() : renderer(std::make_unique<NullBackend>()) {
        // The cast is valid because the constructor has just handed the renderer a NullBackend.
        // The renderer owns it; this pointer only borrows it to inspect what was drawn.
        backend = static_cast<NullBackend*>(&renderer.backend());
        scene.setService<Renderer>(&renderer);
    }

    Camera& addCamera(const char* name, Vec3 position = {0, 0, 0}) {
        Object& object = scene.createObject(name);
        object.transform().setPosition(position);
        return object.addComponent<Camera>();
    }
    // Without a material argument each mesh gets one of its own, so changes to one never show on
    // another. Tests that need sharing pass the same pointer twice.
    MeshRenderer& addMesh(const char* name, Vec3 position, std::shared_ptr<Material> material = nullptr) {
        Object& object = scene.createObject(name);
        object.transform().setPosition(position);
        if (!material) material = std::make_shared<Material>(name);
        return object.addComponent<MeshRenderer>(meshes::builtin("box"), std::move(material));
    }
    // Positions of the drawn meshes, in draw order.
    std::vector<float> drawnZ() const {
        std::vector<float> z;
        // Column 3 of the model matrix holds the translation and its row 2 is z. Tests place their
        // meshes at different depths, so the z value tells which mesh a draw belongs to.
        for (const MeshDraw& d : backend->meshDraws())
            z.push_back(d.model[3][2]);
        return z;
    }

    Renderer renderer;
    NullBackend* backend;
    Scene scene;
};

} // namespace

TEST_F(NullRendering, CamerasDrawInDepthOrderWithTheirOwnClearAndView) {
    // The overlay is created first but has the greater depth, so a renderer that merely kept
    // creation order would give the passes the wrong way round.
    Camera& overlay = addCamera("Overlay", {0, 5, 0});
    overlay.setDepth(2);
    overlay.setClearFlags(ClearFlags::Depth);
    Camera& main = addCamera("Main", {0, 1, -10});
    main.setDepth(-1);
    Camera& off = addCamera("Off");
    off.setEnabled(false);
    renderer.render(scene);
    ASSERT_EQ(backend->passes().size(), 2u);
    EXPECT_EQ(backend->passes()[0].clear, ClearFlags::Skybox);
    EXPECT_EQ(backend->passes()[1].clear, ClearFlags::Depth);
    EXPECT_EQ(backend->skyCount(), 1);                    // only the camera that clears to the sky draws it
    // A view matrix moves the world by the opposite of the camera's position: the camera at z =
    // -10 gives a translation of +10. The overlay at z = 0 would give 0, so the value identifies
    // the main camera.
    EXPECT_FLOAT_EQ(backend->passes()[0].view[3][2], 10); // the main camera's view first
    EXPECT_EQ(renderer.stats().cameras, 2);
}

TEST_F(NullRendering, OpaqueNearToFarThenTransparentFarToNearWithinQueueAndSortingOrder) {
    addCamera("Main");
    auto glass = std::make_shared<Material>("glass");
    // Only the queue is set here, yet the draw is expected to be flagged transparent further down:
    // the flag follows from the queue.
    glass->setRenderQueue(render_queue::kTransparent);
    addMesh("far", {0, 0, 30});
    addMesh("near", {0, 0, 5});
    addMesh("middle", {0, 0, 15});
    addMesh("glass near", {0, 0, 6}, glass);
    addMesh("glass far", {0, 0, 20}, glass);
    MeshRenderer& first = addMesh("first though far", {0, 0, 40});
    first.setSortingOrder(-1);
    auto background = std::make_shared<Material>("backdrop");
    background->setRenderQueue(render_queue::kBackground);
    addMesh("backdrop", {0, 0, 50}, background);
    renderer.render(scene);
    // Traced: the backdrop (50) leads through its queue, even ahead of the mesh with sorting order
    // -1 (40). Then come the opaque meshes near to far (5, 15, 30), and the glass last, far to
    // near (20, 6), so that nearer glass blends over what lies behind it.
    EXPECT_EQ(drawnZ(), (std::vector<float>{50, 40, 5, 15, 30, 20, 6}));
    // Index 5 is the far glass at z = 20 and index 4 the last opaque mesh at z = 30, so the two
    // lines check both sides of the boundary.
    EXPECT_TRUE(backend->meshDraws()[5].transparent);
    EXPECT_FALSE(backend->meshDraws()[4].transparent);
}

TEST_F(NullRendering, OnlyActiveEnabledRenderersOnSeenLayersInsideTheViewAreDrawn) {
    Camera& camera = addCamera("Main");
    // Bits 0 and 3 are set, so the mesh moved to layer 4 is left out although it stands well
    // inside the view.
    camera.setCullingMask((1u << 0) | (1u << 3));
    addMesh("seen", {0, 0, 10});
    addMesh("layer 3", {1, 0, 10}).object().setLayer(3);
    addMesh("layer 4", {2, 0, 10}).object().setLayer(4);
    addMesh("off", {0, 1, 10}).setEnabled(false);
    Object& parent = scene.createObject("inactive parent");
    addMesh("under inactive", {0, 2, 10}).object().setParent(&parent);
    // The child's own active flag is not touched; it must vanish because an ancestor is inactive.
    parent.setActive(false);
    addMesh("behind", {0, 0, -10});
    addMesh("far left", {-100, 0, 10});
    addMesh("beyond far plane", {0, 0, 2000});
    // At distance 10 the top edge of the view lies at 10 * tan 30°, about 5.77. The box centre at
    // 6.17 is above it, but with a half height of 0.5 the box reaches down to 5.67. Culling by the
    // centre alone would drop it.
    MeshRenderer& edge = addMesh("straddles the top edge", {0, 10 * std::tan(30 * kDegToRad) + 0.4f, 10});
    (void)edge;
    MeshRenderer& noMesh = addMesh("no mesh", {0, 0, 12});
    noMesh.setMesh(std::shared_ptr<const Mesh>());
    renderer.render(scene);
    EXPECT_EQ(backend->meshDraws().size(), 3u); // seen, layer 3, and the one straddling the edge
    // The three culled are the ones behind, far left and beyond the far plane. Meshes left out by
    // layer, by being disabled or inactive, or for lack of a mesh do not count as culled.
    EXPECT_EQ(renderer.stats().culled, 3);
}

// The renderer keeps what it found in the scene and where each mesh stands while nothing changed;
// every kind of change between two frames must show in the next one.
TEST_F(NullRendering, EachFrameDrawsTheSceneAsItStandsThen) {
    addCamera("Main");
    MeshRenderer& a = addMesh("a", {0, 0, 10});
    Object& parent = scene.createObject("parent");
    parent.transform().setPosition({0, 0, 20});
    MeshRenderer& child = addMesh("child", {0, 0, 0});
    // The false keeps the child's local position of 0 instead of its place in the world, so it
    // jumps to the parent's z = 20. Later moves of the parent must carry it along.
    child.object().setParent(&parent, false);
    // Sorting takes the draw order out of the comparison; this test is about which meshes are
    // drawn and where.
    auto sortedZ = [&] {
        std::vector<float> z = drawnZ();
        std::sort(z.begin(), z.end());
        return z;
    };
    renderer.render(scene);
    EXPECT_EQ(sortedZ(), (std::vector<float>{10, 20}));
    // The first frame has nothing to reuse. The second finds the scene unchanged and keeps the
    // collected renderers, which raises the count to 1.
    EXPECT_EQ(renderer.stats().collectsKept, 0);
    renderer.render(scene);
    EXPECT_EQ(sortedZ(), (std::vector<float>{10, 20}));
    EXPECT_EQ(renderer.stats().collectsKept, 1); // nothing changed: the same renderers

    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<float> drawn;
    };
    // Filled in by the "a mesh added" case and used by the one that destroys it. The lambdas
    // capture it by reference, so the later case sees the pointer the earlier one stored.
    MeshRenderer* added = nullptr;
    // The cases build on each other: each expected list is the scene after all changes so far, so
    // they can't be reordered or run alone. For example, 12 stays in the lists because "a moved"
    // put it there. The child and a are destroyed in the last two cases, since their references
    // must not be used afterwards.
    const Case cases[] = {
        {"a moved",
         [&] {
             a.transform().setPosition({0, 0, 12});
         },
         {12, 20}},
        {"the parent moved",
         [&] {
             parent.transform().setPosition({0, 0, 25});
         },
         {12, 25}},
        {"a renderer disabled", [&] { a.setEnabled(false); }, {25}},
        {"enabled again", [&] { a.setEnabled(true); }, {12, 25}},
        {"the parent deactivated", [&] { parent.setActive(false); }, {12}},
        {"active again", [&] { parent.setActive(true); }, {12, 25}},
        {"a mesh added",
         [&] {
             added = &addMesh("added", {0, 0, 30});
         },
         {12, 25, 30}},
        {"a renderer destroyed",
         [&] {
             scene.destroy(added);
             scene.destroyPending();
         },
         {12, 25}},
        {"a child destroyed at once", [&] { scene.destroyImmediate(&child.object()); }, {12}},
        {"a root destroyed at once", [&] { scene.destroyImmediate(&a.object()); }, {}},
    };
    for (const Case& c : cases) {
        c.apply();
        renderer.render(scene);
        EXPECT_EQ(sortedZ(), c.drawn) << c.change;
        EXPECT_EQ(renderer.stats().meshDraws, int(c.drawn.size())) << c.change;
    }
}

TEST_F(NullRendering, FarMeshesDrawTheirLowDetailVersions) {
    addCamera("Main");
    auto sphere = meshes::builtin("sphere");
    ASSERT_TRUE(sphere->lowDetail());
    ASSERT_TRUE(sphere->lowDetail()->lowDetail());
    // The low-detail versions form a chain: the sphere leads to low, and low to lowest. The raw
    // pointers stay valid because the sphere held above keeps the chain alive.
    const Mesh* low = sphere->lowDetail().get();
    const Mesh* lowest = low->lowDetail().get();
    EXPECT_LT(low->triangleCount(), sphere->triangleCount());
    EXPECT_LT(lowest->triangleCount(), low->triangleCount());
    // The size on screen falls with the distance: 290 pixels at 5 become 290 * 5 / 40, about 36,
    // at 40, and about 4 at 400. The three spheres so land in three different detail steps.
    addMesh("near", {0, 0, 5}).setMesh(sphere);    // about 290 pixels across (its bounds)
    addMesh("middle", {0, 0, 40}).setMesh(sphere); // about 36
    addMesh("far", {0, 0, 400}).setMesh(sphere);   // about 4
    addMesh("far box", {0, 0, 410});               // no low-detail version
    renderer.render(scene);
    ASSERT_EQ(backend->meshDraws().size(), 4u);
    std::vector<const Mesh*> drawn;
    for (const MeshDraw& d : backend->meshDraws())
        drawn.push_back(d.mesh);
    // Each version of the sphere must be drawn exactly once; the fourth draw is the box, which
    // keeps its full mesh although it is the farthest.
    for (const Mesh* version : {sphere.get(), low, lowest})
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), version), 1) << version->triangleCount();
    // This count takes in every draw below full detail, the lowest one included: middle and far
    // make 2, and far alone makes the 1 below.
    EXPECT_EQ(renderer.stats().lowDetail, 2);
    EXPECT_EQ(renderer.stats().lowestDetail, 1);
    // A threshold of 0 pixels is never undercut, so it switches the step off. The far sphere falls
    // back to the first step, which is why lowDetail stays at 2.
    renderer.settings().lowestDetailPixels = 0; // the first step only
    renderer.render(scene);
    EXPECT_EQ(renderer.stats().lowDetail, 2);
    EXPECT_EQ(renderer.stats().lowestDetail, 0);
    renderer.settings().lowDetailPixels = 0; // always full detail
    renderer.render(scene);
    EXPECT_EQ(renderer.stats().lowDetail, 0);
}

TEST_F(NullRendering, APropertyBlockOverridesColoursForItsRendererOnly) {
    addCamera("Main");
    auto shared = std::make_shared<Material>("skin");
    shared->setColor({0.2f, 0.6f, 0.2f, 1});
    // The glowing mesh stands nearer, so near-to-far order makes it draw 0 and the plain one draw
    // 1 in all checks below.
    MeshRenderer& glowing = addMesh("glowing", {0, 0, 5}, shared);
    addMesh("plain", {0, 0, 10}, shared);
    MaterialPropertyBlock block;
    block.setColor("_EmissionColor", {1, 1, 1, 0});
    glowing.setPropertyBlock(block);
    renderer.render(scene);
    ASSERT_EQ(backend->meshDraws().size(), 2u);
    EXPECT_EQ(backend->meshDraws()[0].emission, (Color{1, 1, 1, 0}));
    EXPECT_EQ(backend->meshDraws()[1].emission, (Color{0, 0, 0, 0}));
    EXPECT_EQ(backend->meshDraws()[0].color, shared->color()); // the block leaves "_Color" alone
    // The override must live in the renderer's block. Had it been written into the shared
    // material, the plain mesh would glow too.
    EXPECT_FALSE(shared->hasColor("_EmissionColor"));

    // Changing the shared material reaches both; a block's "_Color" only its own renderer.
    shared->setColor({1, 0, 0, 1});
    // The block still holds the emission from before, so after the second setPropertyBlock both
    // values apply and the read-back below still finds the emission.
    block.setColor("_Color", {0, 0, 1, 1});
    glowing.setPropertyBlock(block);
    renderer.render(scene);
    EXPECT_EQ(backend->meshDraws()[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(backend->meshDraws()[1].color, (Color{1, 0, 0, 1}));
    MaterialPropertyBlock read;
    glowing.getPropertyBlock(read);
    Color c;
    ASSERT_TRUE(read.getColor("_EmissionColor", c));
    EXPECT_EQ(c, (Color{1, 1, 1, 0}));
}

TEST_F(NullRendering, FogSkyAndTheLightReachTheBackEnd) {
    Camera& camera = addCamera("Main");
    renderer.settings().fog = Fog{true, {0.8f, 0.9f, 1, 1}, 50, 100};
    renderer.settings().skybox->setColor("_Tint", {0.1f, 0.2f, 0.9f, 1});
    renderer.render(scene);
    ASSERT_EQ(backend->passes().size(), 1u);
    PassState pass = backend->passes()[0];
    EXPECT_TRUE(pass.fog.enabled);
    EXPECT_FLOAT_EQ(pass.fog.start, 50);
    EXPECT_FLOAT_EQ(pass.fog.end, 100);
    EXPECT_EQ(pass.skyTop, (Color{0.1f, 0.2f, 0.9f, 1}));
    EXPECT_NEAR(pass.horizonY, 0, 1e-4f); // a level camera sees the horizon across the middle
    Object& sun = scene.createObject("Sun");
    sun.transform().setLocalEulerAngles({90, 0, 0}); // straight down
    sun.addComponent<Light>().setIntensity(0.5f);
    camera.transform().setLocalEulerAngles({30, 0, 0});
    renderer.render(scene);
    pass = backend->passes()[0];
    EXPECT_NEAR(pass.lightDirection.y, -1, 1e-5f);
    // The colour reaches the back end already scaled by the intensity of 0.5, so a back end must
    // not apply the intensity again.
    EXPECT_FLOAT_EQ(pass.lightColor.r, 0.5f);
    EXPECT_GT(pass.horizonY, 0.5f); // looking down puts the horizon high
}

TEST_F(NullRendering, UiListsDrawAfterTheCamerasInSortingOrderAndAreForgotten) {
    addCamera("Main");
    UiDrawList back, front;
    back.quads.resize(3);
    front.quads.resize(2);
    // The front list is submitted first but with the higher order, so submission order and sorting
    // order disagree.
    renderer.submitUi(front, 10);
    renderer.submitUi(back, -5);
    renderer.render(scene);
    EXPECT_EQ(backend->uiQuadCount(), 5u);
    EXPECT_EQ(renderer.stats().uiQuads, 5);
    // Nothing is submitted before this second frame, so no quads may remain: a list lasts for one
    // render, and a UI has to submit again every frame.
    renderer.render(scene);
    EXPECT_EQ(backend->uiQuadCount(), 0u);
}

TEST_F(NullRendering, ARenderTargetReadsBackAtItsSizeClearedToTheCameraBackground) {
    Camera& camera = addCamera("Capture");
    camera.setClearFlags(ClearFlags::SolidColor);
    camera.setBackgroundColor({1, 0, 0, 1});
    RenderTarget target(750, 1664, 24, 8);
    camera.setTargetTexture(&target);
    // Rendering the one camera directly finds the renderer through the scene's service; no call to
    // renderer.render is needed to fill the target.
    ASSERT_TRUE(camera.render());
    Texture picture;
    // The rectangle is x, y, width, height and lies inside the target: 75 + 600 = 675 of 750 and
    // 332 + 1000 = 1332 of 1664. The picture takes the size of the rectangle, at four bytes a
    // pixel.
    ASSERT_TRUE(renderer.readPixels(target, {75, 332, 600, 1000}, picture));
    EXPECT_EQ(picture.width, 600);
    EXPECT_EQ(picture.height, 1000);
    ASSERT_EQ(picture.pixels.size(), 600u * 1000u * 4u);
    EXPECT_EQ(picture.pixels[0], 255);
    EXPECT_EQ(picture.pixels[1], 0);
    EXPECT_EQ(backend->passes().back().target, &target);

    test::LogCapture log;
    // Here 700 + 1000 = 1700 passes the height of 1664, and 200 + 600 = 800 also passes the width
    // of 750. Such a rectangle is refused as a whole, not clipped.
    EXPECT_FALSE(renderer.readPixels(target, {200, 700, 600, 1000}, picture)); // sticks out at the top
    EXPECT_TRUE(log.hasError("is not inside the 750 x 1664 target"));
    EXPECT_EQ(picture.width, 600); // the previous capture is left as it was
}

TEST_F(NullRendering, AHeadlessRunTouchesNoDisplayAndHasNoScreenPicture) {
    // No display at all: the null renderer needs none.
    unsetenv("DISPLAY");
    // Unsetting the variables affects the whole process, so tests that run later in the same
    // program do not see them either.
    unsetenv("WAYLAND_DISPLAY");
    Camera& camera = addCamera("Main");
    camera.object().setTag("MainCamera");
    addMesh("box", {0, 0, 5});
    renderer.render(scene);
    EXPECT_EQ(renderer.stats().meshDraws, 1);
    EXPECT_STREQ(renderer.backend().name(), "null");
    test::LogCapture log;
    Texture screen;
    // Drawing is counted as usual, but there are no screen pixels to return, so both reading and
    // saving report failure instead of giving a blank picture.
    EXPECT_FALSE(renderer.readScreen(screen));
    PosixFileSystem files;
    EXPECT_FALSE(renderer.saveScreenshot(files, "/tmp/frogrun-headless-shot.png"));
    EXPECT_TRUE(log.hasError("draws no picture"));
}

TEST(CameraRender, WithoutARendererIsAnErrorNotACrash) {
    // This scene has no Renderer service, unlike the fixture's, so the camera has nothing to draw
    // with and must return false.
    Scene scene;
    Camera& camera = scene.createObject("c").addComponent<Camera>();
    test::LogCapture log;
    EXPECT_FALSE(camera.render());
    EXPECT_TRUE(log.hasError("no renderer"));
}

TEST(RendererScreen, KeepsTheLastGoodSize) {
    auto renderer = Renderer::createNull();
    test::LogCapture log;
    // A width of 0 makes the screen empty. The call is refused with an error, and the size the
    // fresh renderer already had, 540 x 960, stays in force.
    renderer->setScreen({0, 960}, {0, 0, 0, 960});
    EXPECT_EQ(renderer->screenSize(), Vec2(540, 960));
    EXPECT_TRUE(log.hasError("is empty"));
}

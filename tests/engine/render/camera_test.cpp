// Camera projection between world, screen and viewport space, viewports and the main camera lookup.

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraRig {
    Scene scene;
    Object& object = scene.createObject("Main Camera");
    Camera& camera = object.addComponent<Camera>();
};

} // namespace

TEST(CameraProjection, LooksAlongItsForwardWithXRightAndYUp) {
    CameraRig rig;
    rig.camera.setPixelRect({0, 0, 540, 960});
    // At the origin looking along +z: straight ahead is the centre, +x is right, +y is up.
    expectNear(rig.camera.worldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f);
    Vec3 right = rig.camera.worldToScreenPoint({1, 0, 10});
    Vec3 up = rig.camera.worldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3f);
    EXPECT_GT(up.y, 480);
    // The top edge of the view at depth z is z * tan(fov / 2) above the axis.
    float top = 10 * std::tan(30 * kDegToRad);
    expectNear(rig.camera.worldToScreenPoint({0, top, 10}), {270, 960, 10}, 1e-2f);
    // Turned to look along +x, a point on +x is straight ahead, and z is its distance.
    rig.object.transform().setLocalEulerAngles({0, 90, 0});
    expectNear(rig.camera.worldToScreenPoint({7, 0, 0}), {270, 480, 7}, 1e-3f);
}

struct RoundTripCase {
    Vec2 screen; // viewport size
    float fov;
    Vec3 position;
    Vec3 euler;
};

class CameraRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CameraRoundTrip, ScreenToWorldInvertsWorldToScreen) {
    const RoundTripCase& c = GetParam();
    CameraRig rig;
    rig.camera.setPixelRect({0, 0, c.screen.x, c.screen.y});
    rig.camera.setFieldOfView(c.fov);
    rig.object.transform().setPosition(c.position);
    rig.object.transform().setLocalEulerAngles(c.euler);
    const Vec3 worldPoints[] = {{0, 0, 25}, {2.5f, 0, 30}, {-3, 1.2f, 40}, {0.1f, -0.5f, 100}, {4, 8, 15}};
    for (Vec3 world : worldPoints) {
        Vec3 screen = rig.camera.worldToScreenPoint(world);
        expectNear(rig.camera.screenToWorldPoint(screen), world, 2e-3f);
        Vec3 viewport = rig.camera.worldToViewportPoint(world);
        expectNear(rig.camera.viewportToWorldPoint(viewport), world, 2e-3f);
    }
    const Vec3 screenPoints[] = {{0, 0, 5}, {c.screen.x, c.screen.y, 12}, {100, 700, 30}, {270, 480, 0.5f}};
    for (Vec3 screen : screenPoints)
        expectNear(rig.camera.worldToScreenPoint(rig.camera.screenToWorldPoint(screen)), screen, 2e-2f);
}

INSTANTIATE_TEST_SUITE_P(WindowsAndFieldsOfView, CameraRoundTrip,
                         ::testing::Values(RoundTripCase{{540, 960}, 60, {0, 10, 12}, {30, 0, 0}},
                                           RoundTripCase{{540, 960}, 65, {9, 18, 43}, {27, -25, 0}},
                                           RoundTripCase{{1080, 1920}, 40, {-2, 5, -3}, {10, 15, 5}},
                                           RoundTripCase{{750, 1664}, 90, {0, 0, 0}, {0, 0, 0}},
                                           RoundTripCase{{1280, 720}, 30, {3, 2, 1}, {-20, 200, 0}}));

TEST(CameraProjection, DepthIsTheDistanceAlongForwardAndPointsMoveWithTheCamera) {
    CameraRig rig;
    rig.object.transform().setPosition({0, 10, 12});
    rig.object.transform().setLocalEulerAngles({30, 0, 0});
    Vec3 runner{0, 0, 25};
    Vec3 screen = rig.camera.worldToScreenPoint(runner);
    EXPECT_NEAR(screen.z, glm::dot(runner - Vec3(0, 10, 12), rig.object.transform().forward()), 1e-4f);
    // The steering arithmetic: two screen x's at the runner's depth are world x's at that depth.
    float x0 = rig.camera.screenToWorldPoint({270, 300, screen.z}).x;
    float x1 = rig.camera.screenToWorldPoint({370, 300, screen.z}).x;
    EXPECT_GT(x1, x0);
    float widthAtDepth = 2 * screen.z * std::tan(30 * kDegToRad) * (540.0f / 960.0f);
    EXPECT_NEAR(x1 - x0, widthAtDepth * 100 / 540, 1e-3f);
}

// The camera keeps its last world to camera matrix while nothing above it moved: every change of its
// own placement, of a parent's, of its parent and of its field of view must show at the next projection.
TEST(CameraProjection, ProjectsFromWhereItStandsNowAfterAnyChange) {
    CameraRig rig;
    Object& rigRoot = rig.scene.createObject("Rig");
    Object& other = rig.scene.createObject("Other");
    other.transform().setPosition({3, 0, -2});
    rig.object.setParent(&rigRoot, false);
    rig.object.transform().setLocalPosition({0, 10, 12});
    const Vec3 point{1, 0, 25};
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"moved itself",
         [&] {
             rig.object.transform().setLocalPosition({0, 8, 10});
         }},
        {"turned itself",
         [&] {
             rig.object.transform().setLocalEulerAngles({20, 5, 0});
         }},
        {"its parent moved",
         [&] {
             rigRoot.transform().setPosition({2, 0, 1});
         }},
        {"its parent turned",
         [&] {
             rigRoot.transform().setLocalEulerAngles({0, 15, 0});
         }},
        {"given another parent", [&] { rig.object.setParent(&other, false); }},
        {"a wider field of view", [&] { rig.camera.setFieldOfView(75); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 before = rig.camera.worldToScreenPoint(point);
        c.change();
        Vec3 after = rig.camera.worldToScreenPoint(point);
        // What a camera that never projected before makes of the same placement.
        Object& fresh = rig.scene.createObject("Fresh");
        fresh.transform().setPosition(rig.object.transform().position());
        fresh.transform().setRotation(rig.object.transform().rotation());
        Camera& freshCamera = fresh.addComponent<Camera>();
        freshCamera.setFieldOfView(rig.camera.fieldOfView());
        expectNear(after, freshCamera.worldToScreenPoint(point), 1e-3f);
        EXPECT_GT(glm::length(after - before), 1e-3f) << "the change moves the point on the screen";
        rig.scene.destroyImmediate(&fresh);
    }
}

TEST(CameraViewport, DefaultsToTheRendererScreenAndFollowsATarget) {
    CameraRig rig;
    EXPECT_EQ(rig.camera.pixelRect(), (PixelRect{0, 0, 540, 960})); // no renderer: the default screen
    auto renderer = Renderer::createNull();
    rig.scene.setService<Renderer>(renderer.get());
    renderer->setScreen({720, 1280}, {0, 0, 720, 1280});
    EXPECT_EQ(rig.camera.pixelRect(), (PixelRect{0, 0, 720, 1280}));
    RenderTarget target(750, 1664);
    rig.camera.setTargetTexture(&target);
    EXPECT_EQ(rig.camera.pixelRect(), (PixelRect{0, 0, 750, 1664}));
    EXPECT_NEAR(rig.camera.aspect(), 750.0f / 1664.0f, 1e-6f);
    rig.camera.setTargetTexture(nullptr);
    rig.camera.setPixelRect({100, 50, 200, 400});
    // Screen points are relative to the whole screen, so the viewport's offset shifts them.
    expectNear(rig.camera.worldToScreenPoint({0, 0, 10}), {200, 250, 10}, 1e-3f);
    expectNear(rig.camera.screenToViewportPoint({200, 250, 3}), {0.5f, 0.5f, 3}, 1e-6f);
}

TEST(CameraSettings, RejectsSettingsThatBreakTheProjection) {
    CameraRig rig;
    rig.camera.setFieldOfView(std::nanf(""));
    EXPECT_FLOAT_EQ(rig.camera.fieldOfView(), 60);
    rig.camera.setFieldOfView(400);
    EXPECT_FLOAT_EQ(rig.camera.fieldOfView(), 179);
    rig.camera.setClipPlanes(5, 1);
    EXPECT_FLOAT_EQ(rig.camera.nearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(rig.camera.farClipPlane(), 1000);
    rig.camera.setPixelRect({0, 0, 0, 100});
    EXPECT_EQ(rig.camera.pixelRect(), (PixelRect{0, 0, 540, 960}));
}

TEST(CameraMain, IsTheEnabledCameraOnTheActiveMainCameraObject) {
    Scene scene;
    EXPECT_EQ(Camera::main(scene), nullptr);
    Object& other = scene.createObject("Other");
    other.addComponent<Camera>();
    EXPECT_EQ(Camera::main(scene), nullptr); // untagged cameras are not the main one
    Object& main = scene.createObject("Main Camera");
    main.setTag("MainCamera");
    Camera& camera = main.addComponent<Camera>();
    EXPECT_EQ(Camera::main(scene), &camera);
    camera.setEnabled(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
    camera.setEnabled(true);
    main.setActive(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
}

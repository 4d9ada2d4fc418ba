// Post effects drawn by the OpenGL ES back end, read back pixel by pixel: fog from the depth texture
// by distance (each mode) and by height, over an earlier camera's picture, and effects that turn
// themselves off.

#include "engine/render/camera.h"
#include "engine/render/fog_with_depth_texture.h"
#include "engine/render/mesh_renderer.h"
#include "gl_fixture.h"
#include "tests/support/log_capture.h"

#include <cmath>

using namespace engine;
using test::near;
using test::pixelAt;

namespace {

const Color kBlack{0, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
constexpr float kTolerance = 3.0f / 255;

// White mixed towards red by `amount`.
Color fogged(float amount) {
    return {1, 1 - amount, 1 - amount, 1};
}

// A shader that does not compile: the effect must turn itself off and leave the picture alone.
class BrokenEffect final : public PostEffectsBase {
public:
    void parameters(const Camera&, std::vector<PostEffectParam>&) const override {}

protected:
    const char* shaderName() const override { return "BrokenEffect"; }
    std::string fragmentShader() const override { return "void main() { o_color = not_a_thing; }\n"; }
};

} // namespace

class PostEffects : public test::GlTest {
protected:
    // A camera at the origin looking along +z, clearing to black, without the renderer's own fog; a
    // white wall filling the left half of the screen 10 units away and one in the bottom right quarter
    // 40 away. The top right quarter is background.
    Camera& buildWalls() {
        Object& object = scene.createObject("Main Camera");
        object.setTag("MainCamera");
        Camera& camera = object.addComponent<Camera>();
        camera.setClearFlags(ClearFlags::SolidColor);
        camera.setBackgroundColor(kBlack);
        camera.setClipPlanes(0.3f, 200.0f);
        addWall({-4, 0, 10}, {8, 20, 0.01f});
        addWall({10, -10, 40}, {20, 20, 0.01f});
        return camera;
    }
    void addWall(Vec3 centre, Vec3 size) {
        Object& wall = scene.createObject("Wall");
        wall.transform().setPosition(centre);
        wall.transform().setLocalScale(size);
        auto material = std::make_shared<Material>("white", ShaderKind::Unlit);
        material->setColor(kWhite);
        wall.addComponent<MeshRenderer>(meshes::builtin("box"), material);
    }
    FogWithDepthTexture& addFog(Camera& camera) {
        FogWithDepthTexture& fog = camera.object().addComponent<FogWithDepthTexture>();
        fog.fogColor = kRed;
        return fog;
    }
    Texture frame() {
        runFrames(1);
        Texture screen;
        EXPECT_TRUE(renderer->readScreen(screen));
        return screen;
    }
    static constexpr int kNearX = 135, kFarX = 405, kLowY = 240, kHighY = 720;
};

TEST_F(PostEffects, DistanceFogGrowsWithTheDepthReadFromTheDepthTexture) {
    struct Case {
        const char* name;
        FogMode mode;
        float start, end, density;
        bool radial;
        float nearAmount, farAmount; // on the walls 10 and 40 units away
    };
    const float e = std::exp(1.0f);
    const Case cases[] = {
        {"linear", FogMode::Linear, 0, 50, 0, false, 0.2f, 0.8f},
        {"linear, both outside", FogMode::Linear, 20, 30, 0, false, 0.0f, 1.0f},
        {"exponential", FogMode::Exponential, 0, 0, 0.05f, false, 1 - std::pow(e, -0.5f),
         1 - std::pow(e, -2.0f)},
        {"squared", FogMode::ExponentialSquared, 0, 0, 0.02f, false, 1 - std::pow(e, -0.04f),
         1 - std::pow(e, -0.64f)},
        {"linear, radial", FogMode::Linear, 0, 50, 0, true, -1, -1}, // amounts from the eye's distance
    };
    Camera& camera = buildWalls();
    FogWithDepthTexture& fog = addFog(camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fog.mode = c.mode;
        fog.fogStart = c.start;
        fog.fogEnd = c.end;
        fog.fogDensity = c.density;
        fog.useRadialDistance = c.radial;
        float nearAmount = c.nearAmount, farAmount = c.farAmount;
        if (c.radial) {
            // Off the axis the eye is further from the wall than its depth.
            float nearDistance =
                glm::length(camera.screenToWorldPoint({kNearX + 0.5f, kLowY + 0.5f, 9.995f}));
            float farDistance = glm::length(camera.screenToWorldPoint({kFarX + 0.5f, kLowY + 0.5f, 39.995f}));
            ASSERT_GT(nearDistance, 10.05f);
            nearAmount = nearDistance / 50;
            farAmount = farDistance / 50;
        }
        Texture screen = frame();
        ASSERT_TRUE(fog.enabled());
        Color nearPixel = pixelAt(screen, kNearX, kLowY);
        Color farPixel = pixelAt(screen, kFarX, kLowY);
        EXPECT_TRUE(near(nearPixel, fogged(nearAmount), kTolerance)) << nearPixel.g << " for " << nearAmount;
        EXPECT_TRUE(near(farPixel, fogged(farAmount), kTolerance)) << farPixel.g << " for " << farAmount;
        // The background at the far plane is left alone.
        EXPECT_TRUE(near(pixelAt(screen, kFarX, kHighY), kBlack, kTolerance));
    }
    // Unless asked: then it is as far as fog goes.
    fog.mode = FogMode::Linear;
    fog.fogStart = 0;
    fog.fogEnd = 50;
    fog.excludeFarPixels = false;
    EXPECT_TRUE(near(pixelAt(frame(), kFarX, kHighY), kRed, kTolerance));
}

TEST_F(PostEffects, HeightFogLiesBelowItsTopAndThickensDownwards) {
    Object& object = scene.createObject("Main Camera");
    Camera& camera = object.addComponent<Camera>();
    camera.setClearFlags(ClearFlags::SolidColor);
    camera.setBackgroundColor(kBlack);
    addWall({0, 0, 20}, {60, 60, 0.01f});
    FogWithDepthTexture& fog = addFog(camera);
    fog.distanceFog = false;
    fog.heightFog = true;
    fog.height = 0; // level with the eye
    fog.heightDensity = 0.02f;
    Texture screen = frame();

    // Above the eye's level the line of sight never enters the fog.
    for (int y : {490, 700, 950})
        EXPECT_TRUE(near(pixelAt(screen, 270, y), kWhite, kTolerance)) << "row " << y;
    float before = 0;
    for (int y : {470, 350, 200, 10}) {
        float amount = 1 - pixelAt(screen, 270, y).g;
        EXPECT_GT(amount, before + 0.02f) << "row " << y;
        before = amount;
    }
    // The bottom row: the line from the eye (at the top) to the wall point h below it holds fog of mean
    // thickness h / 2 along its whole length.
    Vec3 p = camera.screenToWorldPoint({270.5f, 0.5f, 19.995f});
    float expected = 1 - std::exp(-0.02f * glm::length(p) * (-p.y / 2));
    EXPECT_TRUE(near(pixelAt(screen, 270, 0), fogged(expected), kTolerance)) << expected;
}

TEST_F(PostEffects, OnACameraDrawingOverAnotherTheEarlierPictureShowsWhereItDrewNothing) {
    Camera& below = scene.createObject("Below").addComponent<Camera>();
    below.setClearFlags(ClearFlags::SolidColor);
    below.setBackgroundColor(kBlue);
    below.setCullingMask(0);
    Camera& over = buildWalls();
    over.setDepth(1);
    over.setClearFlags(ClearFlags::Depth);
    FogWithDepthTexture& fog = addFog(over);
    fog.fogStart = 0;
    fog.fogEnd = 50;
    Texture screen = frame();
    EXPECT_TRUE(near(pixelAt(screen, kNearX, kLowY), fogged(0.2f), kTolerance));
    EXPECT_TRUE(near(pixelAt(screen, kFarX, kLowY), fogged(0.8f), kTolerance));
    EXPECT_TRUE(near(pixelAt(screen, kFarX, kHighY), kBlue, kTolerance));
}

TEST_F(PostEffects, AnEffectWhoseShaderDoesNotBuildTurnsItselfOffAndThePictureIsLeftAlone) {
    Camera& camera = buildWalls();
    Texture plain = frame();
    test::LogCapture log;
    BrokenEffect& broken = camera.object().addComponent<BrokenEffect>();
    Texture after = frame();
    EXPECT_FALSE(broken.enabled());
    EXPECT_TRUE(log.hasError("BrokenEffect on \"Main Camera\" is turned off: its shader does not build"));
    EXPECT_EQ(after.pixels, plain.pixels);
    // A working effect beside it still draws; the broken one stays off.
    FogWithDepthTexture& fog = addFog(camera);
    fog.fogStart = 0;
    fog.fogEnd = 50;
    EXPECT_TRUE(near(pixelAt(frame(), kNearX, kLowY), fogged(0.2f), kTolerance));
    EXPECT_FALSE(broken.enabled());
}

TEST_F(PostEffects, ADisabledEffectDrawsNothing) {
    Camera& camera = buildWalls();
    Texture plain = frame();
    addFog(camera).setEnabled(false);
    EXPECT_EQ(frame().pixels, plain.pixels);
}

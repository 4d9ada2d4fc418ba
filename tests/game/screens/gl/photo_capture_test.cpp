// The photo frame's capture through OpenGL ES, read back pixel by pixel: the picture is the centre of a
// 750 x 1664 multisampled render of the main camera, the right way up and not mirrored.

#include "engine/motion/tweens.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"
#include "engine/ui/image.h"
#include "game/screens/photo_frame_ui.h"
#include "tests/engine/render/gl/gl_fixture.h"

using namespace engine;
using test::near;
using test::pixelAt;

namespace {

class PhotoCapture : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        Object& eye = scene.createObject("Main Camera");
        eye.setTag("MainCamera");
        camera = &eye.addComponent<Camera>();
        camera->setClearFlags(ClearFlags::SolidColor);
        camera->setBackgroundColor({0, 0, 0, 1});
        Object& screen = scene.createObject("PhotoFrameUI");
        screen.setActive(false);
        photo = &screen.addComponent<game::PhotoFrameUI>();
        photo->BG = &scene.createObject("BG", &screen).addComponent<Image>();
        Object& card = scene.createObject("Photo", &screen);
        photo->Photo = &card;
        photo->RawImage = &scene.createObject("Picture", &card).addComponent<RawImage>();
    }
    void TearDown() override {
        scene.clear();
        GlTest::TearDown();
    }
    void addBox(Vec3 at, Color color) {
        Object& box = scene.createObject("Box");
        box.transform().setPosition(at);
        auto material = std::make_shared<Material>("flat", ShaderKind::Unlit);
        material->setColor(color);
        box.addComponent<MeshRenderer>(meshes::builtin("box"), material);
    }
    // Where a world point lands in the picture: the capture's target pixel less the corner it starts at.
    Vec2 inPicture(Vec3 world) {
        RenderTarget sized(game::PhotoFrameUI::TargetWidth, game::PhotoFrameUI::TargetHeight);
        camera->setTargetTexture(&sized);
        Vec3 p = camera->worldToScreenPoint(world);
        camera->setTargetTexture(nullptr);
        return {p.x - 75, p.y - 332};
    }
    // Frames with the tween steps until the photo has its picture (the flash lasts half a second).
    bool captured() {
        for (int frame = 0; frame < 60 && !photo->Picture(); ++frame) {
            scene.time().advance(1.0 / 60);
            scene.runPendingStarts();
            scene.runUpdates();
            tweens.stepSequencesAndTimers();
            tweens.stepTweens();
            scene.destroyPending();
        }
        return photo->Picture() != nullptr;
    }

    Tweens tweens{scene};
    Camera* camera = nullptr;
    game::PhotoFrameUI* photo = nullptr;
};

TEST_F(PhotoCapture, ThePictureIsTheCentreOfTheCameraViewTheRightWayUp) {
    const Vec3 up{0, 1.2f, 6}, down{0, -1.2f, 6}, right{1.2f, 0, 6};
    addBox(up, {1, 0, 0, 1});
    addBox(down, {0, 1, 0, 1});
    addBox(right, {1, 1, 0, 1});
    photo->Show();
    ASSERT_TRUE(captured());
    const Texture& picture = *photo->Picture();
    ASSERT_EQ(picture.width, 600);
    ASSERT_EQ(picture.height, 1000);
    ASSERT_EQ(picture.pixels.size(), 600u * 1000u * 4u);
    const struct {
        Vec3 world;
        Color color;
    } boxes[] = {{up, {1, 0, 0, 1}}, {down, {0, 1, 0, 1}}, {right, {1, 1, 0, 1}}};
    for (const auto& box : boxes) {
        Vec2 at = inPicture(box.world);
        ASSERT_GE(at.x, 0);
        ASSERT_LT(at.x, 600);
        EXPECT_TRUE(near(pixelAt(picture, int(at.x), int(at.y)), box.color, 2.0f / 255))
            << "at " << at.x << ", " << at.y;
    }
    // The red box is in the upper half of the picture, whose rows run from the top.
    EXPECT_GT(inPicture(up).y, 500);
    EXPECT_TRUE(near(pixelAt(picture, 300, 995), {0, 0, 0, 1}, 2.0f / 255)) << "the background at the top";
    EXPECT_EQ(camera->targetTexture(), nullptr);
}

} // namespace

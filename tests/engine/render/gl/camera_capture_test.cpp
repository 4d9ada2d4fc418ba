// CameraCapture with the OpenGL ES back end: the PNG it writes decodes to the frame the camera puts on
// screen, post effects included, at any size asked for.

#include "engine/io/file_system.h"
#include "engine/render/camera.h"
#include "engine/render/camera_capture.h"
#include "engine/render/demo_scene.h"
#include "engine/render/fog_with_depth_texture.h"
#include "gl_fixture.h"
#include "tests/support/png_file.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace engine;
using test::loadPng;

namespace {

// The largest difference of one channel between two pictures of one size.
int largestDifference(const Texture& a, const Texture& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        most = std::max(most, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return most;
}

} // namespace

class CameraCaptureDrawing : public test::GlTest {
protected:
    // One file per case and process: CTest runs the cases side by side, and two checkouts may test at once.
    std::string path =
        (std::filesystem::temp_directory_path() /
         (std::string("frogrun_capture_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
          "_" + std::to_string(::getpid()) + ".png"))
            .string();
    PosixFileSystem files;
    void TearDown() override {
        std::filesystem::remove(path);
        GlTest::TearDown();
    }
};

TEST_F(CameraCaptureDrawing, ThePngDecodesToTheFrameTheCameraDrawsOnScreen) {
    DemoScene demo = buildDemoScene(scene, *renderer);
    runFrames(20);
    Texture screen;
    ASSERT_TRUE(renderer->readScreen(screen));
    ASSERT_TRUE(saveCameraCapture(files, *demo.camera, path));
    EXPECT_EQ(demo.camera->targetTexture(), nullptr); // the camera draws to the screen again

    Texture saved = loadPng(path);
    ASSERT_EQ(saved.width, screen.width);
    ASSERT_EQ(saved.height, screen.height);
    EXPECT_LE(largestDifference(saved, screen), 1);
    // The mist drawn from the depth texture is in it: without the effect the capture differs.
    demo.mist->setEnabled(false);
    Texture clear;
    ASSERT_TRUE(captureCamera(*demo.camera, 0, 0, clear));
    EXPECT_GT(largestDifference(saved, clear), 20);
    if (const char* keep = std::getenv("FROG_KEEP_CAPTURE"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(CameraCaptureDrawing, TheComponentCapturesAtTheSizeItIsGiven) {
    DemoScene demo = buildDemoScene(scene, *renderer);
    scene.setService<FileSystem>(&files);
    CameraCapture& capture = demo.camera->object().addComponent<CameraCapture>();
    capture.width = 270;
    capture.height = 480;
    runFrames(1);
    ASSERT_TRUE(capture.save(path));
    Texture saved = loadPng(path);
    EXPECT_EQ(saved.width, 270);
    EXPECT_EQ(saved.height, 480);
    // Half the size, the same view: the sky's tint at the top, the road's colour low in the middle.
    Texture full;
    ASSERT_TRUE(captureCamera(*demo.camera, 540, 960, full));
    for (auto [x, y] : {std::pair{135, 470}, std::pair{135, 20}})
        EXPECT_TRUE(test::near(test::pixelAt(saved, x, y), test::pixelAt(full, 2 * x, 2 * y), 6.0f / 255))
            << x << ", " << y;
    scene.setService<FileSystem>(nullptr);
}

// CameraCapture on the null back end (a picture of what the camera cleared to) and its failures: an
// unwritable path, a failing disk, sizes out of range, no camera or no renderer.

#include "engine/core/scene.h"
#include "engine/io/file_system.h"
#include "engine/render/camera.h"
#include "engine/render/camera_capture.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/log_capture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

// Renders a scene with one camera that clears to a solid colour, captures its view through the
// CameraCapture component or saveCameraCapture, and checks the picture, the error lines and what
// is left on disk. The renderer and file system reach the scene as services, and the fixture keeps
// ownership of both. Each test gets a fresh folder, which the destructor removes with everything
// in it.
class CaptureTest : public ::testing::Test {
protected:
    CaptureTest() : renderer(std::make_unique<NullBackend>()) {
        scene.setService<Renderer>(&renderer);
        scene.setService<FileSystem>(&files);
        // The failure tests expect this name, quoted, in the error lines.
        Object& object = scene.createObject("Main Camera");
        camera = &object.addComponent<Camera>();
        camera->setClearFlags(ClearFlags::SolidColor);
        camera->setBackgroundColor({1.0f, 0.5f, 0.0f, 1.0f});
        std::filesystem::create_directories(folder);
    }
    ~CaptureTest() override { std::filesystem::remove_all(folder); }

    // Declared before the scene, as is the file system, so both are destroyed after the scene that
    // holds pointers to them.
    Renderer renderer;
    PosixFileSystem files;
    Scene scene;
    // Owned by the scene's object; this is only a way to reach it.
    Camera* camera = nullptr;
    // One folder per case and process: CTest runs the cases side by side, and two checkouts may test at once.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (std::string("frogrun_capture_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
         "_" + std::to_string(::getpid()));
    // Must stay below folder: members are initialised in the order they are declared, and this one
    // reads folder.
    std::string path = (folder / "view.png").string();
};

} // namespace

TEST_F(CaptureTest, SavesThePictureAtTheCamerasViewportSizeUnlessGivenOne) {
    CameraCapture& capture = camera->object().addComponent<CameraCapture>();
    ASSERT_TRUE(capture.save(path));
    int w = 0, h = 0, channels = 0;
    // The 4 asks for four channels whatever the file stores, so the first pixel can be read as
    // four bytes.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Copied out because the pixel data is freed before the checks.
    const unsigned char corner[4] = {data[0], data[1], data[2], data[3]};
    stbi_image_free(data);
    EXPECT_EQ(corner[0], 255);
    // The background's green is 0.5, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(corner[1], 128);
    EXPECT_EQ(corner[2], 0);
    // The camera had no target texture before the save and must have none after it, or it would go
    // on drawing into the capture's target.
    EXPECT_EQ(camera->targetTexture(), nullptr);

    // With a size set on the component, the camera's 540 x 960 no longer decides. capture fills a
    // texture in memory and needs no path.
    capture.width = 64;
    capture.height = 32;
    Texture picture;
    ASSERT_TRUE(capture.capture(picture));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 32);
}

TEST_F(CaptureTest, AFailedCaptureIsAnErrorLineAndLeavesNoFileOrTheOldOne) {
    // Puts a good picture at the path first, so the failures below have an old file they could
    // damage.
    ASSERT_TRUE(saveCameraCapture(files, *camera, path));
    const auto before = std::filesystem::file_size(path);
    camera->setBackgroundColor({0, 0, 1, 1});
    test::FaultyFileSystem failing(files);
    failing.inject({test::FaultKind::Rename, 1, EIO, true});
    struct Case {
        const char* name;
        // A reference, so each case picks the real file system or the one whose rename fails.
        FileSystem& fs;
        std::string path;
        int width, height;
        const char* error;
    };
    // A size of 0 x 0 gets past the size check, so the first two cases fail only when writing. The
    // last two fail on the size itself: a negative width, and a height one above the limit.
    const Case cases[] = {
        {"a folder that does not exist", files, (folder / "missing" / "view.png").string(), 0, 0,
         "No such file or directory"},
        {"a disk that fails the rename", failing, path, 0, 0, "writePng"},
        {"no width", files, path, -1, 10, "-1 x 10 pixels is not a picture size"},
        {"too large", files, path, 10, kMaxCaptureSide + 1, "is not a picture size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        EXPECT_FALSE(saveCameraCapture(c.fs, *camera, c.path, c.width, c.height));
        EXPECT_TRUE(log.hasError(c.error));
        // Two things are logged for each failure: the cause, and which camera's view was not saved
        // where.
        EXPECT_TRUE(
            log.hasError("CameraCapture: the view of \"Main Camera\" is not saved in \"" + c.path + "\""));
        EXPECT_EQ(camera->targetTexture(), nullptr);
    }
    // Saving does not create a missing folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_EQ(std::filesystem::file_size(path), before); // the first picture, untouched
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(CaptureTest, WithoutACameraOrARendererNothingIsSaved) {
    test::LogCapture log;
    CameraCapture& lone = scene.createObject("No Camera").addComponent<CameraCapture>();
    EXPECT_FALSE(lone.save(path));
    EXPECT_TRUE(log.hasError("\"No Camera\" has no camera"));
    // Takes the renderer away while the camera stays, so this failure has a different cause from
    // the one above.
    scene.setService<Renderer>(nullptr);
    EXPECT_FALSE(saveCameraCapture(files, *camera, path));
    EXPECT_TRUE(log.hasError("has no renderer"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

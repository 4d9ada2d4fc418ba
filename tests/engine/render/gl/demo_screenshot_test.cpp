// The demo scene drawn in a window and saved as a PNG: sky tint at the top, fog far away, lit shapes.

#include "engine/io/file_system.h"
#include "engine/render/camera.h"
#include "engine/render/demo_scene.h"
#include "engine/render/mesh_renderer.h"
#include "gl_fixture.h"
#include "tests/support/png_file.h"

#include <cstdlib>
#include <filesystem>

using namespace engine;
using test::loadPng;
using test::near;
using test::pixelAt;

class DemoScreenshot : public test::GlTest {};

TEST_F(DemoScreenshot, ShowsTheSkyTintAtTheTopAndFogFarAway) {
    DemoScene demo = buildDemoScene(scene, *renderer);
    runFrames(20);
    std::string path = (std::filesystem::temp_directory_path() / "frogrun_demo_screenshot.png").string();
    engine::PosixFileSystem files;
    ASSERT_TRUE(renderer->saveScreenshot(files, path));
    Texture shot = loadPng(path);
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    for (int x : {5, 270, 535})
        EXPECT_TRUE(near(pixelAt(shot, x, 958), demo.skyTint, 2.5f / 255)) << "top of the sky at x " << x;
    // Ground and road beyond the fog's end are all fog colour.
    for (Vec3 far : {Vec3(0, 0, 200), Vec3(-20, 0, 250), Vec3(15, 0, 300)}) {
        Vec3 s = demo.camera->worldToScreenPoint(far);
        ASSERT_GT(s.z, 100);
        EXPECT_TRUE(near(pixelAt(shot, int(s.x), int(s.y)), demo.fogColor, 2.5f / 255))
            << "fog at " << far.x << ", " << far.z;
    }
    // Near shapes show their own lit colour: the red box is red, not fog or sky.
    Vec3 box = demo.camera->worldToScreenPoint(demo.shapes[0]->transform().position());
    Color c = pixelAt(shot, int(box.x), int(box.y));
    EXPECT_GT(c.r, 0.45f);
    EXPECT_LT(c.g, c.r * 0.6f);
    EXPECT_LT(c.b, c.r * 0.6f);
    if (const char* keep = std::getenv("FROG_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);
}

TEST_F(DemoScreenshot, SavingToAFolderThatDoesNotExistFails) {
    buildDemoScene(scene, *renderer);
    runFrames(1);
    engine::PosixFileSystem files;
    EXPECT_FALSE(renderer->saveScreenshot(files, "/nonexistent-folder/shot.png"));
}

// The settings asset: read once from the scene's resources, again only after Forget or from other folders,
// and looked for again while it is missing.

#include "engine/core/scene.h"
#include "engine/io/resources.h"
#include "game/core/project.h"
#include "tests/engine/io/io_test_support.h"
#include "tests/support/log_capture.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace game;

namespace {

// Settings are read from real files, with one temporary folder as the packaged assets and another
// as the overlay. What was read is not tied to a scene, so the constructor forgets it first;
// otherwise one test's game name would show up in the next.
struct ProjectTest : ::testing::Test {
    ProjectTest() {
        Project::Forget();
        scene.setService<engine::Resources>(&resources);
    }
    void name(const std::string& gameName, const test::TempFolder& folder) {
        folder.write("Project.json", R"({"Setting":{"GameName":")" + gameName + R"("}})");
    }
    // The order matters: resources is built from assets and fs, and the scene, declared last, is
    // destroyed while its service still exists.
    test::TempFolder assets, overlay;
    engine::PosixFileSystem fs;
    engine::Resources resources{fs, assets.path()};
    engine::Scene scene;
};

TEST_F(ProjectTest, ReadOnceUntilForgotten) {
    name("First", assets);
    EXPECT_EQ(Project::Instance(scene).Setting.GameName, "First");
    name("Second", assets);
    EXPECT_EQ(Project::Instance(scene).Setting.GameName, "First") << "kept, not read again";
    Project::Forget();
    EXPECT_EQ(Project::Instance(scene).Setting.GameName, "Second");
}

TEST_F(ProjectTest, AnotherOverlayFolderIsReadAfresh) {
    name("Packaged", assets);
    EXPECT_EQ(Project::Instance(scene).Setting.GameName, "Packaged");
    name("Overlaid", overlay);
    // No Forget here: the change of folder alone causes the new read.
    resources.setOverlayFolder(overlay.path());
    EXPECT_EQ(Project::Instance(scene).Setting.GameName, "Overlaid");
}

TEST_F(ProjectTest, AMissingAssetIsLookedForAgain) {
    test::LogCapture log;
    // A missing asset gives empty settings, and that result is not kept, so the file written below
    // is found.
    EXPECT_EQ(Project::Instance(scene).Setting.GameName, "");
    EXPECT_TRUE(log.hasError("\"Project\" is missing"));
    name("Late", assets);
    EXPECT_EQ(Project::Instance(scene).Setting.GameName, "Late");
}

} // namespace

// Resource lookup: refused paths, overlay precedence, extension order, missing resources.

#include "engine/io/resources.h"
#include "tests/engine/io/io_test_support.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

// The file secret.txt lies beside the assets folder, so "../secret" would find a real file if the
// path were not refused.
TEST(Resources, PathsThatCouldLeaveTheFoldersAreRefused) {
    test::TempFolder dir;
    dir.write("assets/x.txt", "inside");
    dir.write("secret.txt", "outside");
    PosixFileSystem fs;
    Resources resources(fs, dir.file("assets"));
    // The length 3 keeps the NUL and the "b" after it in the string. Refusal goes by the form of
    // the path: "Cfg//x", "./x" and "x/" are turned down although they stay inside the folder.
    const std::string refused[] = {
        "../secret", "/etc/passwd", "a\\b", std::string("a\0b", 3), "", "Cfg/../../secret",
        "Cfg//x",    "./x",         "x/",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        test::LogCapture log;
        EXPECT_FALSE(resources.text(path));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_TRUE(log.hasError("refused"));
        // Asking whether a refused path exists gives a plain no.
        EXPECT_FALSE(resources.exists(path, ResourceKind::Text));
    }
    EXPECT_EQ(resourcePathProblem("Cfg/MappingTable"), "");
    EXPECT_EQ(resourcePathProblem("Sound/diamond.v2"), "") << "dots inside a name are fine";
}

// The same names are placed in several folders with different contents, so the text that comes
// back tells which folder was used.
TEST(Resources, TheOverlayIsSearchedFirstAndGeneratedAssetsLast) {
    test::TempFolder dir;
    dir.write("assets/Cfg/MappingTable.json", "packaged");
    dir.write("assets/UI/MainUI.json", "packaged ui");
    dir.write("overlay/Cfg/MappingTable.json", "overlay");
    dir.write("generated/UI/MainUI.json", "generated ui");
    dir.write("generated/Sound/win.wav", "RIFF");
    PosixFileSystem fs;
    Resources resources(fs, dir.file("assets"), dir.file("overlay"));
    resources.setGeneratedFolder(dir.file("generated"));
    EXPECT_EQ(resources.text("Cfg/MappingTable", ResourceKind::Json), "overlay");
    EXPECT_EQ(resources.text("UI/MainUI", ResourceKind::Json), "packaged ui")
        << "falls through to the assets";
    // Only the generated folder holds this sound, so the search must go on to the last place.
    EXPECT_EQ(resources.locate("Sound/win", ResourceKind::Sound), dir.file("generated/Sound/win.wav"));
    resources.setOverlayFolder("");
    EXPECT_EQ(resources.text("Cfg/MappingTable", ResourceKind::Json), "packaged");
}

TEST(Resources, EachKindTriesItsOwnExtensions) {
    test::TempFolder dir;
    dir.write("a/Sound/diamond.wav", "RIFF");
    dir.write("a/Notes/readme.txt", "text");
    dir.write("a/Notes/both.json", "json");
    dir.write("a/Notes/both.txt", "txt wins");
    dir.write("a/Textrues/road.png", std::string("\x89PNG\0", 5));
    PosixFileSystem fs;
    Resources resources(fs, dir.file("a"));
    EXPECT_EQ(resources.locate("Sound/diamond", ResourceKind::Sound), dir.file("a/Sound/diamond.wav"));
    EXPECT_FALSE(resources.locate("Sound/diamond", ResourceKind::Json));
    EXPECT_EQ(resources.text("Notes/readme"), "text");
    // Both files exist under one name. The default kind takes the .txt first, while the Json kind
    // below goes to the .json.
    EXPECT_EQ(resources.text("Notes/both"), "txt wins");
    EXPECT_EQ(resources.text("Notes/both", ResourceKind::Json), "json");
    auto png = resources.bytes("Textrues/road", ResourceKind::Image);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->size(), 5u);
    // The fifth byte is a NUL, so a reader that treated the data as a C string would give only 4
    // bytes.
    EXPECT_EQ((*png)[4], 0);
}

TEST(Resources, AMissingResourceIsOneErrorLineAndNone) {
    test::TempFolder dir;
    // Makes "Cfg/LevelTable" lead through a plain file, for which the system reports a different
    // error than for an absent name. Both must end as the same "not found" line.
    dir.write("a/Cfg", "a file where a folder is expected");
    PosixFileSystem fs;
    Resources resources(fs, dir.file("a"));
    for (const char* path : {"LevelPrefab/none", "Cfg/LevelTable"}) {
        test::LogCapture log;
        EXPECT_FALSE(resources.text(path, ResourceKind::Json));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_TRUE(log.hasError(std::string("\"") + path + "\" not found"));
    }
}

// The lint on a fixture level with one fault of each kind it looks for, and on a clean one.

#include "engine/core/scene.h"
#include "game/authoring/level_lint.h"
#include "tests/game/authoring/authoring_fixture.h"
#include "tests/support/fault_file_system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace game;

namespace {

// From the source folder CTest names, not __FILE__: a compiler cache may hand the compiler a relative path.
std::string fixture(const char* name) {
    // Without the variable the path starts at the current folder, so a run by hand works from the
    // source root.
    const char* root = std::getenv("FROG_SOURCE_DIR");
    return (std::filesystem::path(root ? root : ".") / "tests/game/authoring/fixtures" / name).string();
}

class LintTest : public test::AuthoringTest {};

TEST_F(LintTest, FindsEachFaultOnceWithItsFileGroupAndPart) {
    LintReport report =
        LintLevels({fixture("lint_faults.json")}, fixture("lint_faults_table.json"), play.scene());
    std::string scene = fixture("lint_faults.json"), table = fixture("lint_faults_table.json");
    // The order counts, as the lists are compared whole. Faults a group has by itself come first,
    // then those that show only when the table puts groups into a level. The numbers lie just past
    // their limits: x 3.5 on a road 6 wide, a Value of 100 where 99 is the last, and z 155 with
    // the finish at 150.
    const std::vector<std::string> expected = {
        scene + ": group \"short\": part faults/faulty/short/renamed: ResName \"obs_9\" names no template in "
                "LevelPrefab/",
        scene + ": group \"short\": part faults/faulty/short/off_road: lies outside the road (x 3.5; the "
                "road is 6 wide)",
        scene + ": group \"short\": part faults/faulty/short/gate: the gate's Value 100 is not 0..99",
        table + ": group \"missing_group\": level 1 slot Group3 names a group that no authoring scene holds",
        scene + ": group \"long\": part faults/faulty/long/late: lies beyond the finish (z up to 155, the "
                "finish stands "
                "at 150) in level 1",
    };
    std::vector<std::string> lines;
    for (const auto& f : report.findings)
        lines.push_back(f.line());
    // The level also stops short of the top multiplier: one kiss and no garment.
    auto paper = std::find(lines.begin(), lines.end(),
                           table + ": level 1 reaches at most 2 on paper (1 kiss; garments: none)");
    // Must stop the test when the line is absent, since erasing the end iterator is undefined.
    ASSERT_NE(paper, lines.end());
    lines.erase(paper);
    // Whole lists are compared, so a fault reported twice fails as surely as one that is missed.
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(report.levels, 1u);
    EXPECT_EQ(report.groups, 2u);
    EXPECT_TRUE(report.warnings.empty()) << report.warnings[0].line();
}

TEST_F(LintTest, WarnsOfAGroupNoLevelUses) {
    LintReport report =
        LintLevels({fixture("lint_faults.json")}, fixture("lint_unused_table.json"), play.scene());
    // An unused group is a warning and not a finding, so it is looked for in the other list.
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0].line(),
              fixture("lint_faults.json") + ": group \"long\": no level uses this group");
}

TEST_F(LintTest, ReadsItsFilesThroughTheScenesFileSystem) {
    engine::FileSystem* disk = play.scene().service<engine::FileSystem>();
    ASSERT_NE(disk, nullptr);
    test::FaultyFileSystem files(*disk);
    // Both reads below fail, so the fault has to last beyond the first one.
    files.inject({test::FaultKind::Read, 1, EIO, true});
    play.scene().setService<engine::FileSystem>(&files);
    LintReport report =
        LintLevels({fixture("lint_faults.json")}, fixture("lint_faults_table.json"), play.scene());
    // Put back before `files` goes out of scope, because the scene outlives this test body and
    // would keep a dangling pointer. No ASSERT may stand between the two setService calls, as it
    // would return early and skip this.
    play.scene().setService<engine::FileSystem>(disk);
    // One read for the scene and one for the table: the lint goes on to the table after the scene
    // has failed.
    EXPECT_EQ(files.calls(test::FaultKind::Read), 2);
    std::vector<std::string> lines;
    for (const auto& f : report.findings)
        lines.push_back(f.line());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         fixture("lint_faults.json") + ": cannot be read", "(no file): no group to export",
                         fixture("lint_faults_table.json") + ": the level table cannot be read"}));
}

TEST_F(LintTest, TheGamesLevelsHaveNoFindings) {
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(FROG_LEVELS_DIR))
        scenes.push_back(entry.path().string());
    // A directory is listed in no set order; sorting keeps the report the same on each machine.
    std::sort(scenes.begin(), scenes.end());
    LintReport report =
        LintLevels(scenes, std::string(FROG_ASSETS_DIR) + "/Cfg/LevelTable.json", play.scene());
    // Guards against a pass on nothing, since a table without levels could also give no findings.
    EXPECT_EQ(report.levels, 20u);
    for (const auto& f : report.findings)
        ADD_FAILURE() << f.line();
}

} // namespace

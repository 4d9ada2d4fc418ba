// Writing the level-group file: a scene set that cannot make a sound file is refused with a line per
// problem and leaves the old file byte for byte; a good one replaces it and warns of groups it drops.

#include "tests/game/authoring/authoring_fixture.h"

using namespace game;
using test::diamondAt;
using test::groupOf;
using test::sceneOf;

namespace {

// Runs scene texts through loading, export and the file writer, then checks both the returned
// outcome and what is left on disk. Most tests first put a known text at the output path, so a
// refused export can be told from a successful one by reading that path back. The scenes are built
// from small JSON helpers and go in as text, while the output is a real file in a temporary
// folder. Errors mean that nothing was written, and warnings come with a file that was.
class LevelGroupExportTest : public test::AuthoringTest {
protected:
    // Names the texts scene0.json, scene1.json and so on by their place in the list; the expected
    // messages below rely on these names. A text that fails to load marks the test as failed, but
    // the export still runs on what did load. An empty list reaches the exporter as no scenes at
    // all.
    ExportOutcome write(const std::vector<std::string>& texts) {
        AuthoringScenes scenes(play.scene());
        AuthoringFindings errors;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(scenes.loadText(texts[i], "scene" + std::to_string(i) + ".json", errors))
                << (errors.empty() ? "" : errors.back().line());
        return ExportLevelGroupFile(scenes.exportAll(), out, play.engine->files(), play.engine->resources());
    }

    test::TempFolder folder;
    // Must stay below `folder`: members are initialised in the order they are declared, and this
    // one calls it. It can be changed because one test points it at a folder that does not exist.
    std::string out = folder.file("LevelGroup.json");
};

// The name is pasted into the JSON as it is, so a quote or a backslash in it would break the scene
// text before any ResName rule could be tested.
std::string withPart(const std::string& resName) {
    return sceneOf({{"f", "[" +
                              groupOf("g", diamondAt(0, 0,
                                                     R"(,"components":[{"type":"PartDiamond","ResName":")" +
                                                         resName + R"("}])")) +
                              "]"}});
}

TEST_F(LevelGroupExportTest, RefusedScenesLeaveTheOldFileByteForByte) {
    struct Case {
        const char* what;
        std::vector<std::string> scenes;
        // A piece of the joined error lines, not a whole line, so a case can leave out the path or
        // wording it does not care about.
        const char* expected;
    };
    std::string good = groupOf("g", diamondAt(0, 0));
    // The group without a length is written by hand because groupOf states one: passing 0 gives
    // the other error, a length that is there but not positive.
    const std::vector<Case> cases = {
        {"no scene at all", {}, "no group to export"},
        {"a scene without groups", {sceneOf({{"f", "[]"}})}, "no group to export"},
        {"two groups of one name in one scene",
         {sceneOf({{"f", "[" + good + "," + good + "]"}})},
         "group \"g\": a second group of this name (the first is scene0.json: scene/f/g"},
        {"two groups of one name in two scenes",
         {sceneOf({{"f", "[" + good + "]"}}), sceneOf({{"f", "[" + good + "]"}})},
         "scene1.json: group \"g\": a second group of this name"},
        {"a group without a name", {sceneOf({{"f", "[" + groupOf("", "") + "]"}})}, "the group has no name"},
        {"a group without a length",
         {sceneOf({{"f", R"([{"name":"g"}])"}})},
         "group \"g\": the group has no LevelGroupLength"},
        {"a group of length 0",
         {sceneOf({{"f", "[" + groupOf("g", "", "", 0) + "]"}})},
         "the length must be positive"},
        {"a negative length",
         {sceneOf({{"f", "[" + groupOf("g", "", "", -5) + "]"}})},
         "the length must be positive"},
        {"an empty ResName", {withPart("")}, "part scene/f/g/diamond: the part has no ResName"},
        {"a ResName with a folder", {withPart("a/b")}, "ResName \"a/b\" is not a bare template name"},
        {"a ResName leaving the folder", {withPart("../x")}, "ResName \"../x\" is not a bare template name"},
        {"a ResName without a template", {withPart("nothing")}, "ResName \"nothing\" names no template"},
        {"a moving hazard without its trigger",
         {sceneOf(
             {{"f",
               "[" +
                   groupOf("g", R"({"name":"s","components":[{"type":"PartMove","ResName":"move_snake"}]})") +
                   "]"}})},
         "part scene/f/g/s: the moving hazard has no child \"trigger\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, so a case that spoils the file cannot make the next one
        // fail too.
        folder.write("LevelGroup.json", "the old file\n");
        ExportOutcome outcome = write(c.scenes);
        EXPECT_FALSE(outcome.written);
        // An outcome without errors ends the whole test here, and the cases after it do not run.
        ASSERT_FALSE(outcome.errors.empty());
        std::string lines;
        for (const auto& e : outcome.errors)
            lines += e.line() + "\n";
        EXPECT_NE(lines.find(c.expected), std::string::npos) << lines;
        EXPECT_EQ(folder.read("LevelGroup.json"), "the old file\n");
    }
}

TEST_F(LevelGroupExportTest, APlacementThatIsNotFiniteIsRefused) {
    // Scales that overflow a float on the way up to the group.
    std::string scene =
        sceneOf({{"f", "[" +
                           groupOf("g", R"({"name":"h","scale":[3e38,3e38,3e38],"children":[)" +
                                            diamondAt(0, 0, R"(,"scale":[3e38,1,1])") + "]}") +
                           "]"}});
    // Each scale alone fits a float, whose largest value is about 3.4e38, so the scene loads. Only
    // the product on x, 3e38 times 3e38, becomes infinite, and that shows up when the placement is
    // worked out at export.
    folder.write("LevelGroup.json", "old");
    ExportOutcome outcome = write({scene});
    EXPECT_FALSE(outcome.written);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].line().find("not finite"), std::string::npos);
    EXPECT_EQ(folder.read("LevelGroup.json"), "old");
}

TEST_F(LevelGroupExportTest, AGoodExportReplacesTheFileAndNamesTheGroupsItDrops) {
    // Real JSON this time, as the group names in the old file are what the new set is compared
    // with. "kept" is in both and must give no warning.
    folder.write("LevelGroup.json",
                 R"({"lst":[{"GroupName":"kept","Length":5},{"GroupName":"gone","Length":5}]})");
    ExportOutcome outcome = write({sceneOf({{"f", "[" + groupOf("kept", diamondAt(0, 1)) + "]"}})});
    // Stops here on failure, since the checks below would otherwise read the old file and report
    // confusing differences.
    ASSERT_TRUE(outcome.written);
    EXPECT_TRUE(outcome.errors.empty());
    ASSERT_EQ(outcome.warnings.size(), 1u);
    EXPECT_NE(outcome.warnings[0].find("group \"gone\" of the previous file is not in the new one"),
              std::string::npos);
    auto back = LevelGroupConfigList::Parse(folder.read("LevelGroup.json"));
    ASSERT_TRUE(back);
    // One group, not two: the new set replaces the old list and is not merged into it.
    ASSERT_EQ(back->lst.size(), 1u);
    EXPECT_EQ(back->lst[0].PartDiamondLst.at(0).Pos, engine::Vec3(0, 0, 1));
    EXPECT_FALSE(folder.exists("LevelGroup.json.tmp"))
        << "written through a temporary renamed over the old file";
}

TEST_F(LevelGroupExportTest, AFailedWriteLeavesTheOldFile) {
    // The output's folder does not exist: the temporary cannot be made, nothing is replaced.
    out = folder.file("missing/LevelGroup.json");
    // The scene itself is good, an empty group with a length, so the write is the only step that
    // can fail.
    ExportOutcome outcome = write({sceneOf({{"f", "[" + groupOf("g", "") + "]"}})});
    EXPECT_FALSE(outcome.written);
    // A failed write is reported among the errors, just as a refused scene is, so a caller has one
    // place to look.
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].line().find("cannot be written"), std::string::npos);
}

} // namespace

// The data tables: loading through the mapping table, row lookups, data errors that leave the rest
// loading, the parameter fallbacks, and the tables and level groups shipped in assets/.

#include "game/assets/asset_path_util.h"
#include "game/assets/assets_helper.h"
#include "game/level/level_group_config.h"
#include "game/level/table_data.h"
#include "tests/game/level/level_assets.h"
#include "tests/support/log_capture.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace game;

namespace {

// Drives TableDataMgr from table files to row lookups: Init reads the mapping table and the tables
// it names, and GetValue, GetValues and GetContent then answer from what was loaded. The fixture
// writes a small valid set of files but leaves Init to the tests, so a test can replace a file
// first. Calling Init again picks up the changed files, which the fallback test relies on. The
// final test runs the same loading over the shipped assets and checks the levels against the level
// groups.
constexpr const char* kMapping = R"({"tables":["LevelTable","ParamTable","TeamTable","ExtraTable"]})";
// The rows are out of ID order on purpose, so that file order and lookup by ID can be told apart.
// GroupN in the file lands in Groups[N - 1]: Group1 is Groups[0] and Group20 is Groups[19]. There
// are two rows, which is also the level count expected when the parameter for it is unusable.
constexpr const char* kLevels = R"({"tables":[
    {"ID":2,"DecorateRes":"","SkyColor":"112233","FogColor":"445566","RoadRes":"road_1","EndRes":"end_1",
     "Group1":["a"],"Group2":["b","c"],"Group7":[]},
    {"ID":1,"RoadRes":"road_2","Group20":["z"]}]})";
// Values are numbers written as strings. Row 1 supplies the level count (20) and row 2 the
// interstitial gap (3); row 3 is left out so that a lookup can miss.
constexpr const char* kParams =
    R"({"tables":[{"ID":1,"Value":"20"},{"ID":2,"Value":"3"},{"ID":5,"Value":"2"}]})";
constexpr const char* kTeams = R"({"tables":[{"ID":1,"diamond":100,"value":1,"max":10}]})";

class TableTest : public ::testing::Test {
protected:
    TableTest() {
        // Runs after the members are built, so the scene already has its file and resource
        // services when the manager is fetched.
        mgr = &TableDataMgr::Instance(scene);
        assets.text("Cfg/MappingTable", kMapping);
        assets.text("Cfg/LevelTable", kLevels);
        assets.text("Cfg/ParamTable", kParams);
        assets.text("Cfg/TeamTable", kTeams);
        // Not JSON on purpose: a listed table that no row type reads is kept as raw text and logs
        // no error.
        assets.text("Cfg/ExtraTable", "not parsed by anyone");
    }
    // Must stay above assets, whose constructor registers services in this scene.
    engine::Scene scene;
    test::LevelAssets assets{scene};
    TableDataMgr* mgr = nullptr;
};

} // namespace

TEST_F(TableTest, LoadsEveryListedTableAndFindsRowsById) {
    test::LogCapture log;
    mgr->Init();
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(log.hasTrace("解析end  "));
    const LevelTable* two = mgr->GetValue<LevelTable>(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->SkyColor, "112233");
    EXPECT_EQ(two->Groups[0], std::vector<std::string>{"a"});
    EXPECT_EQ(two->Groups[1], (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(two->Groups[6].empty()) << "Group7 empty";
    EXPECT_TRUE(two->Groups[7].empty()) << "Group8 absent";
    EXPECT_EQ(mgr->GetValue<LevelTable>(1)->Groups[19], std::vector<std::string>{"z"});
    // Compares addresses, not contents: both calls must return the very same row object.
    EXPECT_EQ(mgr->GetValue<LevelTable>(2), mgr->GetValue<LevelTable>(2)) << "the same row every time";
    EXPECT_EQ(mgr->GetValue<TeamTable>(1)->max, 10);

    const auto& levels = mgr->GetValues<LevelTable>();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].ID, 2) << "file order, not ID order";

    EXPECT_EQ(mgr->GetValue<ParamTable>(3), nullptr);
    EXPECT_TRUE(log.errors().empty()) << "a missing row is no error here";
    ASSERT_NE(mgr->GetContent("ExtraTable"), nullptr);
    EXPECT_EQ(*mgr->GetContent("ExtraTable"), "not parsed by anyone");
    // The parameter decides here, not the number of level rows, which is only two.
    EXPECT_EQ(mgr->LevelLayoutCount(), 20);
    EXPECT_EQ(mgr->InterstitialGap(), 3);
}

TEST_F(TableTest, DataErrorsAreReportedAndTheRestLoads) {
    struct Case {
        const char* name;
        std::string path, text;
        bool remove;
        const char* error;
    };
    // Each case changes one file of a valid set. Both replacement mapping tables keep LevelTable
    // and ParamTable, because the checks on level 2 and on the gap below must hold in every case.
    const Case cases[] = {
        {"listed table missing", "Cfg/TeamTable", "", true,
         "TeamTable is listed but Cfg/TeamTable is missing"},
        {"table not listed", "Cfg/MappingTable", R"({"tables":["LevelTable","ParamTable"]})", false,
         "tableData is null. name: TeamTable"},
        {"table empty", "Cfg/TeamTable", "", false, "tableData is null. name: TeamTable"},
        {"table not JSON", "Cfg/TeamTable", "{tables:", false, "Cfg/TeamTable: JSON does not parse"},
        {"name listed twice", "Cfg/MappingTable",
         R"({"tables":["LevelTable","ParamTable","TeamTable","TeamTable"]})", false,
         "TeamTable is listed twice"},
        {"row without ID", "Cfg/TeamTable", R"({"tables":[{"diamond":1},{"ID":1,"max":10}]})", false,
         "tables[0]: the row has no integer ID"},
        {"duplicate ID", "Cfg/TeamTable", R"({"tables":[{"ID":1,"max":10},{"ID":1,"max":99}]})", false,
         "ID 1 appears again"},
        {"field of the wrong kind", "Cfg/TeamTable", R"({"tables":[{"ID":1,"max":10,"value":"one"}]})", false,
         "tables[0].value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, folder and manager, so nothing loaded or broken by one
        // case reaches the next.
        engine::Scene local;
        test::LevelAssets files{local};
        // The fixture's folder is the source of the good files. ExtraTable is not copied, so cases
        // that keep its mapping entry can log a further line; the check looks for one particular
        // line, not for a count.
        for (const char* path : {"Cfg/MappingTable", "Cfg/LevelTable", "Cfg/ParamTable", "Cfg/TeamTable"})
            files.text(path, assets.folder.read(std::string(path) + ".json"));
        // A missing file and an empty one are separate cases with different messages, so writing
        // an empty text cannot replace the removal.
        if (c.remove)
            files.remove(c.path);
        else
            files.text(c.path, c.text);
        auto* mgr = &TableDataMgr::Instance(local);
        test::LogCapture log;
        mgr->Init();
        EXPECT_TRUE(log.hasError(c.error)) << (log.errors().empty() ? "no error" : log.errors()[0]);
        EXPECT_NE(mgr->GetValue<LevelTable>(2), nullptr);
        EXPECT_EQ(mgr->InterstitialGap(), 3);
        // The row may be gone when its table could not be loaded. Where it is found it must hold
        // 10, which in the duplicate case means the first row and not the one with 99.
        if (const TeamTable* team = mgr->GetValue<TeamTable>(1)) {
            EXPECT_EQ(team->max, 10);
        }
    }
}

TEST_F(TableTest, ParameterFallbacksForTheLevelCountAndTheInterstitialGap) {
    struct Case {
        const char* params;
        const char* levels;
        int layouts, gap;
        int errors;
    };
    // A refused or missing parameter costs two error lines, so one gives 2 and both give 4. The
    // level count falls back to the number of level rows, but at least 1 when the table is empty;
    // the gap falls back to 2. Spaces around a number are accepted (" 7 " is 7), and a gap of 0 is
    // a valid value.
    const Case cases[] = {
        {R"({"tables":[{"ID":1,"Value":" 7 "},{"ID":2,"Value":"0"}]})", kLevels, 7, 0, 0},
        {R"({"tables":[{"ID":2,"Value":"1"}]})", kLevels, 2, 1, 2},
        {R"({"tables":[{"ID":1,"Value":"many"},{"ID":2,"Value":"2.5"}]})", kLevels, 2, 2, 4},
        {R"({"tables":[{"ID":1,"Value":"-3"},{"ID":2,"Value":""}]})", kLevels, 2, 2, 4},
        {R"({"tables":[{"ID":1,"Value":4}]})", R"({"tables":[]})", 1, 2, 4},
        // Beyond any sane use: refused, and the fallback stands.
        {R"({"tables":[{"ID":1,"Value":"10001"},{"ID":2,"Value":"1001"}]})", kLevels, 2, 2, 4},
        {R"({"tables":[{"ID":1,"Value":"10000"},{"ID":2,"Value":"1000"}]})", kLevels, 10000, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        assets.text("Cfg/ParamTable", c.params);
        assets.text("Cfg/LevelTable", c.levels);
        mgr->Init();
        // Created after Init so that only the lines logged by the two reads below are counted, not
        // those from loading.
        test::LogCapture log;
        EXPECT_EQ(mgr->LevelLayoutCount(), c.layouts);
        EXPECT_EQ(mgr->InterstitialGap(), c.gap);
        EXPECT_EQ(static_cast<int>(log.errors().size()), c.errors);
    }
}

TEST_F(TableTest, AParameterOutsideItsRangeIsRefusedWithALine) {
    assets.text("Cfg/ParamTable", R"({"tables":[{"ID":5,"Value":"1000000000"},{"ID":6,"Value":"-1"}]})");
    mgr->Init();
    struct Case {
        int id, low, high;
        std::optional<int> value;
    };
    // Both bounds are inclusive: 1000000000 is refused with a high of 100 but accepted when the
    // high equals it, and -1 passes only when the low is -1.
    for (const Case& c :
         {Case{5, 0, 100, {}}, Case{5, 0, 1000000000, 1000000000}, Case{6, 0, 10, {}}, Case{6, -1, 10, -1}}) {
        test::LogCapture log;
        EXPECT_EQ(mgr->ParamInt(c.id, c.low, c.high, "the use"), c.value);
        // Checks both directions: the line must appear when the value is refused and must not
        // appear when it is returned.
        EXPECT_EQ(log.hasError("ParamTable: row " + std::to_string(c.id) + " (the use) value"), !c.value);
    }
}

TEST(ParamTableTest, ValueIsReadAsADecimalInteger) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The whole text must be a decimal number that fits an int. "08" is 8 and not a bad octal,
    // "3a" is refused and not cut to 3, and 99999999999 gives no value instead of wrapping.
    for (const Case& c : {Case{"3", 3}, Case{"+12", 12}, Case{"-4", -4}, Case{"08", 8}, Case{"0x10", {}},
                          Case{"3a", {}}, Case{"", {}}, Case{"99999999999", {}}}) {
        ParamTable row;
        row.Value = c.text;
        EXPECT_EQ(row.IntValue(), c.value) << c.text;
    }
}

// The shipped assets, read from the repository's assets folder.
namespace {

std::string shippedAssets() {
    // Without the variable the path is relative to the working directory, so the test must then be
    // started from the repository root.
    const char* root = std::getenv("FROG_SOURCE_DIR");
    return std::string(root ? root : ".") + "/assets";
}

} // namespace

TEST(ShippedTables, EveryLevelRowIsPlayableAndNamesGroupsThatExist) {
    test::LogCapture log;
    engine::PosixFileSystem fs;
    engine::Resources resources(fs, shippedAssets());
    resources.setGeneratedFolder(FROG_GENERATED_ASSETS_DIR);
    engine::Scene scene;
    scene.setService<engine::Resources>(&resources);
    auto& mgr = TableDataMgr::Instance(scene);
    mgr.Init();
    auto groupText = AssetsHelper::LoadText(scene, AssetPathUtil::GetLevelConfigPath("LevelGroup"));
    ASSERT_TRUE(groupText);
    auto groups = LevelGroupConfigList::Parse(*groupText);
    ASSERT_TRUE(groups);
    // The message is evaluated only when the check fails, so errors()[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];

    ASSERT_EQ(mgr.LevelLayoutCount(), 20);
    EXPECT_EQ(mgr.GetValues<LevelTable>().size(), 20u);
    // A row whose text is not an integer fails as well, because an empty optional never compares
    // greater than 0.
    for (int id : {2, 5, 6, 7, 8})
        EXPECT_TRUE(mgr.GetValue<ParamTable>(id) && mgr.GetValue<ParamTable>(id)->IntValue() > 0) << id;
    for (int level = 1; level <= 20; ++level) {
        const LevelTable* row = mgr.GetValue<LevelTable>(level);
        ASSERT_NE(row, nullptr) << level;
        EXPECT_FALSE(row->RoadRes.empty());
        EXPECT_FALSE(row->EndRes.empty());
        EXPECT_EQ(row->SkyColor.size(), 6u);
        EXPECT_EQ(row->FogColor.size(), 6u);
        // Bounds on the course length, taking one group from each non-empty slot: the sum of the
        // shortest choices and the sum of the longest. Slots with lengths {30, 40} and {50} would
        // give 80 and 90.
        float shortest = 0, longest = 0;
        for (const auto& slot : row->Groups) {
            if (slot.empty()) continue;
            // The start values lie outside the expected lengths, so the first group in the slot
            // replaces both.
            float lo = 1e9f, hi = 0;
            for (const std::string& name : slot) {
                const LevelGroupConfig* g = groups->GetConfig(name);
                ASSERT_NE(g, nullptr) << "level " << level << " names a missing group " << name;
                lo = std::min(lo, g->Length);
                hi = std::max(hi, g->Length);
            }
            shortest += lo;
            longest += hi;
        }
        // The finish stands at z = 150: the course should reach it and not run past it.
        EXPECT_GE(shortest, 140.0f) << level;
        EXPECT_LE(longest, 150.0f) << level;
    }
}

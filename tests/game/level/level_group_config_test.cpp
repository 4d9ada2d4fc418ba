// Reading the level-group file: defaults for absent members, error lines and defaults for members of the
// wrong kind, group lookup, and a written file reading back the same.

#include "game/level/level_group_config.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Feeds JSON texts to LevelGroupConfigList::Parse and checks the list that comes back, with no
// scene or files involved. The result is optional: text that is not JSON gives nothing, while JSON
// with members of the wrong kind still gives a list, so tests assert the optional before they look
// inside. Tests that check error lines create their LogCapture before parsing, because the lines
// are logged while Parse runs. The last test goes the other way: it builds a list in code, writes
// it with ToJson and parses the result.
std::optional<LevelGroupConfigList> parse(const char* text) {
    return LevelGroupConfigList::Parse(text);
}

} // namespace

TEST(LevelGroupConfigTest, EmptyListAndGroupWithoutMembers) {
    auto empty = parse(R"({"lst":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->lst.empty());
    EXPECT_EQ(empty->GetConfig("a"), nullptr);

    // An empty object still counts as a group: it is kept in the list with an empty name and
    // length 0 instead of being dropped.
    auto bare = parse(R"({"lst":[{}]})");
    ASSERT_TRUE(bare);
    ASSERT_EQ(bare->lst.size(), 1u);
    const LevelGroupConfig& g = bare->lst[0];
    EXPECT_EQ(g.GroupName, "");
    EXPECT_EQ(g.Length, 0.0f);
    EXPECT_TRUE(g.PartDiamondLst.empty() && g.PartLotteryLst.empty() && g.PartRoadLst.empty());
}

TEST(LevelGroupConfigTest, RecordsReadBaseThenOwnFieldsWithDefaultsForWhatIsAbsent) {
    // Must exist before the parse. The check for no errors then covers both the absent members and
    // the member called "Unknown", which is skipped without a line.
    test::LogCapture log;
    auto list = parse(R"({"lst":[{"GroupName":"g","Length":30,
        "PartAdditionPropLst":[{"Pos":{"x":1,"y":2,"z":3},"ResName":"gate","layerEnum":1},
                               {"ResName":"gate","AddType":3,"Value":4}],
        "PartGeneralGoodsLst":[{"ResName":"goods","GeneralGoods":1}],
        "PartWearLst":[{"ResName":"hat","PartType":2,"Rotation":{"x":0,"y":0.7071068,"z":0,"w":0.7071068},
                        "Scale":{"x":2,"y":2,"z":2}}],
        "PartMoveLst":[{"ResName":"snake","TriggerPos":{"x":0,"y":0,"z":88}}],
        "PartFixedObstacleLst":[{"ResName":"wall","ChangeProperty":-2}],
        "Unknown":[1]}]})");
    ASSERT_TRUE(list);
    EXPECT_TRUE(log.errors().empty());
    const LevelGroupConfig* g = list->GetConfig("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Length, 30.0f);

    const PartAdditionPropConfig& gate = g->PartAdditionPropLst[0];
    EXPECT_EQ(gate.Pos, engine::Vec3(1, 2, 3));
    EXPECT_EQ(gate.layerEnum, 1);
    // Compared as a plain number because the first gate has no AddType and must stay at 0; the
    // second gate's 3 must read as Cheng.
    EXPECT_EQ(static_cast<int>(gate.AddType), 0) << "no AddType is no operation";
    EXPECT_EQ(gate.Value, 1);
    // The constructor takes w first, so this is w = 1 with x, y and z at 0, although the file
    // writes w last.
    EXPECT_EQ(gate.Rotation, engine::Quat(1, 0, 0, 0)) << "absent rotation is the identity";
    EXPECT_EQ(gate.Scale, engine::Vec3(1, 1, 1)) << "absent scale is 1";
    EXPECT_EQ(g->PartAdditionPropLst[1].AddType, TeamCountChangeEnum::Cheng);
    EXPECT_EQ(g->PartAdditionPropLst[1].Value, 4);

    EXPECT_EQ(g->PartGeneralGoodsLst[0].GeneralGoods, GeneralGoodsEnum::Money);
    EXPECT_EQ(g->PartGeneralGoodsLst[0].Value, 1);
    const PartWearConfig& hat = g->PartWearLst[0];
    EXPECT_EQ(hat.PartType, PartEnum::Pants);
    EXPECT_FLOAT_EQ(hat.Rotation.y, 0.7071068f);
    EXPECT_FLOAT_EQ(hat.Rotation.w, 0.7071068f);
    EXPECT_EQ(hat.Scale, engine::Vec3(2, 2, 2));
    EXPECT_EQ(g->PartMoveLst[0].TriggerPos, engine::Vec3(0, 0, 88));
    EXPECT_EQ(g->PartFixedObstacleLst[0].ChangeProperty, -2);
}

TEST(LevelGroupConfigTest, WrongKindsAreErrorLinesAndDefaultsNeverACrash) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // The error texts are fragments searched for in the logged lines. Indexes count from zero and
    // include bad entries: in the second case the 5 is reported as lst[0], and group "g" behind it
    // is still found by name.
    const Case cases[] = {
        {"lst not an array", R"({"lst":{"GroupName":"g"}})", "LevelGroup.lst: expected an array"},
        {"group not an object", R"({"lst":[5,{"GroupName":"g"}]})", "lst[0]: expected an object"},
        {"name a number", R"({"lst":[{"GroupName":3},{"GroupName":"g"}]})", "lst[0].GroupName"},
        {"length a string", R"({"lst":[{"GroupName":"g","Length":"long"}]})", "Length"},
        {"list an object", R"({"lst":[{"GroupName":"g","PartDiamondLst":{}}]})", "PartDiamondLst"},
        {"record a string", R"({"lst":[{"GroupName":"g","PartDiamondLst":["d"]}]})", "PartDiamondLst[0]"},
        {"pos a string", R"({"lst":[{"GroupName":"g","PartDiamondLst":[{"Pos":"here"}]}]})", "Pos"},
        {"zero rotation",
         R"({"lst":[{"GroupName":"g","PartDiamondLst":[{"Rotation":{"x":0,"y":0,"z":0,"w":0}}]}]})",
         "Rotation"},
        {"pos member a string", R"({"lst":[{"GroupName":"g","PartDiamondLst":[{"Pos":{"x":"1"}}]}]})", "Pos"},
        {"value fractional", R"({"lst":[{"GroupName":"g","PartAdditionPropLst":[{"Value":1.5}]}]})", "Value"},
        {"layer null", R"({"lst":[{"GroupName":"g","PartStepLst":[{"layerEnum":null}]}]})", "layerEnum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        test::LogCapture log;
        auto list = parse(c.text);
        ASSERT_TRUE(list);
        EXPECT_TRUE(log.hasError(c.error)) << (log.errors().empty() ? "" : log.errors()[0]);
        // That case has no readable list and so no group to look up. Wrapping the name in
        // std::string makes this a comparison of text and not of pointers.
        if (std::string(c.name) != "lst not an array") {
            const LevelGroupConfig* g = list->GetConfig("g");
            ASSERT_NE(g, nullptr);
            // Only the fractional case has a record here; in the others the loop does nothing. The
            // default of 1 stands, and the error line checked above is what shows that 1.5 was
            // refused.
            for (const auto& gate : g->PartAdditionPropLst)
                EXPECT_EQ(gate.Value, 1);
        }
    }
}

TEST(LevelGroupConfigTest, TextThatIsNotJsonGivesNone) {
    test::LogCapture log;
    EXPECT_FALSE(parse(R"({"lst":[{"GroupName":"g")"));
    EXPECT_FALSE(parse(""));
    // The brackets balance, 200 open and 200 closed, so the text is well-formed JSON and only the
    // nesting limit can turn it down.
    std::string deep(200, '[');
    EXPECT_FALSE(LevelGroupConfigList::Parse(deep + std::string(200, ']')));
    EXPECT_TRUE(log.hasError("LevelConfig/LevelGroup: JSON nested deeper than"));
    EXPECT_TRUE(log.hasError("no group can be read"));
}

TEST(LevelGroupConfigTest, LookupIsExactAndTheFirstOfEqualNamesWins) {
    auto list = parse(R"({"lst":[{"GroupName":"Road","Length":1},{"GroupName":"Road","Length":2}]})");
    ASSERT_TRUE(list);
    // Both groups are named "Road"; the length of 1 shows that the first was returned. The
    // lower-case name below finds nothing.
    EXPECT_EQ(list->GetConfig("Road")->Length, 1.0f);
    EXPECT_EQ(list->GetConfig("road"), nullptr);
}

TEST(LevelGroupConfigTest, WrittenFileReadsBackTheSameWithMembersInFieldOrder) {
    LevelGroupConfigList list;
    LevelGroupConfig g;
    g.GroupName = "mix";
    g.Length = 42.5f;
    PartNPCConfig npc;
    npc.ResName = "npc";
    // 1.5, like 42.5 and 0.5 in this test, has an exact binary value, so the fields can be
    // compared with plain equality after the trip through text.
    npc.Pos = {1.5f, 0, 3};
    npc.layerEnum = 3;
    g.PartNPCLst.push_back(npc);
    PartAdditionPropConfig gate;
    gate.ResName = "gate";
    gate.AddType = TeamCountChangeEnum::Chu;
    gate.Value = 2;
    // Already of unit length (4 x 0.25 = 1), so normalising on reading would leave it unchanged.
    gate.Rotation = engine::Quat(0.5f, 0.5f, 0.5f, 0.5f);
    g.PartAdditionPropLst.push_back(gate);
    list.lst.push_back(g);

    std::string text = list.ToJson();
    // The fragment pins the order of the first members and shows that an empty list is written as
    // [] and not left out.
    EXPECT_NE(text.find(R"("GroupName":"mix","Length":42.5,"PartRoadLst":[])"), std::string::npos);
    // The shared record fields come first, from Pos to layerEnum, then the gate's own AddType and
    // Value. Defaults such as the zero Pos are written too, and Chu appears as the number 4.
    EXPECT_NE(
        text.find(
            R"({"Pos":{"x":0.0,"y":0.0,"z":0.0},"ResName":"gate","Rotation":{"x":0.5,"y":0.5,)"
            R"("z":0.5,"w":0.5},"Scale":{"x":1.0,"y":1.0,"z":1.0},"layerEnum":0,"AddType":4,"Value":2})"),
        std::string::npos)
        << text;
    auto back = LevelGroupConfigList::Parse(text);
    ASSERT_TRUE(back);
    const LevelGroupConfig* r = back->GetConfig("mix");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Length, 42.5f);
    ASSERT_EQ(r->PartNPCLst.size(), 1u);
    EXPECT_EQ(r->PartNPCLst[0].Pos, npc.Pos);
    EXPECT_EQ(r->PartNPCLst[0].layerEnum, 3);
    EXPECT_EQ(r->PartAdditionPropLst[0].AddType, TeamCountChangeEnum::Chu);
    EXPECT_EQ(r->PartAdditionPropLst[0].Rotation, gate.Rotation);
}

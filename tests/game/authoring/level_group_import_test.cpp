// Import of a level-group file as an authoring scene: exporting the scene gives the file back, byte for
// byte, for the game's own file and for records of every kind with their own fields; what a scene cannot
// hold is refused with a line per record.

#include "game/authoring/level_group_import.h"
#include "tests/game/authoring/authoring_fixture.h"

#include <fstream>
#include <sstream>

using namespace game;

namespace {

// Turns level-group records into a scene text and back, and compares the two ends. The round trip
// parses the file, imports it, lets the importer's own check compare the result, then exports the
// scene and writes it as text again. Some tests expect the same text back, while others give
// records that the import refuses or that return slightly changed. The last test needs no scene
// and checks only how a float is turned into a short decimal.
class ImportTest : public test::AuthoringTest {
protected:
    // The text of the export of the import of `file`.
    std::string roundTrip(const std::string& file) {
        auto list = LevelGroupConfigList::Parse(file);
        EXPECT_TRUE(list);
        // The EXPECT above does not stop the function, and gtest's ASSERT cannot be used where a
        // value is returned. This return keeps the null list from being read; the empty text then
        // fails the caller's comparison as well.
        if (!list) return {};
        AuthoringFindings errors;
        std::optional<std::string> scene = ImportLevelGroup(*list, play.scene(), "LevelGroup.json", errors);
        EXPECT_TRUE(scene) << (errors.empty() ? "" : errors[0].line());
        if (!scene) return {};
        // Asks the importer's own check about the same scene, so it must agree with the text
        // comparison made by the caller.
        EXPECT_TRUE(CheckImportRoundTrip(*list, *scene, "scene.json", play.scene()).empty());
        return LevelGroupText(exported(*scene));
    }
};

TEST_F(ImportTest, TheGamesLevelGroupFileComesBackByteForByte) {
    // Opened as binary so that no line ending is translated on the way in, which would spoil a
    // comparison of bytes.
    std::ifstream in(std::string(FROG_GENERATED_ASSETS_DIR) + "/LevelConfig/LevelGroup.json",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty, and this stops the test with a clear
    // message.
    ASSERT_GT(text.str().size(), 1000u) << "the build exports the game's level-group file";
    EXPECT_EQ(roundTrip(text.str()), text.str());
}

TEST_F(ImportTest, RecordsOfEveryKindWithTheirOwnFieldsComeBack) {
    // The fields that all kinds share, with a quarter turn about y and an uneven scale, so a turn
    // or scale lost on the way would show. `extra` goes in just before the closing brace and has
    // to begin with a comma.
    auto base = [](const char* res, const char* pos, const char* extra = "") {
        return std::string(R"({"Pos":)") + pos + R"(,"ResName":")" + res +
               R"(","Rotation":{"x":0,"y":0.7071067690849304,"z":0,"w":0.7071067690849304},"Scale":{"x":1,"y":2,"z":1},"layerEnum":3)" +
               extra + "}";
    };
    const char* p = R"({"x":-1.4,"y":0.25,"z":3.3})";
    // The snake's numbers are chosen to survive exactly: its trigger stands at 0.25 - 1.5 = -1.25
    // in x and -20.5 - 7.75 = -28.25 in z from the snake, and floats hold all of these without
    // rounding.
    std::string file =
        R"({"lst":[{"GroupName":"every_kind","Length":42.5,)"
        R"("PartRoadLst":[)" +
        base("road_1", p) + "]," + R"("PartFixedObstacleLst":[)" +
        base("obs_2", p, R"(,"ChangeProperty":-5)") + "]," + R"("PartGeneralGoodsLst":[)" +
        base("general_goods", p, R"(,"GeneralGoods":2,"Value":9)") + "]," + R"("PartNPCLst":[)" +
        base("npc_2", p) + "]," + R"("PartWearLst":[)" + base("wear_hat_1", p, R"(,"PartType":3)") + "]," +
        R"("PartDiamondLst":[)" + base("diamond", p) + "," + base("diamond", R"({"x":0,"y":0,"z":-7})") +
        "]," +
        R"("PartMoveLst":[{"Pos":{"x":1.5,"y":0,"z":7.75},"ResName":"move_snake","Rotation":{"x":0,"y":0,"z":0,"w":1},)"
        R"("Scale":{"x":1,"y":1,"z":1},"layerEnum":1,"TriggerPos":{"x":0.25,"y":0,"z":-20.5}}],)" +
        R"("PartStepLst":[)" + base("step", p) + "]," + R"("PartEndLst":[)" + base("end_1", p) + "]," +
        R"("PartAdditionPropLst":[)" + base("addition_prop", p, R"(,"AddType":3,"Value":3)") + "]," +
        R"("PartLotteryLst":[)" + base("lottery", p) + "]}]}";
    auto parsed = LevelGroupConfigList::Parse(file);
    ASSERT_TRUE(parsed);
    // The text above is laid out by hand, so the result is compared with the parsed list as the
    // writer puts it, not with the raw text.
    std::string expected = LevelGroupText(*parsed);
    EXPECT_EQ(roundTrip(file), expected);
}

TEST_F(ImportTest, WhatASceneCannotHoldIsRefusedRecordByRecord) {
    const char* file = R"({"lst":[{"GroupName":"g","Length":5,
        "PartDiamondLst":[{"ResName":"missing"},{"ResName":"a/b"},{"ResName":"diamond"}],
        "PartNPCLst":[{"ResName":"diamond"}],
        "PartWearLst":[{"ResName":"wear_hat_1","PartType":9}]}]})";
    auto list = LevelGroupConfigList::Parse(file);
    ASSERT_TRUE(list);
    AuthoringFindings errors;
    // One bad record is enough to refuse the whole import. The third diamond is sound, so five
    // records give four errors.
    EXPECT_FALSE(ImportLevelGroup(*list, play.scene(), "LevelGroup.json", errors));
    // In the order of the table of kinds: garments, diamonds, kissing characters.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].line().find("PartType 9 is no member"), std::string::npos) << errors[0].line();
    EXPECT_NE(errors[1].line().find("ResName \"missing\" names no template"), std::string::npos)
        << errors[1].line();
    EXPECT_NE(errors[2].line().find("ResName \"a/b\" names no template"), std::string::npos)
        << errors[2].line();
    // Here the template exists but is of another kind: the record's list decides which component
    // the template must carry.
    EXPECT_NE(errors[3].line().find("the template \"diamond\" carries no PartNPC"), std::string::npos)
        << errors[3].line();
}

TEST_F(ImportTest, ATriggerThatFloatsCannotReachFromItsSnakeIsReported) {
    // 1.4 + x lands on a grid of 2^-23 near 0.3, which 0.3 is not on: the child cannot say it exactly.
    auto list = LevelGroupConfigList::Parse(
        R"({"lst":[{"GroupName":"g","Length":30,"PartMoveLst":[{"Pos":{"x":1.4,"y":0,"z":12},
        "ResName":"move_snake","Rotation":{"x":0,"y":0,"z":0,"w":1},"Scale":{"x":1,"y":1,"z":1},"layerEnum":1,
        "TriggerPos":{"x":0.3,"y":0,"z":-12}}]}]})");
    ASSERT_TRUE(list);
    AuthoringFindings errors;
    std::optional<std::string> scene = ImportLevelGroup(*list, play.scene(), "LevelGroup.json", errors);
    // The import itself succeeds; the lost exactness is found only by the round-trip check that
    // follows.
    ASSERT_TRUE(scene);
    std::vector<std::string> differences = CheckImportRoundTrip(*list, *scene, "scene.json", play.scene());
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_NE(differences[0].find("group 1 (\"g\") would differ"), std::string::npos) << differences[0];
    LevelGroupConfigList exportedBack = exported(*scene);
    // A reference into `exportedBack`, which is why the list is kept in a variable: taken from a
    // temporary, it would dangle.
    const engine::Vec3& back = exportedBack.lst.at(0).PartMoveLst.at(0).TriggerPos;
    EXPECT_NEAR(back.x, 0.3f, 1e-6f);
    // Exact in z, because 12 + (-24) = -12 has no rounding; only x drifts.
    EXPECT_EQ(back.z, -12.0f);
}

TEST(ShortestFloatTest, ReadsBackAsTheSameFloatInTheFewestDigits) {
    for (float v : {0.0f, 1.4f, -1.4f, 12.0f, 0.1f, 1e-7f, 3.4e38f, 0.70710677f}) {
        double shortest = ShortestFloat(v);
        // Narrowing back to float must give the very same value, from zero up to nearly the
        // largest float.
        EXPECT_EQ(static_cast<float>(shortest), v);
    }
    // Plain widening would fail here: 1.4f as a double is about 1.39999998, not 1.4.
    EXPECT_EQ(ShortestFloat(1.4f), 1.4);
    EXPECT_EQ(ShortestFloat(-0.3f), -0.3);
}

} // namespace

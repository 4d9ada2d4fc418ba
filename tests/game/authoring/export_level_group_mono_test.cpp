// The exporter on small authoring scenes: folder and group order, what inactive objects leave out, where
// a nested part lands, each kind's own fields, a stable text; and the authoring scenes that do not load.

#include "game/authoring/export_level_group_mono.h"
#include "tests/game/authoring/authoring_fixture.h"

#include <functional>

using namespace game;
using test::diamondAt;
using test::groupOf;
using test::sceneOf;

namespace {

// Checks what authoring scenes become when exported and what stops one from loading. The fixture's
// helpers build the scene text, AuthoringScenes loads it, and the merged export is a
// LevelGroupConfigList whose records the tests inspect; reducing that list to its group names lets
// one comparison cover both order and omission. The fixture's exported() returns only the records,
// so a test that needs the live objects or the findings keeps its own AuthoringScenes.
std::vector<std::string> names(const LevelGroupConfigList& list) {
    std::vector<std::string> out;
    for (const auto& g : list.lst)
        out.push_back(g.GroupName);
    return out;
}

// gtest builds a new fixture, and with it a new engine, for each TEST_F. The cases looped over
// inside one test share that engine's scene.
class ExportTest : public test::AuthoringTest {};

TEST_F(ExportTest, CasesOfTheExporter) {
    struct Case {
        const char* what;
        std::string scene;
        std::function<void(const LevelGroupConfigList&)> check;
    };
    const std::vector<Case> cases = {
        {"two folders export their groups in order a, b, c, d",
         sceneOf({{"f1", "[" + groupOf("a", "") + "," + groupOf("b", "") + "]"},
                  {"empty", "[]"},
                  {"f2", "[" + groupOf("c", "") + "," + groupOf("d", "") + "]"}}),
         [](const LevelGroupConfigList& l) {
             // Folder order comes first, then the order inside each folder. The empty folder
             // between the two adds no entry.
             EXPECT_EQ(names(l), (std::vector<std::string>{"a", "b", "c", "d"}));
         }},
        {"a deactivated part is left out",
         sceneOf({{"f",
                   "[" + groupOf("g", diamondAt(1, 2, R"(,"active":false)") + "," + diamondAt(0, 5)) + "]"}}),
         [](const LevelGroupConfigList& l) {
             ASSERT_EQ(l.lst.size(), 1u);
             ASSERT_EQ(l.lst[0].PartDiamondLst.size(), 1u);
             // diamondAt takes x and z, so the active diamond written as (0, 5) stands at (0, 0,
             // 5); the deactivated one at (1, 0, 2) must not appear.
             EXPECT_EQ(l.lst[0].PartDiamondLst[0].Pos, engine::Vec3(0, 0, 5));
         }},
        {"a deactivated group is left out whole",
         sceneOf({{"f", "[" + groupOf("off", diamondAt(0, 0), R"(,"active":false)") + "," +
                            groupOf("on", "") + "]"}}),
         [](const LevelGroupConfigList& l) { EXPECT_EQ(names(l), std::vector<std::string>{"on"}); }},
        {"a deactivated folder is left out whole, not exported as empty groups",
         R"({"name":"s","components":[{"type":"ExportLevelGroupMono"}],"children":[
             {"name":"parked","active":false,"children":[)" +
             groupOf("unfinished", diamondAt(0, 0)) + R"(]},{"name":"f","children":[)" + groupOf("done", "") +
             "]}]}",
         [](const LevelGroupConfigList& l) { EXPECT_EQ(names(l), std::vector<std::string>{"done"}); }},
        {"a gate with AddType Cheng and Value 3",
         sceneOf({{"f", "[" + groupOf("g", R"({"name":"gate","template":"LevelPrefab/addition_prop",
                      "components":[{"type":"PartAdditionProp","AddType":"Cheng","Value":3}]})") +
                            "]"}}),
         [](const LevelGroupConfigList& l) {
             ASSERT_EQ(l.lst.at(0).PartAdditionPropLst.size(), 1u);
             const auto& gate = l.lst[0].PartAdditionPropLst[0];
             EXPECT_EQ(gate.AddType, TeamCountChangeEnum::Cheng);
             EXPECT_EQ(gate.Value, 3);
             // The resource name is the template path without its "LevelPrefab/" folder; the
             // object's own name here is "gate".
             EXPECT_EQ(gate.ResName, "addition_prop");
             // The text holds the enum as a number. Value is 3 as well, so the search includes the
             // key to be sure which field it found.
             EXPECT_NE(LevelGroupText(l).find("\"AddType\": 3,\n"), std::string::npos);
         }},
        {"own fields: a garment's slot, a hazard's change, a layer",
         sceneOf({{"f", "[" + groupOf("g", R"({"template":"LevelPrefab/wear_hat_1",
                      "components":[{"type":"PartWear","PartType":"Shoe","layerEnum":"Plane"}]},
                      {"template":"LevelPrefab/obs_1","components":[{"type":"PartFixedObstacle","ChangeProperty":-3}]})") +
                            "]"}}),
         [](const LevelGroupConfigList& l) {
             const auto& g = l.lst.at(0);
             ASSERT_EQ(g.PartWearLst.size(), 1u);
             EXPECT_EQ(g.PartWearLst[0].PartType, PartEnum::Shoe);
             // The scene names the layer "Plane", while the record holds its number, 3.
             EXPECT_EQ(g.PartWearLst[0].layerEnum, 3);
             ASSERT_EQ(g.PartFixedObstacleLst.size(), 1u);
             EXPECT_EQ(g.PartFixedObstacleLst[0].ChangeProperty, -3);
             // This object has no name in the scene text, so the resource name can only come from
             // the template.
             EXPECT_EQ(g.PartFixedObstacleLst[0].ResName, "obs_1");
         }},
        {"a group without a length exports length 0 (and the export check refuses it)",
         sceneOf({{"f", R"([{"name":"bare"}])"}}),
         [](const LevelGroupConfigList& l) { EXPECT_EQ(l.lst.at(0).Length, 0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ASSERT that fails inside a check returns from that lambda only, so the remaining
        // cases still run.
        c.check(exported(c.scene));
    }
}

TEST_F(ExportTest, ANestedPartIsPlacedWhereItStandsRelativeToItsGroup) {
    // The holder is moved, turned a quarter about y and doubled: the diamond's record must carry all three.
    std::string scene = sceneOf({{"f", "[" +
                                           groupOf("g",
                                                   R"({"name":"holder","position":[1,0,2],
        "rotation":[0,90,0],"scale":[2,2,2],"children":[)" +
                                                       diamondAt(1, 0, R"(,"rotation":[0,0,30])") + "]}",
                                                   R"(,"position":[5,1,7],"rotation":[0,45,0])") +
                                           "]"}});
    // Loaded by hand rather than through exported(), because the record is compared with the live
    // objects it was made from.
    game::AuthoringScenes scenes(play.scene());
    game::AuthoringFindings errors;
    ASSERT_TRUE(scenes.loadText(scene, "scene.json", errors));
    const engine::Object* group = scenes.scenes()[0].root->find("f/g");
    const engine::Object* part = group->find("holder/diamond");
    ASSERT_TRUE(group && part);
    LevelGroupConfigList list = MergeScenes(scenes.exportAll());
    const PartDiamondConfig& r = list.lst.at(0).PartDiamondLst.at(0);
    // The expected place is worked out from the world transforms, independently of the exporter:
    // the part's world position taken back into the group's space.
    engine::Vec3 standing = group->transform().inverseTransformPoint(part->transform().position());
    EXPECT_NEAR(glm::length(r.Pos - standing), 0, 1e-5f) << r.Pos.x << " " << r.Pos.z;
    // By hand: the diamond's (1, 0, 0) doubled is (2, 0, 0), the quarter turn about y makes it (0,
    // 0, -2), and the holder's (1, 0, 2) brings it to (1, 0, 0). The group's own position and turn
    // drop out.
    EXPECT_NEAR(glm::length(r.Pos - engine::Vec3(1, 0, 0)), 0, 1e-5f);
    engine::Quat relative = glm::inverse(group->transform().rotation()) * part->transform().rotation();
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(r.Rotation, relative)), 1, 1e-5f);
    // The holder's scale of 2 times the diamond's own 1.
    EXPECT_EQ(r.Scale, engine::Vec3(2, 2, 2));
}

TEST_F(ExportTest, ASnakesTriggerIsKeptRelativeToItsGroup) {
    std::string scene =
        sceneOf({{"f", "[" +
                           groupOf("g", R"({"template":"LevelPrefab/move_snake","position":[-1.4,0,12],
        "children":[{"name":"trigger","position":[1.4,0,-24]}]})",
                                   R"(,"position":[0,0,300])") +
                           "]"}});
    LevelGroupConfigList list = exported(scene);
    const PartMoveConfig& snake = list.lst.at(0).PartMoveLst.at(0);
    // The trigger is a child of the snake, so the offsets add: (-1.4, 0, 12) + (1.4, 0, -24) = (0,
    // 0, -12). The group's z of 300 must not show up, or the trigger would move with the group's
    // place in the authoring scene.
    EXPECT_EQ(snake.TriggerPos, engine::Vec3(0, 0, -12));
    EXPECT_EQ(snake.Pos, engine::Vec3(-1.4f, 0, 12));
}

TEST_F(ExportTest, TwoExportsOfOneSceneAreByteIdentical) {
    std::string scene =
        sceneOf({{"f", "[" +
                           groupOf("g", diamondAt(1.4f, 3) + "," +
                                            R"({"template":"LevelPrefab/npc_1","position":[-1.4,0,2.5]})") +
                           "]"}});
    std::string first = LevelGroupText(exported(scene));
    // The second call parses the text again into new objects, so output that depended on object
    // identity or on an earlier load would differ here.
    EXPECT_EQ(LevelGroupText(exported(scene)), first);
    // Pins the layout as well as the content: "Pos" opens the record, and its keys are indented
    // one space deeper than the record's brace.
    EXPECT_NE(first.find("\"PartNPCLst\": [\n    {\n     \"Pos\""), std::string::npos) << first;
}

TEST_F(ExportTest, ASceneThatCannotBeReadIsAnErrorLineWithFileAndObjectPath) {
    struct Case {
        const char* what;
        std::string scene;
        const char* expected;
    };
    // Where an object path is expected, it runs from the root's name through the folder, as in
    // scene/f/g. The misspelt "Lenght" and "postion" are the input under test: if such keys were
    // skipped instead of refused, a typing error would silently lose a length or a position.
    const std::vector<Case> cases = {
        {"not JSON", "{\"name\":", "scene.json: not a JSON text"},
        {"an unknown component", sceneOf({{"f", R"([{"name":"g","components":[{"type":"Nope"}]}])"}}),
         "object scene/f/g: unknown component \"Nope\""},
        {"an unknown template",
         sceneOf({{"f", "[" + groupOf("g", R"({"name":"x","template":"LevelPrefab/nothing"})") + "]"}}),
         "object scene/f/g/x: no template \"LevelPrefab/nothing\""},
        {"a field of the wrong type",
         sceneOf({{"f", R"([{"name":"g","components":[{"type":"LevelGroupLength","Length":"long"}]}])"}}),
         "object scene/f/g: component LevelGroupLength: field \"Length\": expected a number"},
        {"an unknown field",
         sceneOf({{"f", R"([{"name":"g","components":[{"type":"LevelGroupLength","Lenght":3}]}])"}}),
         "unknown field \"Lenght\""},
        {"an unknown key", sceneOf({{"f", R"([{"name":"g","postion":[0,0,0]}])"}}),
         "object scene/f/g: unknown key \"postion\""},
        {"a position that is no vector", sceneOf({{"f", R"([{"name":"g","position":"here"}])"}}),
         "object scene/f/g: position:"},
        {"a root without the exporter", R"({"name":"scene","children":[]})",
         "the root carries no ExportLevelGroupMono"},
        {"a template path that leaves the assets",
         sceneOf({{"f", R"([{"name":"x","template":"../secret"}])"}}),
         "object scene/f/x: template \"../secret\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        game::AuthoringScenes scenes(play.scene());
        game::AuthoringFindings errors;
        // Counted anew for each case, so a root left behind is reported against the case that left
        // it.
        std::size_t objects = play.scene().roots().size();
        EXPECT_FALSE(scenes.loadText(c.scene, "scene.json", errors));
        ASSERT_FALSE(errors.empty());
        // Only the first finding is compared, and only in part, so the wording around the expected
        // text may change.
        EXPECT_NE(errors[0].line().find(c.expected), std::string::npos) << errors[0].line();
        // The file name is simply the one passed to loadText; the scene itself comes from the
        // string.
        EXPECT_EQ(errors[0].file, "scene.json");
        EXPECT_TRUE(scenes.scenes().empty());
        EXPECT_EQ(play.scene().roots().size(), objects) << "a refused scene leaves nothing behind";
    }
}

} // namespace

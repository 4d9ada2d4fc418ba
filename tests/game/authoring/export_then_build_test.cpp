// An authoring scene exported and built by the game: every part stands in the game, relative to its
// group, where it stood relative to its group in the scene, whether it is a direct child, nested under a
// turned and moved object, or in a turned group; a snake's trigger keeps its place before the snake in
// whichever slot the group lands.

#include "game/builder/game_level_mgr.h"
#include "game/parts/part_hazards.h"
#include "game/parts/part_pickups.h"
#include "tests/game/authoring/authoring_fixture.h"

using namespace game;
using test::diamondAt;
using test::groupOf;
using test::sceneOf;

namespace {

class ExportThenBuildTest : public test::AuthoringTest {};

TEST_F(ExportThenBuildTest, PartsStandInTheGameWhereTheyStoodInTheirGroup) {
    // The group is turned a quarter and stands far from the origin in the scene; neither reaches the game.
    std::string parts = diamondAt(1.2f, 2) + R"(,{"name":"holder","position":[0,0,-4],"rotation":[0,30,0],
        "scale":[1,1,1.5],"children":[)" +
                        diamondAt(1, 0) + R"(]},
        {"name":"snake","template":"LevelPrefab/move_snake","position":[-1.4,0,8],
         "children":[{"name":"trigger","position":[1.4,0,-20]}]})";
    std::string scene =
        sceneOf({{"f", "[" + groupOf("moves", parts, R"(,"position":[40,3,500],"rotation":[0,90,0])", 30) +
                           "," + groupOf("pad", "") + "]"}});
    AuthoringScenes scenes(play.scene());
    AuthoringFindings errors;
    ASSERT_TRUE(scenes.loadText(scene, "scene.json", errors));
    const engine::Object* group = scenes.scenes()[0].root->find("f/moves");
    auto inGroup = [&](const char* path) {
        return group->transform().inverseTransformPoint(group->find(path)->transform().position());
    };
    const std::vector<engine::Vec3> diamonds = {inGroup("diamond"), inGroup("holder/diamond")};
    const engine::Vec3 snake = inGroup("snake"), trigger = inGroup("snake/trigger");

    play.overlayText("LevelConfig/LevelGroup", LevelGroupText(MergeScenes(scenes.exportAll())));
    play.overlayText("Cfg/LevelTable", R"({"tables":[{"ID":1,"SkyColor":"4C9BF5","FogColor":"CFE8FA",
        "RoadRes":"road_1","EndRes":"end_1","Group1":["moves"],"Group2":["pad"],"Group3":["moves"]}]})");
    play.overlayText("Cfg/ParamTable",
                     R"({"tables":[{"ID":1,"Value":"1"},{"ID":2,"Value":"2"},{"ID":5,"Value":"3"}]})");
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    GameLevelMgr* builder = nullptr;
    ASSERT_TRUE(play.runUntil(
        [&] { return (builder = GameLevelMgr::Existing(play.scene())) && builder->LevelRoot(); }, 3.0));
    play.frames(2); // the parts start, and the snakes put their triggers in place

    std::vector<const engine::Object*> groups;
    for (const engine::Object* child : builder->LevelRoot()->children())
        if (child->name() == "moves") groups.push_back(child);
    ASSERT_EQ(groups.size(), 2u) << "slots 1 and 3";
    EXPECT_EQ(groups[0]->transform().position(), engine::Vec3(0, 0, 15));
    EXPECT_EQ(groups[1]->transform().position(), engine::Vec3(0, 0, 65));
    auto near = [](engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b) < 1e-4f; };
    for (const engine::Object* built : groups) {
        SCOPED_TRACE("the group at z " + std::to_string(built->transform().position().z));
        engine::Vec3 origin = built->transform().position();
        std::vector<PartDiamond*> placed;
        built->getComponentsInChildren(placed);
        ASSERT_EQ(placed.size(), 2u);
        for (std::size_t i = 0; i < placed.size(); ++i)
            EXPECT_TRUE(near(placed[i]->transform().position() - origin, diamonds[i])) << "diamond " << i;
        PartMove* moving = built->getComponentInChildren<PartMove>();
        ASSERT_NE(moving, nullptr);
        EXPECT_TRUE(near(moving->transform().position() - origin, snake));
        ASSERT_NE(moving->Trigger(), nullptr);
        EXPECT_TRUE(near(moving->Trigger()->transform().position() - origin, trigger));
    }
}

} // namespace

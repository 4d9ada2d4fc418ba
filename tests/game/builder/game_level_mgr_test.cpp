// The level builder on a small fixture course: groups laid end to end, the fixed finish and start,
// empty slots, missing groups and rows, random choice per slot, fog and sky, rebuilding, the runner kept
// or exchanged by skin, the one-time preload, what the run needs made ready, and parts placed from their
// records.

#include "engine/render/renderer.h"
#include "game/assets/pool.h"
#include "game/audio/sound_extension.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/user.h"
#include "game/level/table_data.h"
#include "game/parts/part_addition_prop.h"
#include "game/parts/part_base.h"
#include "game/player/player.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace game;

namespace {

// Runs the level builder on a small course held as JSON text and checks what it leaves in the
// scene. The fixture lays the texts over the asset paths and loads the tables; a test then calls
// LoadLevel with a row's ID and reads the root, the parts, the runner, the look or the pool. Level
// rows refer to groups by name and groups refer to prefabs by name, so the three sets of texts
// must agree. What a build replaces goes only at the end of the frame, so a test that expects an
// old object gone runs a frame first.
const char* kGroups = R"({"lst":[
  {"GroupName":"A","Length":30,"PartDiamondLst":[
     {"Pos":{"x":1,"y":0.5,"z":-4},"ResName":"t_diamond","Rotation":{"x":0,"y":0,"z":0,"w":1},
      "Scale":{"x":2,"y":2,"z":2},"layerEnum":2}]},
  {"GroupName":"B","Length":50,"PartAdditionPropLst":[
     {"Pos":{"x":0,"y":0,"z":0},"ResName":"t_gate","Rotation":{"x":0,"y":0,"z":0,"w":1},
      "Scale":{"x":1,"y":1,"z":1},"layerEnum":3,"AddType":3,"Value":7}]},
  {"GroupName":"C","Length":40},
  {"GroupName":"","Length":10},
  {"GroupName":"B2","Length":20}
]})";

// Row 1: three groups; 2: all slots empty or absent; 3: a slot missing its group between two others;
// 4: one slot of two names; 5: a group without a name; 6: a colour that is no colour, no scenery.
const char* kLevels = R"({"tables":[
  {"ID":1,"DecorateRes":"t_scenery","SkyColor":"336699","FogColor":"AABBCCDD","RoadRes":"t_road","EndRes":"t_end",
   "Group1":["A"],"Group2":["B"],"Group3":["C"]},
  {"ID":2,"DecorateRes":"t_scenery","SkyColor":"112233","FogColor":"445566","RoadRes":"t_road","EndRes":"t_end",
   "Group1":[],"Group7":[]},
  {"ID":3,"SkyColor":"112233","FogColor":"445566","RoadRes":"t_road","EndRes":"t_end",
   "Group1":["A"],"Group2":["Nowhere"],"Group3":["C"]},
  {"ID":4,"SkyColor":"112233","FogColor":"445566","RoadRes":"t_road","EndRes":"t_end","Group5":["B","B2"]},
  {"ID":5,"SkyColor":"112233","FogColor":"445566","RoadRes":"t_road","EndRes":"t_end","Group1":[""],"Group2":["C"]},
  {"ID":6,"SkyColor":"sky","FogColor":"#12345","RoadRes":"t_road","EndRes":"t_end","Group1":["C"]}
]})";

// GoogleTest makes a new fixture for each test, so each one starts with its own PlayEngine and no
// level built.
class GameLevelMgrTest : public ::testing::Test {
protected:
    GameLevelMgrTest() {
        play.overlayText("LevelConfig/LevelGroup", kGroups);
        // The mapping names the tables to load, and each of the three gets its text below,
        // TeamTable an empty one.
        play.overlayText("Cfg/MappingTable", R"({"tables":["LevelTable","ParamTable","TeamTable"]})");
        play.overlayText("Cfg/LevelTable", kLevels);
        play.overlayText("Cfg/ParamTable", R"({"tables":[{"ID":1,"Value":"6"},{"ID":2,"Value":"2"}]})");
        play.overlayText("Cfg/TeamTable", R"({"tables":[]})");
        // The road brings a position of its own, z 75, so a test can tell whether the builder
        // moved it.
        play.overlayText("LevelPrefab/t_road", R"({"name":"t_road","position":[0,0,75],
            "components":[{"type":"PartRoad","ResName":"t_road"}]})");
        play.overlayText("LevelPrefab/t_end",
                         R"({"name":"t_end","components":[{"type":"PartEnd","ResName":"t_end"}]})");
        play.overlayText("LevelPrefab/t_diamond",
                         R"({"name":"t_diamond","components":[{"type":"PartDiamond"}]})");
        play.overlayText("LevelPrefab/t_gate",
                         R"({"name":"t_gate","components":[{"type":"PartAdditionProp"}]})");
        // The position is off the origin on purpose: the scenery test expects the builder to put
        // it at 0, 0, 0.
        play.overlayText("LevelPrefab/t_scenery", R"({"name":"t_scenery","position":[5,5,5]})");
        // Both skins need a prefab: the runner starts with the first, and the preload parks the
        // second before anything asks for it.
        for (const char* skin : {"player_1", "player_2"})
            play.overlayText(std::string("Player/") + skin,
                             std::string(R"({"name":")") + skin + R"(","components":[{"type":"Player"},
                {"type":"CharacterController"},{"type":"RigidBody"},{"type":"CapsuleCollider"}]})");
        for (const char* effect : {"effect_kiss", "effect_victory"})
            play.overlayText(std::string("Effect/") + effect, std::string(R"({"name":")") + effect + R"("})");
        // This reads the tables, so the overlays above must already be in place.
        TableDataMgr::Instance(play.scene()).Init();
        builder = &GameLevelMgr::Instance(play.scene());
    }

    engine::Object* root() { return builder->LevelRoot(); }
    // The name may be a path below the root, as in "A/t_diamond"; the result is null when there is
    // no root or no such child.
    engine::Object* group(const char* name) { return root() ? root()->find(name) : nullptr; }
    // Road and finish hang under the root beside the groups but carry a PartBase, so leaving those
    // out keeps the groups alone, in the order they were laid.
    std::vector<float> groupZs() {
        std::vector<float> zs;
        for (engine::Object* child : root()->children())
            if (!child->getComponent<PartBase>()) zs.push_back(child->transform().localPosition().z);
        return zs;
    }
    engine::RenderSettings& look() { return play.engine->renderer().settings(); }

    test::PlayEngine play;
    GameLevelMgr* builder = nullptr;
};

TEST_F(GameLevelMgrTest, GroupsLieEndToEndWhileFinishAndStartStayPut) {
    test::LogCapture log;
    builder->LoadLevel(1);
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(root()->name(), "Level_1");
    EXPECT_TRUE(log.hasTrace("levelID  1"));
    // Each group stands at the middle of its stretch: 30 / 2 = 15, then 30 + 50 / 2 = 55, then 80
    // + 40 / 2 = 100.
    EXPECT_EQ(groupZs(), (std::vector<float>{15, 55, 100})); // lengths 30, 50, 40
    EXPECT_EQ(builder->ChosenGroups(), (std::vector<std::string>{"A", "B", "C"}));
    // Road, finish, the diamond of A and the gate of B, in placement order.
    ASSERT_EQ(builder->AllParts().size(), 4u);
    EXPECT_EQ(builder->AllParts()[0]->object().name(), "t_road");
    EXPECT_EQ(builder->AllParts()[0]->transform().position().z, 75); // the road keeps its own placement
    // The groups end at 30 + 50 + 40 = 120, but the finish does not follow them; it has a fixed
    // place.
    EXPECT_EQ(builder->AllParts()[1]->transform().localPosition(), GameLevelMgr::EndSectionPos);
    ASSERT_TRUE(builder->Own);
    EXPECT_EQ(builder->Own->transform().position(), GameLevelMgr::BirthPos);
    EXPECT_EQ(builder->Own->EndPos1(), GameLevelMgr::EndPos);
    EXPECT_EQ(builder->Own->Data()->Speed, 6.5f);
    EXPECT_FALSE(log.hasError("GameLevelMgr"));
    // This text is part of the line logged for a missing group, so its absence shows that all
    // three names were found.
    EXPECT_FALSE(log.hasError("没有"));
}

TEST_F(GameLevelMgrTest, PartsStandWhereTheirRecordsSayWithTheirLayerAndData) {
    builder->LoadLevel(1);
    engine::Object* diamond = group("A/t_diamond");
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->transform().localPosition(), engine::Vec3(1, 0.5f, -4));
    EXPECT_EQ(diamond->transform().localScale(), engine::Vec3(2, 2, 2));
    // Record positions count from the middle of the group: A stands at 15 and the record says -4,
    // which gives 11 in the world.
    EXPECT_EQ(diamond->transform().position().z, 15 - 4);
    // The record holds the layer as a number: 2 comes out as Skeleton here, and the gate's 3 as
    // Plane.
    EXPECT_EQ(diamond->getComponent<PartBase>()->layerEnum, LayerEnum::Skeleton);
    auto* gate = group("B/t_gate")->getComponent<PartAdditionProp>();
    EXPECT_EQ(gate->layerEnum, LayerEnum::Plane);
    EXPECT_EQ(gate->AddType, TeamCountChangeEnum::Cheng);
    EXPECT_EQ(gate->Value, 7);
}

TEST_F(GameLevelMgrTest, EmptySlotsLeaveRoadAndFinishOnly) {
    builder->LoadLevel(2);
    EXPECT_TRUE(builder->ChosenGroups().empty());
    EXPECT_EQ(builder->AllParts().size(), 2u);
    EXPECT_EQ(groupZs(), std::vector<float>{});
    // Index 0 is the road and index 1 the finish, which stands at 150 even with no group before
    // it.
    EXPECT_EQ(builder->AllParts()[1]->transform().position().z, 150);
}

TEST_F(GameLevelMgrTest, AMissingGroupIsReportedAndTheNextStartsWhereItWouldHave) {
    test::LogCapture log;
    builder->LoadLevel(3);
    EXPECT_TRUE(log.hasError(" 没有这个组 Nowhere"));
    // A missing group takes up no length: C begins at 30, where A ends, and its middle is half its
    // own length further on.
    EXPECT_EQ(groupZs(), (std::vector<float>{15, 50})); // A (30), then C (40) at 30 + 20
}

TEST_F(GameLevelMgrTest, AGroupWithoutANameIsReportedAndLaidOut) {
    test::LogCapture log;
    builder->LoadLevel(5);
    // The logged i counts slots from zero, so 0 is Group1.
    EXPECT_TRUE(log.hasError("i   0  这个组的名字是空的 "));
    // The empty name does match an entry in the group file, so its length of 10 counts: middle at
    // 5, and C at 10 + 40 / 2 = 30.
    EXPECT_EQ(groupZs(), (std::vector<float>{5, 30})); // the nameless group (10), then C (40)
}

TEST_F(GameLevelMgrTest, AMissingRowIsReportedAndTheFirstCourseStandsIn) {
    test::LogCapture log;
    builder->LoadLevel(99);
    EXPECT_TRUE(log.hasError("关卡数据为空 levelID:99"));
    EXPECT_EQ(root()->name(), "Level_99");
    ASSERT_NE(builder->CurrentLevelTable(), nullptr);
    // Only the data falls back to row 1; the root keeps the number that was asked for, 99.
    EXPECT_EQ(builder->CurrentLevelTable()->ID, 1);
    EXPECT_EQ(groupZs(), (std::vector<float>{15, 55, 100}));
    EXPECT_TRUE(builder->Own);
}

TEST_F(GameLevelMgrTest, ASlotOfTwoNamesYieldsEachAboutHalfTheTime) {
    std::map<std::string, int> picks;
    for (int i = 0; i < 200; ++i) {
        builder->LoadLevel(4);
        // Row 4 fills Group5 alone, so one name is expected; the assertion also guards the index
        // on the next line.
        ASSERT_EQ(builder->ChosenGroups().size(), 1u);
        ++picks[builder->ChosenGroups()[0]];
        play.frames(1); // the previous level goes at the end of the frame
    }
    // Reading an absent name from the map gives 0, so a sum of 200 means no other name was ever
    // chosen.
    EXPECT_EQ(picks["B"] + picks["B2"], 200);
    // With even odds about 100 of 200 are expected, with a standard deviation near 7, so a fair
    // choice very rarely falls to 70.
    EXPECT_GT(picks["B"], 70);
    EXPECT_GT(picks["B2"], 70);
}

TEST_F(GameLevelMgrTest, FogIsLinearFrom50To100InTheRowsColourAndTheSkyTakesItsTint) {
    builder->LoadLevel(1);
    const engine::Fog& fog = look().fog;
    EXPECT_TRUE(fog.enabled);
    EXPECT_EQ(fog.start, 50);
    EXPECT_EQ(fog.end, 100);
    // The eight digits are read in pairs as red, green, blue and alpha: AA is 170, so red is 170 /
    // 255, and the last pair, DD, is the alpha.
    EXPECT_NEAR(fog.color.r, 0xAA / 255.0, 1e-6);
    EXPECT_NEAR(fog.color.a, 0xDD / 255.0, 1e-6);
    engine::Color sky = look().skybox->getColor("_Tint");
    EXPECT_NEAR(sky.g, 0x66 / 255.0, 1e-6);
    // Row 1 gives the sky only six digits, and a colour without an alpha pair is opaque.
    EXPECT_EQ(sky.a, 1.0f);

    // A colour that is no colour keeps the previous one, with an error line; the fog stays linear 50..100.
    test::LogCapture log;
    builder->LoadLevel(6);
    EXPECT_TRUE(log.hasError("FogColor \"#12345\""));
    EXPECT_TRUE(log.hasError("SkyColor \"sky\""));
    EXPECT_NEAR(look().fog.color.r, 0xAA / 255.0, 1e-6);
    EXPECT_NEAR(look().skybox->getColor("_Tint").g, 0x66 / 255.0, 1e-6);
    EXPECT_EQ(look().fog.start, 50);
    EXPECT_EQ(look().fog.end, 100);
}

TEST_F(GameLevelMgrTest, RebuildingTheSameLevelGivesAFreshIndependentCourse) {
    builder->LoadLevel(1);
    // The new root has the same name as the old, so the name cannot tell them apart; a handle can,
    // as it turns false once its object is destroyed.
    engine::Handle<engine::Object> firstRoot(root());
    // This is a copy of the list, because the second build fills the builder's own list with new
    // parts.
    std::vector<engine::Handle<PartBase>> firstParts = builder->AllParts();
    builder->LoadLevel(1);
    play.frames(1);
    EXPECT_FALSE(firstRoot);
    for (const auto& part : firstParts)
        EXPECT_FALSE(part);
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(root()->name(), "Level_1");
    EXPECT_EQ(builder->AllParts().size(), 4u);
    for (const auto& part : builder->AllParts())
        EXPECT_TRUE(part);
}

TEST_F(GameLevelMgrTest, SceneryIsReplacedAndALevelWithoutOneHasNone) {
    builder->LoadLevel(1);
    engine::Handle<engine::Object> first(builder->Decorate());
    ASSERT_TRUE(first);
    // The prefab's own 5, 5, 5 is not kept.
    EXPECT_EQ(first->transform().position(), engine::Vec3(0, 0, 0));
    builder->LoadLevel(2);
    play.frames(1);
    EXPECT_FALSE(first);
    ASSERT_NE(builder->Decorate(), nullptr);
    // Row 3 has no DecorateRes, and Decorate must be null as soon as the build returns, without a
    // frame in between.
    builder->LoadLevel(3); // no scenery
    EXPECT_EQ(builder->Decorate(), nullptr);
}

TEST_F(GameLevelMgrTest, TheSameSkinKeepsTheRunnerAndAnotherExchangesIt) {
    builder->LoadLevel(1);
    engine::Handle<Player> first = builder->Own;
    // A mark on the current record: if the next build kept the record, the 9 would still be there.
    first->Data()->Diamond = 9;
    builder->LoadLevel(2);
    EXPECT_EQ(builder->Own, first);
    EXPECT_NE(builder->Own->Data()->Diamond, 9); // a fresh record for the new run
    EXPECT_EQ(builder->Own->Data()->ID, 1);

    Pool& pool = Pool::Instance(play.scene());
    std::size_t parkedBefore = pool.ParkedCount("Player/player_1");
    // The index counts from zero while the player ID counts from one: index 1 gives ID 2 and the
    // prefab player_2.
    User::Instance(play.scene()).Data().SkinIndex = 1;
    builder->LoadLevel(2);
    ASSERT_TRUE(builder->Own);
    EXPECT_NE(builder->Own, first);
    EXPECT_EQ(builder->Own->Data()->ID, 2);
    EXPECT_EQ(builder->Own->object().name(), "player_2");
    EXPECT_EQ(pool.ParkedCount("Player/player_1"), parkedBefore + 1);
    // The old runner is parked, not destroyed, so its handle still leads to an object, now
    // inactive.
    EXPECT_FALSE(first->object().activeSelf());
}

TEST_F(GameLevelMgrTest, ThePreloadParksOneOfEachOnceAndOnlyOnce) {
    Pool& pool = Pool::Instance(play.scene());
    builder->LoadLevel(1);
    EXPECT_EQ(pool.ParkedCount("Effect/effect_kiss"), 1u);
    EXPECT_EQ(pool.ParkedCount("Effect/effect_victory"), 1u);
    EXPECT_EQ(pool.ParkedCount("Player/player_2"), 1u);
    EXPECT_EQ(pool.ParkedCount("Player/player_1"), 0u);    // taken again by the runner of skin 0
    // This takes the only parked copy, so the count is 0 before the second build; a repeated
    // preload would raise it to 1 again.
    engine::Object* kiss = pool.Get("Effect/effect_kiss"); // out during the next build
    builder->LoadLevel(2);
    EXPECT_EQ(pool.ParkedCount("Effect/effect_kiss"), 0u);
    EXPECT_EQ(pool.ParkedCount("Effect/effect_victory"), 1u);
    pool.Recycle(kiss);
}

// Row 1's group "A" made of `count` diamonds, before the first build reads the group file.
void useDiamondGroup(test::PlayEngine& play, int count) {
    std::string diamonds;
    // The comma goes before every entry but the first, so the list stays valid JSON for any count;
    // diamond i stands at z = i.
    for (int i = 0; i < count; ++i)
        diamonds += std::string(i ? "," : "") + R"({"Pos":{"x":0,"y":0,"z":)" + std::to_string(i) +
                    R"(},"ResName":"t_diamond"})";
    // This replaces the whole group text, so row 1's groups B and C are no longer found and the
    // diamonds are the only parts from a group.
    play.overlayText("LevelConfig/LevelGroup",
                     R"({"lst":[{"GroupName":"A","Length":30,"PartDiamondLst":[)" + diamonds + "]}]}");
}

// The sounds a build asks to have loaded.
struct RecordedPreloads : SoundPort {
    // Requests are kept in call order with repeats, so a sound asked for twice shows up twice.
    std::vector<std::string> preloaded;
    void PlaySound(std::string_view) override {}
    void PreloadSound(std::string_view name) override { preloaded.emplace_back(name); }
};

TEST_F(GameLevelMgrTest, TheBuildLoadsEachSoundOfItsPartsOnce) {
    useDiamondGroup(play, 3);
    RecordedPreloads sounds;
    // The port must be set before the build, since the build is what asks for the sounds.
    play.scene().setService<SoundPort>(&sounds);
    builder->LoadLevel(1);
    // The diamonds' sound, and the runner's own moments that the finish brings (start, walk, endings).
    std::vector<std::string> expected{"diamond"};
    expected.insert(expected.end(), std::begin(Player::kRunSounds), std::end(Player::kRunSounds));
    // Both lists are sorted because the order of the requests does not matter; repeats survive
    // sorting, so equality still proves one request per sound.
    std::sort(sounds.preloaded.begin(), sounds.preloaded.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sounds.preloaded, expected);
    // The recorder is local to this test while the scene lives on in the fixture, so the scene
    // must not keep its address.
    play.scene().setService<SoundPort>(nullptr);
}

// One parked copy of a part's effect for each part that shows it, up to a few; a rebuild makes no more.
struct EffectCopies {
    int diamonds;
    std::size_t parked;
};
// Joins the course fixture to a parameter, so each case gets its own engine and can change the
// group text before its first build.
class PartEffectsTest : public GameLevelMgrTest, public ::testing::WithParamInterface<EffectCopies> {};

TEST_P(PartEffectsTest, TheBuildParksACopyPerPartUpToAFew) {
    useDiamondGroup(play, GetParam().diamonds);
    Pool& pool = Pool::Instance(play.scene());
    builder->LoadLevel(1);
    EXPECT_EQ(pool.ParkedCount("Effect/effect_diamond"), GetParam().parked);
    // The copies already parked must count for the second build; if it added its own, one diamond
    // would leave 2 parked instead of 1.
    builder->LoadLevel(1);
    EXPECT_EQ(pool.ParkedCount("Effect/effect_diamond"), GetParam().parked);
}

// One and three diamonds get a copy each, while twenty stop at the builder's limit.
INSTANTIATE_TEST_SUITE_P(Diamonds, PartEffectsTest,
                         ::testing::Values(EffectCopies{1, 1}, EffectCopies{3, 3},
                                           EffectCopies{20, GameLevelMgr::MostEffectsAtOnce}));

} // namespace

// The session figures: what each one counts in a scene, and the line a soak script reads.

#include "engine/core/scene.h"
#include "engine/motion/tweens.h"
#include "game/assets/asset_path_util.h"
#include "game/assets/pool.h"
#include "game/bot/session_stats.h"
#include "game/builder/game_level_mgr.h"
#include "tests/game/level/level_assets.h"

#include <gtest/gtest.h>

using namespace game;

// Sets up a scene with a known course, tween and pool copy, takes the figures from it and checks
// them against what was put in. A second scene with a single object shows which figures stay at
// zero when there is no level, pool use or tween. The text line is tested apart from any scene, on
// a record filled by hand.
TEST(SessionStats, CountsTheSceneTheCourseTweensAndThePool) {
    engine::Scene scene;
    engine::Tweens tweens(scene);
    scene.setService<engine::Tweens>(&tweens);
    test::LevelAssets assets{scene};
    const std::string kiss = AssetPathUtil::GetEffectPath("effect_kiss");
    assets.prefab(kiss);

    GameLevelMgr& builder = GameLevelMgr::Instance(scene);
    engine::Object& root = scene.createObject("Level");
    scene.createObject("Road", &root);
    engine::Object& part = scene.createObject("Part", &root);
    scene.createObject("Diamond", &part);
    // The course figure is counted from the root handed over here: Level, Road, Part and Diamond
    // make 4.
    builder.SetLevelRoot(&root);
    Pool& pool = Pool::Instance(scene);
    // Taking a copy and giving it straight back leaves exactly one parked.
    pool.Recycle(pool.Get(kiss));
    tweens.fromTo(0.0f, 1.0f, 2.0f, [](float) {});

    SessionStats stats = TakeSessionStats(scene, 7);
    EXPECT_EQ(stats.runs, 7);
    EXPECT_EQ(stats.objects, scene.objectCount());
    EXPECT_EQ(stats.courseObjects, 4u) << "the level root and everything under it";
    EXPECT_EQ(stats.tweens, 1);
    EXPECT_EQ(stats.parked, 1u);
    EXPECT_EQ(stats.poolEntries, 2u);
#if defined(__linux__)
    // The next line dereferences the optional, so an empty one must stop the test here.
    ASSERT_TRUE(stats.residentKiB);
    EXPECT_GT(*stats.residentKiB, 0u);
#endif
}

TEST(SessionStats, ABareSceneCountsOnlyItsObjects) {
    engine::Scene scene;
    scene.createObject("Lonely");
    SessionStats stats = TakeSessionStats(scene, 1);
    EXPECT_EQ(stats.objects, 1u);
    EXPECT_EQ(stats.level, 0);
    EXPECT_EQ(stats.layout, 0);
    // Counts do not go below zero, so a sum of 0 means all four are 0.
    EXPECT_EQ(stats.courseObjects + stats.parked + stats.poolEntries + stats.tweens, 0u);
}

TEST(SessionStats, LineNamesEveryFigureAndMarksAMissingMemoryFigure) {
    // The values are given by position and follow the order of the struct's members.
    SessionStats stats{1000, 12, 12, 204800, 90000, 1700, 950, 5, 7, 15, 5};
    EXPECT_EQ(FormatSessionStats(stats),
              "stats runs=1000 level=12 layout=12 rss_kb=204800 heap_kb=90000 objects=1700 course=950 "
              "tweens=5 parked=7 pool_entries=15 records=5");
    stats.residentKiB.reset();
    stats.heapKiB.reset();
    EXPECT_NE(FormatSessionStats(stats).find(" rss_kb=- heap_kb=- "), std::string::npos);
}

// The object pool: copies on a miss, reuse in recycling order, parking under the pool's object, and
// refusing objects it did not hand out or has already parked.

#include "game/assets/asset_path_util.h"
#include "game/assets/pool.h"
#include "tests/game/level/level_assets.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Object;

namespace {

// Tests borrow copies with Get() and hand them back with Recycle(), then compare pointers, parents
// and counts to see whether a copy was reused or newly made. Parked objects are kept per template
// path, and the pool remembers which objects it handed out, which is how it can refuse strangers
// and second returns. The fixture prepares two templates and a pool in a fresh scene for each
// test.
class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        assets.prefab(kKiss);
        assets.prefab(kPlayer);
        pool = &Pool::Instance(scene);
    }
    // Copies made so far: every object but the pool's own.
    int copies() const { return static_cast<int>(scene.objectCount()) - 1; }

    const std::string kKiss = AssetPathUtil::GetEffectPath("effect_kiss");
    const std::string kPlayer = AssetPathUtil::GetPlayerPath("player_1");
    engine::Scene scene;
    test::LevelAssets assets{scene};
    Pool* pool = nullptr;
};

} // namespace

TEST_F(PoolTest, GetWithoutRecycleMakesDistinctCopiesAtTheRoot) {
    Object* a = pool->Get(kKiss);
    Object* b = pool->Get(kKiss);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "effect_kiss");
    // A new copy has no parent, unlike a reused one, which stays under the pool's object.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(copies(), 2);
}

TEST_F(PoolTest, RecycledObjectsComeBackActiveInRecyclingOrderStillUnderThePool) {
    Object* a = pool->Get(kKiss);
    Object* b = pool->Get(kKiss);
    // Returned in the opposite order to their making, so getting b first proves the order of
    // recycling rather than of creation; a last-in, first-out pool would give a.
    pool->Recycle(b);
    pool->Recycle(a);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->parent(), &pool->object());
    EXPECT_EQ(pool->ParkedCount(kKiss), 2u);

    EXPECT_EQ(pool->Get(kKiss), b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->parent(), &pool->object());
    EXPECT_EQ(pool->Get(kKiss), a);
    EXPECT_EQ(copies(), 2);
}

TEST_F(PoolTest, RecyclingKeepsTheWorldPlacement) {
    // Moves the pool away from the origin so that parking could show. If the local position were
    // kept on re-parenting, the object would land at (1, -98, 3) instead of (1, 2, 3).
    pool->object().transform().setPosition({0, -100, 0});
    Object* a = pool->Get(kPlayer);
    a->transform().setPosition({1, 2, 3});
    pool->Recycle(a);
    EXPECT_TRUE(engine::approximately(a->transform().position(), {1, 2, 3}));
}

TEST_F(PoolTest, PathsArePooledSeparately) {
    Object* kiss = pool->Get(kKiss);
    pool->Recycle(kiss);
    Object* player = pool->Get(kPlayer);
    EXPECT_NE(player, kiss);
    // The kiss is still parked: a request for another path neither takes it nor drops it.
    EXPECT_EQ(pool->ParkedCount(kKiss), 1u);
}

TEST_F(PoolTest, TotalsCountParkedObjectsOfEveryPathAndOneEntryPerObjectHandedOut) {
    Object* kiss = pool->Get(kKiss);
    Object* player = pool->Get(kPlayer);
    Object* second = pool->Get(kKiss);
    EXPECT_EQ(pool->ParkedTotal(), 0u);
    EXPECT_EQ(pool->BookkeepingCount(), 3u);
    pool->Recycle(kiss);
    pool->Recycle(player);
    EXPECT_EQ(pool->ParkedTotal(), 2u);
    EXPECT_EQ(pool->BookkeepingCount(), 5u) << "three objects, two parking places";
    // Handing out and parking the same objects again keeps the bookkeeping where it was.
    for (int round = 0; round < 10; ++round) {
        // The returned object queues behind the one already parked, so Get() gives the other: the
        // two kiss copies swap places each round, with one parked at the end of it.
        pool->Recycle(second);
        second = pool->Get(kKiss);
    }
    EXPECT_EQ(pool->ParkedTotal(), 2u);
    EXPECT_EQ(pool->BookkeepingCount(), 5u);
    scene.destroyImmediate(player);
    EXPECT_EQ(pool->ParkedTotal(), 1u) << "an object destroyed while parked is no longer counted";
}

TEST_F(PoolTest, ObjectMadeElsewhereIsRefusedAndLeftActiveWhereItIs) {
    test::LogCapture log;
    Object& part = scene.createObject("PartDiamond");
    pool->Recycle(&part);
    EXPECT_TRUE(log.hasError(" 对象池没有这个对象 PartDiamond"));
    EXPECT_TRUE(part.activeSelf());
    EXPECT_EQ(part.parent(), nullptr);
}

TEST_F(PoolTest, SecondRecycleOfAParkedObjectIsHarmless) {
    test::LogCapture log;
    Object* a = pool->Get(kKiss);
    pool->Recycle(a);
    pool->Recycle(a);
    EXPECT_TRUE(log.hasError("already parked"));
    // Queued twice, the object would count as 2 here, and the next two Get() calls would both
    // return it.
    EXPECT_EQ(pool->ParkedCount(kKiss), 1u);
    Object* first = pool->Get(kKiss);
    Object* second = pool->Get(kKiss);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a) << "the same object must never be handed out twice";
}

TEST_F(PoolTest, MissingTemplateGivesNoneWithAnErrorLine) {
    test::LogCapture log;
    // Get() reports a missing template by returning null, so callers must check before using the
    // result.
    EXPECT_EQ(pool->Get(AssetPathUtil::GetEffectPath("nothing_here")), nullptr);
    EXPECT_TRUE(log.hasError(" 对象池没有这个对象 Effect/nothing_here"));
}

TEST_F(PoolTest, ObjectsDestroyedWhileParkedOrLentAreForgotten) {
    Object* a = pool->Get(kKiss);
    pool->Recycle(a);
    scene.destroyImmediate(a);
    Object* fresh = pool->Get(kKiss);
    ASSERT_NE(fresh, nullptr);
    // Counted rather than compared with a, because a new object may be given the address of the
    // destroyed one.
    EXPECT_EQ(copies(), 1);
    scene.destroyImmediate(fresh);
    // An object that later takes the freed address is not mistaken for a pooled one.
    test::LogCapture log;
    // Whether this object really gets the freed address is up to the allocator; the pool must
    // refuse it either way.
    Object& stranger = scene.createObject("stranger");
    pool->Recycle(&stranger);
    EXPECT_TRUE(stranger.activeSelf());
}

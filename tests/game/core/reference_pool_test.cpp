// The reference pool: reuse of released records, clearing on release, the over-count warning, and
// refusal of a second release of the same record.

#include "game/core/reference_pool.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace game;

namespace {

// Records that count their own clearing pass through the pool, and plain ints through a bare
// PoolCore. The pool is shared by all tests, so the fixture drops idle records around each one;
// records still lent out stay owned, and totals are therefore compared with a starting value.
struct SoundRecord : IReference {
    int clip = 0;
    // Left alone by Clear, so the count survives reuse.
    int clears = 0;
    void Clear() override {
        clip = 0;
        ++clears;
    }
};

struct OtherRecord : IReference {
    void Clear() override {}
};

class ReferencePoolTest : public ::testing::Test {
protected:
    void SetUp() override { ReferencePool::ClearIdle(); }
    void TearDown() override { ReferencePool::ClearIdle(); }
};

} // namespace

TEST_F(ReferencePoolTest, AcquireAfterReleaseReturnsTheSameRecordCleared) {
    SoundRecord& r = ReferencePool::Acquire<SoundRecord>();
    r.clip = 4;
    ReferencePool::Release(r);
    SoundRecord& again = ReferencePool::Acquire<SoundRecord>();
    EXPECT_EQ(&again, &r);
    EXPECT_EQ(again.clip, 0);
    // Cleared once, at the release; acquiring does not clear again.
    EXPECT_EQ(again.clears, 1);
}

TEST_F(ReferencePoolTest, MostRecentlyReleasedComesOutFirstAndTypesAreSeparate) {
    SoundRecord& a = ReferencePool::Acquire<SoundRecord>();
    SoundRecord& b = ReferencePool::Acquire<SoundRecord>();
    EXPECT_NE(&a, &b);
    ReferencePool::Release(a);
    ReferencePool::Release(b);
    // Count covers idle records of one type, so the two idle SoundRecords do not show here.
    EXPECT_EQ(ReferencePool::Count<OtherRecord>(), 0u);
    EXPECT_EQ(&ReferencePool::Acquire<SoundRecord>(), &b);
    EXPECT_EQ(&ReferencePool::Acquire<SoundRecord>(), &a);
}

TEST_F(ReferencePoolTest, OwnedTotalCountsRecordsLentAndIdleOfEveryTypeUntilIdleOnesAreFreed) {
    const std::size_t before = ReferencePool::OwnedTotal(); // records other tests left lent out
    SoundRecord& a = ReferencePool::Acquire<SoundRecord>();
    ReferencePool::Acquire<OtherRecord>();
    EXPECT_EQ(ReferencePool::OwnedTotal(), before + 2);
    ReferencePool::Release(a);
    ReferencePool::Acquire<SoundRecord>(); // reused, not made
    // The only idle SoundRecord was a, so the line above lent it out again and this is no second
    // release.
    ReferencePool::Release(a);
    EXPECT_EQ(ReferencePool::OwnedTotal(), before + 2);
    ReferencePool::ClearIdle();
    // The idle SoundRecord is freed and the OtherRecord, still lent, stays: one of the two
    // remains.
    EXPECT_EQ(ReferencePool::OwnedTotal(), before + 1);
}

TEST_F(ReferencePoolTest, SecondReleaseOfTheSameRecordIsRefusedSoItIsNeverLentTwice) {
    test::LogCapture log;
    SoundRecord& r = ReferencePool::Acquire<SoundRecord>();
    ReferencePool::Release(r);
    ReferencePool::Release(r);
    EXPECT_TRUE(log.hasError("released twice"));
    EXPECT_EQ(ReferencePool::Count<SoundRecord>(), 1u);
    SoundRecord& first = ReferencePool::Acquire<SoundRecord>();
    SoundRecord& second = ReferencePool::Acquire<SoundRecord>();
    // Had the second release been kept, the idle list would hold r twice and both calls would
    // return it.
    EXPECT_NE(&first, &second);
}

TEST_F(ReferencePoolTest, RecordMadeOutsideThePoolIsClearedButNotKept) {
    test::LogCapture log;
    SoundRecord local;
    local.clip = 3;
    ReferencePool::Release(local);
    // The refused record is still cleared, but its address must not stay in the pool, as it dies
    // with this scope.
    EXPECT_EQ(local.clip, 0);
    EXPECT_EQ(ReferencePool::Count<SoundRecord>(), 0u);
    EXPECT_TRUE(log.hasError("not acquired from the pool"));
}

TEST_F(ReferencePoolTest, ReleasingTheTwentyFirstIdleRecordWarnsWithTheTypeNameAndKeepsIt) {
    std::vector<SoundRecord*> lent;
    // All 22 are lent before the first release; releasing inside this loop would hand out one
    // record again and again.
    for (int i = 0; i < 22; ++i)
        lent.push_back(&ReferencePool::Acquire<SoundRecord>());
    test::LogCapture log;
    for (int i = 0; i < 20; ++i)
        ReferencePool::Release(*lent[i]);
    EXPECT_TRUE(log.errors().empty());
    ReferencePool::Release(*lent[20]);
    ReferencePool::Release(*lent[21]);
    // Idle records 21 and 22 each give a line; the check stops the test before errors()[0] could
    // read an empty list.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(log.errors()[0], "Warning! 引用池对象(anonymous namespace)::SoundRecord 数量超过 20");
    EXPECT_EQ(ReferencePool::Count<SoundRecord>(), 22u);
}

TEST(PoolCoreTest, ReleaseOfNoneIsRefusedAndClearDropsWithoutCallbacks) {
    // Static, so the lambda can count without a capture.
    static int released = 0;
    PoolCore<int> pool([](int&) { ++released; });
    int x = 1, y = 2;
    EXPECT_FALSE(pool.Release(nullptr));
    EXPECT_TRUE(pool.Release(&x));
    EXPECT_TRUE(pool.Release(&y));
    EXPECT_EQ(released, 2);
    EXPECT_EQ(pool.Get(), &y);
    // After Get took y, x is still idle; Clear drops it without the callback, so the count stays
    // at 2.
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_EQ(released, 2);
}

// Resident memory: the figure follows pages the process touches.

#include "engine/platform/process_memory.h"

#include <gtest/gtest.h>
#include <memory>

#if defined(__linux__)
TEST(ProcessMemory, ResidentMemoryGrowsWithTouchedPages) {
    constexpr std::size_t kBlock = 64u << 20;
    std::optional<std::size_t> before = engine::residentMemoryBytes();
    ASSERT_TRUE(before);
    auto block = std::make_unique<char[]>(kBlock); // zero-filled: every page is written
    std::optional<std::size_t> touched = engine::residentMemoryBytes();
    ASSERT_TRUE(touched);
    // Growth of half the block, 32 MiB, is enough, which leaves room for other pages to drop out
    // between the readings.
    EXPECT_GE(*touched, *before + kBlock / 2);
    // Reading the block here keeps it in use until after the second measurement.
    EXPECT_EQ(block[kBlock - 1], 0);
}
#endif

TEST(ProcessMemory, HeapInUseFollowsAllocationAndRelease) {
    constexpr std::size_t kBlock = 16u << 20;
    std::optional<std::size_t> before = engine::heapInUseBytes();
    if (!before) GTEST_SKIP() << "this allocator does not tell";
    auto block = std::make_unique<char[]>(kBlock);
    std::optional<std::size_t> held = engine::heapInUseBytes();
    ASSERT_TRUE(held);
    EXPECT_GE(*held, *before + kBlock);
    block.reset();
    // The block has to be released before this reading; a fall of more than 8 of its 16 MiB is
    // enough.
    EXPECT_LT(*engine::heapInUseBytes(), *held - kBlock / 2);
}

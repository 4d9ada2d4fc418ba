// The small-block pool behind objects, components and life tokens: blocks do not overlap, keep their
// contents, come back for reuse, and an over-aligned component still gets its alignment.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/small_blocks.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// Exercises the pool first with raw sizes and then through a scene that creates and destroys an
// object. WideComponent asks for 64-byte alignment, more than the 16 bytes the raw blocks are
// checked for. Each block goes back with a size of the same class it was taken with, and the last
// test compares the count of blocks in use before and after.
struct alignas(64) WideComponent final : Component {
    float values[20] = {};
};

} // namespace

TEST(SmallBlocks, BlocksOfEverySizeAreSeparateAndKeepTheirBytesUntilGivenBack) {
    struct Taken {
        unsigned char* block;
        std::size_t bytes;
    };
    std::vector<Taken> taken;
    // The sizes sit on and beside steps such as 16, 256 and 1024. Zero is included and must still
    // give a usable, non-null pointer.
    for (std::size_t bytes : {0, 1, 15, 16, 17, 24, 100, 255, 256, 1000, 1024, 1025, 5000})
        for (int copy = 0; copy < 3; ++copy) {
            auto* block = static_cast<unsigned char*>(small_blocks::allocate(bytes));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << bytes;
            // Each block is filled with its own index. There are 13 sizes times 3 copies, 39
            // blocks, so no value repeats and a foreign byte shows which block wrote it.
            std::memset(block, int(taken.size() & 0xff), bytes);
            taken.push_back({block, bytes});
        }
    // Checked only once every block is filled, because a later block could overwrite an earlier
    // one.
    for (std::size_t i = 0; i < taken.size(); ++i)
        for (std::size_t k = 0; k < taken[i].bytes; ++k)
            ASSERT_EQ(taken[i].block[k], static_cast<unsigned char>(i & 0xff))
                << "block " << i << " overlaps";
    for (const Taken& t : taken)
        small_blocks::release(t.block, t.bytes);
}

TEST(SmallBlocks, AGivenBackBlockIsHandedOutAgain) {
    void* first = small_blocks::allocate(40);
    small_blocks::release(first, 40);
    void* again = small_blocks::allocate(48); // the same size class of 16-byte steps
    // A block is held at this point, so a count of zero means that blocks are not being counted,
    // and reuse of the address is not expected.
    if (small_blocks::blocksInUse() > 0) {    // pooled builds (not under ASan)
        EXPECT_EQ(again, first);
    }
    small_blocks::release(again, 48);
}

TEST(SmallBlocks, ObjectsComponentsAndTheirHandlesComeAndGoThroughIt) {
    // Only the difference matters, as other code in the process may already hold blocks.
    const std::size_t before = small_blocks::blocksInUse();
    {
        Scene scene;
        Object& object = scene.createObject("Holder");
        WideComponent& wide = object.addComponent<WideComponent>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&wide) % 64, 0u);
        Handle<WideComponent> handle(&wide);
        Handle<Object> held(&object);
        scene.destroy(&object);
        scene.destroyPending();
        EXPECT_FALSE(handle);
        EXPECT_FALSE(held);
    }
    // The inner scope has ended, so the handles and the scene are gone too and nothing of theirs
    // may still be counted.
    EXPECT_EQ(small_blocks::blocksInUse(), before);
}

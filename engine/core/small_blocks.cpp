#include "engine/core/small_blocks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine::small_blocks {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargestBlock / kStep;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses + 1> free{}; // by size class, 1 .. kClasses
    std::vector<void*> slabs;                    // kept to the end: blocks are handed out of them
    std::byte* carve = nullptr;                  // the unused rest of the newest slab
    std::size_t left = 0;
    std::size_t inUse = 0;
};

// Made at its first use and never freed: a block may come back from a static object's destructor
// after every other static is gone (a handle's token, a scene held by a static).
Pool& pool() {
    static Pool& instance = *new Pool;
    return instance;
}

std::size_t classOf(std::size_t bytes) {
    return bytes == 0 ? 1 : (bytes + kStep - 1) / kStep;
}

} // namespace

void* allocate(std::size_t bytes) {
    if (!kPooled || bytes > kLargestBlock) return ::operator new(bytes);
    Pool& p = pool();
    const std::size_t c = classOf(bytes);
    ++p.inUse;
    if (FreeBlock* block = p.free[c]) {
        p.free[c] = block->next;
        return block;
    }
    const std::size_t size = c * kStep;
    if (p.left < size) {
        p.slabs.reserve(p.slabs.size() + 1);
        void* slab = ::operator new(kSlabBytes, std::align_val_t(kStep));
        p.slabs.push_back(slab);
        p.carve = static_cast<std::byte*>(slab);
        p.left = kSlabBytes;
    }
    void* block = p.carve;
    p.carve += size;
    p.left -= size;
    return block;
}

void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!kPooled || bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    Pool& p = pool();
    const std::size_t c = classOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = p.free[c];
    p.free[c] = freed;
    --p.inUse;
}

std::size_t blocksInUse() {
    return kPooled ? pool().inUse : 0;
}

} // namespace engine::small_blocks

#pragma once
// Recycled memory for the scene's many small blocks: its objects, their components and the life tokens
// their handles watch. A level load makes thousands of them and the teardown of the level before frees
// as many; through malloc each load paid for sorting and merging those chunks in its bins again.
// Blocks of up to kLargestBlock bytes come from free lists by size class (16-byte steps), carved from
// slabs that are kept for the whole process (the scene's peak, about a megabyte); larger blocks go to
// operator new. A build with AddressSanitizer uses operator new for every block, so that the sanitizer
// still sees each one made and freed. Not for use from more than one thread: the scene is not either.

#include <cstddef>
#include <new>

namespace engine::small_blocks {

inline constexpr std::size_t kLargestBlock = 1024;

// A block of `bytes` (at most 16-byte aligned); never null (std::bad_alloc as operator new).
void* allocate(std::size_t bytes);
// Gives back a block from allocate(bytes), with the same size.
void release(void* block, std::size_t bytes) noexcept;

// Blocks taken from slabs and not given back, for tests.
std::size_t blocksInUse();

// An allocator for std::allocate_shared and containers, one object at a time from the pool.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= 16);
        return static_cast<T*>(small_blocks::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { small_blocks::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

// A base giving a class operator new and delete through the pool, for classes whose objects are made
// and freed in the thousands (every derived class inherits them; an empty base takes no room).
// Over-aligned classes use the aligned global forms.
struct Pooled {
    static void* operator new(std::size_t bytes) { return allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { release(block, bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t align) {
        return ::operator new(bytes, align);
    }
    // The unsized global form: compilers without sized deallocation (clang before 19) do not declare
    // the sized one.
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }
};

} // namespace engine::small_blocks

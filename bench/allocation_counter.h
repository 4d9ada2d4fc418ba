#pragma once
// Counts every heap allocation of a benchmark program, so a benchmark can state how many its loop made.
// It replaces malloc and its kin for the whole process (glibc lets a program do that): allocations by
// operator new, by the C library itself (stdio buffers, getifaddrs, printf of a float) and by every
// shared library are counted alike. Include it in exactly one file of a program.
//
// Under AddressSanitizer, which owns malloc, only operator new is counted.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> allocations{0};
// When set, told of every counted allocation (from inside malloc: it must not allocate itself).
inline void (*onAllocation)() = nullptr;

// Allocations made while one lives are taken off the count: for the benchmark's own bookkeeping
// (printing a line, recording a figure) inside a counted stretch.
class NotCounted {
public:
    NotCounted() : m_before(allocations.load(std::memory_order_relaxed)) {}
    ~NotCounted() {
        allocations.fetch_sub(allocations.load(std::memory_order_relaxed) - m_before,
                              std::memory_order_relaxed);
    }
    NotCounted(const NotCounted&) = delete;
    NotCounted& operator=(const NotCounted&) = delete;

private:
    long long m_before;
};
} // namespace bench

#if defined(__SANITIZE_ADDRESS__)
#define BENCH_COUNTS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_COUNTS_MALLOC 0
#endif
#endif
#ifndef BENCH_COUNTS_MALLOC
#define BENCH_COUNTS_MALLOC 1
#endif

#if BENCH_COUNTS_MALLOC
#include <cerrno>

// glibc's own allocator, under the names it keeps for programs that wrap it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

inline void countAllocation() {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::onAllocation) bench::onAllocation();
}
void* malloc(std::size_t size) {
    countAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    countAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    countAllocation();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) {
    return memalign(4096, size);
}
void* pvalloc(std::size_t size) {
    return memalign(4096, (size + 4095) & ~std::size_t(4095));
}
void free(void* p) {
    __libc_free(p);
}
}
#else
namespace bench {
inline void* countedAlloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace bench

void* operator new(std::size_t size) {
    return bench::countedAlloc(size);
}
void* operator new[](std::size_t size) {
    return bench::countedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// GCC sees malloc behind the replaced operator new and takes the matching free for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

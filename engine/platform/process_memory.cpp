// Resident memory from /proc/self/statm (its second field, in pages); heap in use from the allocator.

#include "engine/platform/process_memory.h"

#include "engine/io/file_system.h"

#include <sstream>

#if defined(__linux__)
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FROG_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FROG_ASAN 1
#endif

#if defined(FROG_ASAN)
// The sanitizer runtime's count of live heap bytes (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {

std::optional<std::size_t> residentMemoryBytes() {
#if defined(__linux__)
    PosixFileSystem files;
    std::string text;
    if (!files.readFile("/proc/self/statm", text)) return std::nullopt;
    std::istringstream statm(text);
    std::size_t sizePages = 0;
    std::size_t residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return std::nullopt;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return std::nullopt;
    return residentPages * static_cast<std::size_t>(pageSize);
#else
    return std::nullopt;
#endif
}

std::optional<std::size_t> heapInUseBytes() {
#if defined(FROG_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks in use, and blocks mapped on their own
#else
    return std::nullopt;
#endif
}

} // namespace engine

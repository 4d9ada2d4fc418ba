// Resident memory from /proc/self/statm (its second field, in pages).

#include "engine/platform/process_memory.h"

#include <fstream>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {

std::optional<std::size_t> residentMemoryBytes() {
#if defined(__linux__)
    std::ifstream statm("/proc/self/statm");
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

} // namespace engine

#pragma once
// The figures a long session watches for growth, taken at a result: resident memory, the heap in use
// (which, unlike resident memory, leaves out what the allocator keeps for reuse), scene objects (and
// how many of them are the current course), running tweens, the object pool and the record pool.
//
// Line format, fields separated by single spaces:
//   stats runs=<results so far> level=<saved level> layout=<level row on the course> rss_kb=<resident KiB>
//   heap_kb=<heap in use, KiB> objects=<scene objects>
//   course=<objects under the level root> tweens=<running tweens> parked=<pooled objects parked>
//   pool_entries=<object pool bookkeeping> records=<records the reference pool owns>
// A memory figure the system does not give reads "-".

#include <cstddef>
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace game {

struct SessionStats {
    int runs = 0;
    int level = 0;
    int layout = 0; // the level row whose course stands (levels repeat their rows in a cycle); 0 for none
    std::optional<std::size_t> residentKiB; // none where the system does not tell
    std::optional<std::size_t> heapKiB;     // none where the allocator does not tell
    std::size_t objects = 0;
    std::size_t courseObjects = 0;
    int tweens = 0;
    std::size_t parked = 0;
    std::size_t poolEntries = 0;
    std::size_t records = 0;
};

// The scene's figures now; `runs` is the caller's count of results.
SessionStats TakeSessionStats(const engine::Scene& scene, int runs);
std::string FormatSessionStats(const SessionStats& stats);

} // namespace game

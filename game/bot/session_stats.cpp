// Taking and formatting the session figures.

#include "game/bot/session_stats.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/tweens.h"
#include "engine/platform/process_memory.h"
#include "game/assets/pool.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/reference_pool.h"
#include "game/core/user.h"
#include "game/level/table_data.h"

#include <sstream>

namespace game {

namespace {

// Gathers a scene's size and memory figures into a SessionStats and writes them out as one line of
// text. Taking them looks up the existing user, builder and pool without asking for new ones, and
// a figure whose source is absent keeps its default. Formatting works from the struct alone, so
// the two steps can be used apart.
std::size_t subtreeSize(const engine::Object& root) {
    std::size_t size = 1;
    for (const engine::Object* child : root.children())
        size += subtreeSize(*child);
    return size;
}

// A dash keeps the field in the line and cannot be mistaken for a measured 0.
std::string orDash(const std::optional<std::size_t>& figure) {
    return figure ? std::to_string(*figure) : "-";
}

} // namespace

SessionStats TakeSessionStats(const engine::Scene& scene, int runs) {
    SessionStats stats;
    stats.runs = runs;
    if (const User* user = User::Existing(scene)) stats.level = user->Data().level;
    // Whole KiB, rounded down: 2047 bytes read as 1.
    if (std::optional<std::size_t> bytes = engine::residentMemoryBytes()) stats.residentKiB = *bytes / 1024;
    if (std::optional<std::size_t> bytes = engine::heapInUseBytes()) stats.heapKiB = *bytes / 1024;
    stats.objects = scene.objectCount();
    if (const GameLevelMgr* builder = GameLevelMgr::Existing(scene)) {
        if (const LevelTable* row = builder->CurrentLevelTable()) stats.layout = row->ID;
        // The count includes the level root itself, so a root with three childless children gives
        // 4.
        if (const engine::Object* root = builder->LevelRoot()) stats.courseObjects = subtreeSize(*root);
    }
    if (const engine::Tweens* tweens = scene.service<engine::Tweens>()) stats.tweens = tweens->activeCount();
    if (const Pool* pool = Pool::Existing(scene)) {
        stats.parked = pool->ParkedTotal();
        stats.poolEntries = pool->BookkeepingCount();
    }
    // Asked of the class, not of the scene passed in.
    stats.records = ReferencePool::OwnedTotal();
    return stats;
}

std::string FormatSessionStats(const SessionStats& stats) {
    std::ostringstream out;
    out << "stats runs=" << stats.runs << " level=" << stats.level << " layout=" << stats.layout
        << " rss_kb=" << orDash(stats.residentKiB) << " heap_kb=" << orDash(stats.heapKiB);
    out << " objects=" << stats.objects << " course=" << stats.courseObjects << " tweens=" << stats.tweens
        << " parked=" << stats.parked << " pool_entries=" << stats.poolEntries
        << " records=" << stats.records;
    return out.str();
}

} // namespace game

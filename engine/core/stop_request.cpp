/*
 * Keeps one process-wide flag that a signal handler can set and long loads can poll; relaxed
 * ordering is enough because the flag publishes no other data.
 */
#include "engine/core/stop_request.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");
} // namespace

void requestStop() noexcept {
    g_stop.store(true, std::memory_order_relaxed);
}

bool stopRequested() noexcept {
    return g_stop.load(std::memory_order_relaxed);
}

void clearStopRequest() noexcept {
    g_stop.store(false, std::memory_order_relaxed);
}

} // namespace engine

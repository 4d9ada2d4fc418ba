/*
 * Clamps a target's requested sizes and stamps it with the next serial from one shared atomic
 * counter, which starts at 1.
 */
#include "engine/render/render_target.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextSerial{1};
}

RenderTarget::RenderTarget(int width, int height, int depthBits, int samples)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_depthBits(std::max(depthBits, 0)),
      m_samples(std::max(samples, 1)), m_serial(g_nextSerial++) {}

// Delegating with samples 1 keeps a sampled target from being multisampled.
RenderTarget::RenderTarget(int width, int height, int depthBits, Sampled)
    : RenderTarget(width, height, depthBits, 1) {
    m_sampled = true;
}

RenderTarget::~RenderTarget() = default;

} // namespace engine

#pragma once
// An off-screen picture a camera can draw into: colour (RGBA8) and depth, optionally multisampled.
// The GPU side is made by the back end on first use and released with the target; read it back into
// an engine::Texture through Renderer::readPixels. A sampled target keeps its colour and depth as
// textures that a later pass reads (the post effects of engine/render/post_effects_base.h).

#include <cstdint>
#include <memory>

namespace engine {

class RenderTarget {
public:
    // Sizes below 1 become 1; samples are 1 (none) or more (the back end may lower them to what the
    // device offers); depthBits 0 means no depth buffer.
    RenderTarget(int width, int height, int depthBits = 24, int samples = 1);
    // Colour and depth (when depthBits > 0) as textures a later pass can read; never multisampled.
    struct Sampled {};
    RenderTarget(int width, int height, int depthBits, Sampled);
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    int width() const { return m_width; }
    int height() const { return m_height; }
    int depthBits() const { return m_depthBits; }
    int samples() const { return m_samples; }
    bool sampled() const { return m_sampled; }
    // Unique for the life of the process, never reused: back ends key their state by it.
    std::uint64_t serial() const { return m_serial; }

    // Back-end state attached to the target; destroyed with it (the GL back end frees its buffers).
    struct BackendState {
        virtual ~BackendState() = default;
    };
    BackendState* backendState() const { return m_backend.get(); }
    void setBackendState(std::unique_ptr<BackendState> state) { m_backend = std::move(state); }

private:
    int m_width;
    int m_height;
    int m_depthBits;
    int m_samples;
    bool m_sampled = false;
    std::uint64_t m_serial;
    std::unique_ptr<BackendState> m_backend;
};

} // namespace engine

// The renderer's baked vertex animations from the packaged resources (kept apart from drawing).

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/render/renderer.h"
#include "engine/render/vertex_animation.h"

namespace engine {

std::shared_ptr<const VertexAnimation> Renderer::vertexAnimation(std::string_view path) {
    if (auto it = m_vertexAnimations.find(path); it != m_vertexAnimations.end()) return it->second;
    std::shared_ptr<const VertexAnimation> loaded;
    if (!m_resources) {
        log::errorf("vertex animation \"", path, "\" asked for before the renderer has resources");
    } else if (auto bytes = m_resources->bytes(path, ResourceKind::Bytes)) {
        std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        loaded = VertexAnimation::decode(text, std::string(path));
    }
    m_vertexAnimations.emplace(std::string(path), loaded); // a missing animation is reported once
    return loaded;
}

} // namespace engine

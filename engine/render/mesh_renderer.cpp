/*
 * Resolves what one renderer draws with. Colours and floats come from its property block first and
 * its shared material second, while the world matrix and scale are cached together against the
 * scene's transform clock.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : RenderComponent(Kind::MeshRenderer), m_mesh(std::move(mesh)), m_material(std::move(material)) {}

bool MeshRenderer::setMesh(std::string_view builtinName) {
    auto mesh = meshes::builtin(builtinName);
    if (!mesh) return false;
    m_mesh = std::move(mesh);
    return true;
}

Color MeshRenderer::effectiveColor(std::string_view name) const {
    Color c;
    if (m_block.getColor(name, c)) return c;
    // With neither a block value nor a material, the default colour for that name is used.
    return m_material ? m_material->getColor(name) : Material::defaultColor(name);
}

float MeshRenderer::effectiveFloat(std::string_view name) const {
    float v = 0;
    if (m_block.getFloat(name, v)) return v;
    return m_material ? m_material->getFloat(name) : 0.0f;
}

void MeshRenderer::refreshWorld() const {
    const Transform& t = transform();
    // m_worldKnown forces the first computation, when m_worldAt is still 0 and proves nothing.
    if (m_worldKnown && t.chainChangedAt() <= m_worldAt) return;
    m_worldAt = scene().transformClock();
    m_worldKnown = true;
    m_world = t.localToWorld();
    // The first three columns are the object's axes in world space, so their lengths are its
    // scales: an unparented scale of (2, 1, 3) gives 3 under any rotation.
    m_worldScale = std::max(
        {glm::length(Vec3(m_world[0])), glm::length(Vec3(m_world[1])), glm::length(Vec3(m_world[2]))});
}

const Mat4& MeshRenderer::worldMatrix() const {
    refreshWorld();
    return m_world;
}

float MeshRenderer::worldScale() const {
    refreshWorld();
    return m_worldScale;
}

} // namespace engine

#include "engine/render/mesh_renderer.h"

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
    return m_material ? m_material->getColor(name) : Material::defaultColor(name);
}

float MeshRenderer::effectiveFloat(std::string_view name) const {
    float v = 0;
    if (m_block.getFloat(name, v)) return v;
    return m_material ? m_material->getFloat(name) : 0.0f;
}

} // namespace engine

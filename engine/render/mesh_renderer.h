#pragma once
// Draws a mesh with a material at its object's placement, for every camera whose culling mask holds
// the object's layer. A property block overrides the material's colours for this renderer only.

#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class MeshRenderer final : public RenderComponent {
public:
    MeshRenderer() : RenderComponent(Kind::MeshRenderer) {}
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<const Mesh>& mesh() const { return m_mesh; }
    void setMesh(std::shared_ptr<const Mesh> mesh) { m_mesh = std::move(mesh); }
    // A built-in shape ("box", "sphere", ...); an unknown name logs an error and keeps the old mesh.
    bool setMesh(std::string_view builtinName);

    // The shared material: changing it changes every renderer that uses it.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void setSharedMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

    // Per-renderer overrides (copied in and out, as blocks are small).
    void setPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    void getPropertyBlock(MaterialPropertyBlock& out) const { out = m_block; }
    const MaterialPropertyBlock& propertyBlock() const { return m_block; }
    bool hasPropertyBlock() const { return !m_block.empty(); }

    // The colour this renderer draws `name` with: the block's, else the material's.
    Color effectiveColor(std::string_view name) const;
    // The float this renderer draws `name` with: the block's, else the material's (0 when neither).
    float effectiveFloat(std::string_view name) const;

    // Within one draw queue, lower orders draw first.
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }

    // The object's world placement (Transform::localToWorld) and the largest scale along its axes,
    // worked out again only when the chain of transforms has changed since they were last asked: most
    // of what a frame draws stands still.
    const Mat4& worldMatrix() const;
    float worldScale() const;

private:
    void refreshWorld() const;

    mutable Mat4 m_world{1.0f};
    mutable float m_worldScale = 1;
    mutable std::uint64_t m_worldAt = 0; // the transform clock's reading when m_world was worked out
    mutable bool m_worldKnown = false;
    std::shared_ptr<const Mesh> m_mesh;
    std::shared_ptr<Material> m_material;
    MaterialPropertyBlock m_block;
    int m_sortingOrder = 0;
};

} // namespace engine

#pragma once
// Indexes a flat-shaded triangle list so that triangles share vertices, for programs whose colour is a
// flat varying. Such a varying takes its value from the triangle's provoking vertex (its last one in
// OpenGL ES), so only that vertex needs the triangle's normal: the other two corners may be any vertex
// at the same place. Each triangle's corners are turned (never reflected, so the winding stays) to put
// a vertex with its normal last. A software rasteriser shades every vertex it is given, so a box drawn
// this way shades 8 vertices rather than 36, a sphere about a third of its list.
//
// Only for programs that read nothing else per vertex but the position (no texture coordinates: they
// belong to a triangle's own corners and are not kept).

#include "engine/render/mesh.h"

#include <cstdint>
#include <vector>

namespace engine {

struct FlatIndexedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices; // three a triangle, the last one carrying the triangle's normal
};

// `triangles`: three vertices a triangle, all three with the triangle's normal (as Mesh holds them).
// Empty when the list needs more vertices than 16-bit indices reach (draw the list as it is then).
FlatIndexedMesh indexForFlatShading(const std::vector<MeshVertex>& triangles);

} // namespace engine

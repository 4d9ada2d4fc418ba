#pragma once
// A baked vertex animation: the positions of every vertex of a triangle mesh, sampled at evenly spaced
// frames, played on the GPU by the VertexAnimation shader (a cloth, a flag, a crowd) at the renderer's
// "_Progress". The mesh is flat-shaded like the built-in shapes: consecutive vertex triples are the
// triangles, each with its own three vertices, and normals are taken from the moved triangles.
//
// Frame k holds the pose at k / framesPerSecond seconds, so the animation lasts
// (frameCount - 1) / framesPerSecond; a loop bakes its first pose again as its last frame.
// Asset format (".bytes", little-endian; docs/assets.md):
//   "FVA1", uint32 vertexCount (a multiple of 3), uint32 frameCount (>= 2), float32 framesPerSecond,
//   vertexCount x (u, v) float32, then frameCount x vertexCount x (x, y, z) float32, frame by frame.

#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Mesh;

class VertexAnimation {
public:
    // Frame 0 is the rest pose of the drawn mesh. `positions` holds frameCount x uvs.size() points.
    // None, with an error line naming `name`, when the sizes do not fit the format's rules.
    static std::shared_ptr<const VertexAnimation> create(std::string name, std::vector<Vec2> uvs,
                                                         std::vector<Vec3> positions, float framesPerSecond);
    // None with an error line saying what is wrong: bad magic, sizes, a short or long file, a
    // non-finite number.
    static std::shared_ptr<const VertexAnimation> decode(std::string_view bytes, std::string name);
    std::string encode() const;

    VertexAnimation(const VertexAnimation&) = delete;
    VertexAnimation& operator=(const VertexAnimation&) = delete;

    const std::string& name() const { return m_name; }
    int vertexCount() const { return int(m_uvs.size()); }
    int frameCount() const { return m_frameCount; }
    float framesPerSecond() const { return m_framesPerSecond; }
    float length() const { return float(m_frameCount - 1) / m_framesPerSecond; }
    const std::vector<Vec2>& uvs() const { return m_uvs; }
    // Frame by frame, vertexCount points each.
    const std::vector<Vec3>& positions() const { return m_positions; }
    Vec3 position(int frame, int vertex) const {
        return m_positions[std::size_t(frame) * m_uvs.size() + vertex];
    }
    // The pose `seconds` into the animation (clamped to its ends), blended between the nearest frames:
    // what the shader draws for a renderer whose "_Progress" x "_AnimLen" is `seconds`.
    Vec3 positionAt(int vertex, float seconds) const;

    // The rest pose as a mesh (face normals, the baked uvs): what renderers draw and cull with.
    const std::shared_ptr<const Mesh>& mesh() const { return m_mesh; }
    // Bounds over every frame, so that no pose is culled while part of it is in view.
    Vec3 boundsMin() const { return m_min; }
    Vec3 boundsMax() const { return m_max; }
    // Unique for the life of the process; back ends key their GPU copies by it.
    std::uint64_t serial() const { return m_serial; }

private:
    VertexAnimation(std::string name, std::vector<Vec2> uvs, std::vector<Vec3> positions, int frameCount,
                    float framesPerSecond);

    std::string m_name;
    std::vector<Vec2> m_uvs;
    std::vector<Vec3> m_positions;
    int m_frameCount;
    float m_framesPerSecond;
    std::shared_ptr<const Mesh> m_mesh;
    Vec3 m_min{0, 0, 0}, m_max{0, 0, 0};
    std::uint64_t m_serial;
};

} // namespace engine

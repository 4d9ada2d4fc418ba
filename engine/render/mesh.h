#pragma once
// Triangle meshes made in code. Every triangle has its own three vertices and its face normal, so
// shapes read as flat-shaded low-poly facets. Triangles wind so that the cross product
// (b - a) x (c - a) points out of the shape.
//
// Built-in shapes by name: "box", "sphere", "capsule", "cylinder", "cone", "plane", "quad", "torus".
// Unit sizes as game editors use: box 1 x 1 x 1, sphere diameter 1, capsule height 2 and diameter 1
// (along y), cylinder height 2 and diameter 1, cone height 1 and base diameter 1 (apex up), torus outer
// diameter 1 with tube radius 0.15 lying in xz, all centred on the origin; plane 10 x 10 on xz facing +y,
// quad 1 x 1 on xy facing -z.

#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv; // (0, 0) is the texture's top left
};

class Mesh {
public:
    explicit Mesh(std::string name, std::vector<MeshVertex> vertices = {});
    // Not copyable: the serial names one GPU copy.
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return m_name; }
    const std::vector<MeshVertex>& vertices() const { return m_vertices; }
    std::size_t triangleCount() const { return m_vertices.size() / 3; }
    // Axis-aligned bounds in the mesh's own space.
    Vec3 boundsMin() const { return m_min; }
    Vec3 boundsMax() const { return m_max; }
    // Unique for the life of the process; back ends key their GPU copies by it.
    std::uint64_t serial() const { return m_serial; }

    // A coarser version the renderer draws while the mesh covers few pixels (far away, in the fog).
    const std::shared_ptr<const Mesh>& lowDetail() const { return m_lowDetail; }
    void setLowDetail(std::shared_ptr<const Mesh> mesh) { m_lowDetail = std::move(mesh); }

    // Appends one triangle with its face normal (its winding gives the outside).
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 uvA = {0, 0}, Vec2 uvB = {1, 0},
                     Vec2 uvC = {1, 1});
    // Two triangles a-b-c and a-c-d.
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);

private:
    std::string m_name;
    std::vector<MeshVertex> m_vertices;
    Vec3 m_min{0, 0, 0};
    Vec3 m_max{0, 0, 0};
    std::uint64_t m_serial;
    std::shared_ptr<const Mesh> m_lowDetail;
};

namespace meshes {
std::shared_ptr<const Mesh> box();
std::shared_ptr<const Mesh> sphere(int segments = 10, int rings = 6);
std::shared_ptr<const Mesh> capsule(int segments = 10, int capRings = 3);
std::shared_ptr<const Mesh> cylinder(int segments = 10);
std::shared_ptr<const Mesh> cone(int segments = 10);
std::shared_ptr<const Mesh> plane(int cells = 10);
std::shared_ptr<const Mesh> quad();
std::shared_ptr<const Mesh> torus(int segments = 12, int tubeSegments = 6);

// A built-in shape by its name, made once and shared, with a coarser low-detail version for the round
// ones; none (with an error line) for an unknown name.
std::shared_ptr<const Mesh> builtin(std::string_view name);
} // namespace meshes

} // namespace engine

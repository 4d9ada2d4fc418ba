/*
 * Builds flat-shaded meshes as plain runs of three vertices per triangle, without an index list.
 * The shapes below all end in addTriangle, which works out the face normal, drops triangles
 * without area and keeps the bounds up to date. The solids and the plane reach it through
 * addFacing, which picks the winding from an outward direction, and the round ones other than the
 * torus are a profile turned about +y by revolve. A lookup by name makes each shape on its first
 * request and hands out that same mesh from then on.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <utility>

namespace engine {

namespace {
// Atomic, so meshes made on different threads still get different serials. Counting starts at 1,
// so no mesh gets 0.
std::atomic<std::uint64_t> g_nextSerial{1};
constexpr float kPi = 3.14159265358979f;
} // namespace

// Takes the vertices as they are: normals are not recomputed and degenerate triangles are not
// dropped, unlike in addTriangle.
Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices)
    : m_name(std::move(name)), m_vertices(std::move(vertices)), m_serial(g_nextSerial++) {
    // Seeded from a real vertex, because the zero defaults would pull the origin into the bounds.
    // An empty mesh keeps both corners at zero.
    if (!m_vertices.empty()) m_min = m_max = m_vertices.front().position;
    for (const MeshVertex& v : m_vertices) {
        m_min = glm::min(m_min, v.position);
        m_max = glm::max(m_max, v.position);
    }
}

void Mesh::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 uvA, Vec2 uvB, Vec2 uvC) {
    Vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    // The length is twice the triangle's area. Written as a negated test so that a NaN length is
    // turned away too, before the division.
    if (!(length > 1e-9f)) return; // a degenerate triangle (a pole of a revolved shape) draws nothing
    n /= length;
    // Must come before the vertices are appended, as an empty list is what marks the first
    // triangle.
    if (m_vertices.empty()) m_min = m_max = a;
    for (const Vec3& p : {a, b, c}) {
        m_min = glm::min(m_min, p);
        m_max = glm::max(m_max, p);
    }
    m_vertices.push_back({a, n, uvA});
    m_vertices.push_back({b, n, uvB});
    m_vertices.push_back({c, n, uvC});
}

// The uvs treat a, b, c, d as bottom left, top left, top right and bottom right, with v growing
// downwards.
void Mesh::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    addTriangle(a, b, c, {0, 1}, {0, 0}, {1, 0});
    addTriangle(a, c, d, {0, 1}, {1, 0}, {1, 1});
}

namespace meshes {

namespace {

// Adds a triangle wound so that its normal points along `outward`.
void addFacing(Mesh& mesh, const Vec3& a, Vec3 b, Vec3 c, const Vec3& outward) {
    // Swapping two corners flips the sign of the cross product, so callers may give corners in
    // either order. The uvs are addTriangle's defaults and follow the final order.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, c);
    mesh.addTriangle(a, b, c);
}

// A profile (radius, height) from bottom to top revolved about +y; faces point away from `centre`
// (every revolved shape here is convex).
std::shared_ptr<Mesh> revolve(std::string name, const std::vector<Vec2>& profile, int segments) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    auto at = [&](std::size_t i, int j) {
        float angle = 2 * kPi * float(j) / float(segments);
        return Vec3(profile[i].x * std::cos(angle), profile[i].y, profile[i].x * std::sin(angle));
    };
    float centreY = (profile.front().y + profile.back().y) * 0.5f;
    // Each band between two profile points gives two triangles per segment. Where one point lies
    // on the axis, two corners coincide and addTriangle drops one of the pair: a sphere of 10
    // segments and 6 rings gets 4 * 20 + 2 * 10 = 100 triangles.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            Vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            Vec3 centroid = (a + b + c + d) * 0.25f;
            Vec3 outward = centroid - Vec3(0, centreY, 0);
            // Caps face straight down or up, whatever their centroid's sideways offset.
            if (profile[i].y == profile[i + 1].y) outward = Vec3(0, profile[i].y < centreY ? -1.0f : 1.0f, 0);
            addFacing(*mesh, a, b, c, outward);
            addFacing(*mesh, a, c, d, outward);
        }
    }
    return mesh;
}

// Angles run from the bottom pole: 0 gives (0, centreY - radius), pi / 2 the widest point and pi
// the top, which is the bottom-to-top order revolve expects. `steps` must be above 0, and steps +
// 1 points come back.
std::vector<Vec2> arc(float radius, float centreY, float fromAngle, float toAngle, int steps) {
    std::vector<Vec2> points;
    for (int i = 0; i <= steps; ++i) {
        float t = fromAngle + (toAngle - fromAngle) * float(i) / float(steps);
        // sin(pi) in floats is not quite 0: a pole left a hair off the axis would keep a ring of
        // sliver triangles that cover no pixel but still cost their vertices.
        float r = radius * std::sin(t);
        points.push_back({std::abs(r) < 1e-6f * radius ? 0.0f : r, centreY - radius * std::cos(t)});
    }
    return points;
}

int atLeast(int value, int minimum) {
    return value < minimum ? minimum : value;
}

} // namespace

std::shared_ptr<const Mesh> box() {
    auto mesh = std::make_shared<Mesh>("box");
    const float h = 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        // Taking the axes in cyclic order makes u x v equal the face's own axis, so the + side is
        // already wound outwards and addFacing swaps corners on the - side.
        Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n = axes[axis] * side;
            Vec3 centre = n * h;
            Vec3 a = centre - u * h - v * h, b = centre + u * h - v * h, c = centre + u * h + v * h,
                 d = centre - u * h + v * h;
            addFacing(*mesh, a, b, c, n);
            addFacing(*mesh, a, c, d, n);
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> sphere(int segments, int rings) {
    // With a single ring both profile points would be poles on the axis and every triangle would
    // be dropped, hence at least 2.
    return revolve("sphere", arc(0.5f, 0.0f, 0.0f, kPi, atLeast(rings, 2)), atLeast(segments, 3));
}

std::shared_ptr<const Mesh> capsule(int segments, int capRings) {
    int rings = atLeast(capRings, 1);
    std::vector<Vec2> profile = arc(0.5f, -0.5f, 0.0f, kPi / 2, rings);
    std::vector<Vec2> top = arc(0.5f, 0.5f, kPi / 2, kPi, rings);
    // The lower arc ends at (0.5, -0.5) and the upper one starts at (0.5, 0.5), so joining the
    // lists makes the straight side as one more band.
    profile.insert(profile.end(), top.begin(), top.end());
    return revolve("capsule", profile, atLeast(segments, 3));
}

std::shared_ptr<const Mesh> cylinder(int segments) {
    return revolve("cylinder", {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, atLeast(segments, 3));
}

std::shared_ptr<const Mesh> cone(int segments) {
    return revolve("cone", {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, atLeast(segments, 3));
}

std::shared_ptr<const Mesh> plane(int cells) {
    cells = atLeast(cells, 1);
    auto mesh = std::make_shared<Mesh>("plane");
    float step = 10.0f / float(cells);
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            // With the default 10 cells the step is 1 and the corners run from -5 to 5 on both
            // axes, 200 triangles in all.
            float x0 = -5 + step * float(i), z0 = -5 + step * float(j);
            Vec3 a{x0, 0, z0}, b{x0 + step, 0, z0}, c{x0 + step, 0, z0 + step}, d{x0, 0, z0 + step};
            addFacing(*mesh, a, b, c, {0, 1, 0});
            addFacing(*mesh, a, c, d, {0, 1, 0});
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> quad() {
    auto mesh = std::make_shared<Mesh>("quad");
    // Corners bottom left, top left, top right, bottom right as seen from -z; uv (0,0) at the top left.
    Vec3 bl{-0.5f, -0.5f, 0}, tl{-0.5f, 0.5f, 0}, tr{0.5f, 0.5f, 0}, br{0.5f, -0.5f, 0};
    // Calls addTriangle directly, since addFacing passes no uvs. The winding is therefore set by
    // hand: up x right points along -z.
    mesh->addTriangle(bl, tl, tr, {0, 1}, {0, 0}, {1, 0});
    mesh->addTriangle(bl, tr, br, {0, 1}, {1, 0}, {1, 1});
    return mesh;
}

std::shared_ptr<const Mesh> torus(int segments, int tubeSegments) {
    segments = atLeast(segments, 3);
    tubeSegments = atLeast(tubeSegments, 3);
    auto mesh = std::make_shared<Mesh>("torus");
    // The centre line has radius 0.35, so the tube's outer edge lies at 0.35 + 0.15 = 0.5.
    const float tube = 0.15f, ring = 0.5f - tube;
    auto ringCentre = [&](int i) {
        float u = 2 * kPi * float(i) / float(segments);
        return Vec3(ring * std::cos(u), 0, ring * std::sin(u));
    };
    auto at = [&](int i, int j) {
        float u = 2 * kPi * float(i) / float(segments), v = 2 * kPi * float(j) / float(tubeSegments);
        float r = ring + tube * std::cos(v);
        return Vec3(r * std::cos(u), tube * std::sin(v), r * std::sin(u));
    };
    for (int i = 0; i < segments; ++i) {
        // A torus is not convex, and faces around the hole point towards the axis. Outward is thus
        // measured from the tube's centre line at this segment, not from the middle of the whole
        // shape.
        Vec3 middle = (ringCentre(i) + ringCentre(i + 1)) * 0.5f;
        for (int j = 0; j < tubeSegments; ++j) {
            Vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            Vec3 outward = (a + b + c + d) * 0.25f - middle;
            addFacing(*mesh, a, b, c, outward);
            addFacing(*mesh, a, c, d, outward);
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> builtin(std::string_view name) {
    using Maker = std::function<std::shared_ptr<const Mesh>()>;
    auto withLowDetail = [](std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Mesh> low) {
        // Just made here and not yet shared, so attaching its coarse version is safe.
        std::const_pointer_cast<Mesh>(mesh)->setLowDetail(std::move(low));
        return mesh;
    };
    static const std::pair<std::string_view, Maker> kMakers[] = {
        {"box", [] { return box(); }},
        // Spheres and capsules, the most common small things far away (heads, eyes, crowns of trees,
        // bodies), go one step further: a few pixels across, four sides look as round as six.
        {"sphere", [&] { return withLowDetail(sphere(), withLowDetail(sphere(6, 4), sphere(4, 3))); }},
        {"capsule", [&] { return withLowDetail(capsule(), withLowDetail(capsule(6, 2), capsule(4, 1))); }},
        {"cylinder", [&] { return withLowDetail(cylinder(), cylinder(6)); }},
        {"cone", [&] { return withLowDetail(cone(), cone(6)); }},
        {"plane", [] { return plane(); }},
        {"quad", [] { return quad(); }},
        {"torus", [&] { return withLowDetail(torus(), torus(8, 4)); }},
    };
    // One slot per entry of the table above, null until that shape is first asked for. Later calls
    // return the same pointer, so the serial stays the same as well.
    static std::shared_ptr<const Mesh> made[std::size(kMakers)];
    for (std::size_t i = 0; i < std::size(kMakers); ++i) {
        if (kMakers[i].first != name) continue;
        if (!made[i]) made[i] = kMakers[i].second();
        return made[i];
    }
    // Reached when no name matches exactly, case included. Nothing is remembered, so each such
    // call logs again, and the caller has to handle the null.
    log::errorf("meshes: no built-in mesh named \"", name, "\"");
    return nullptr;
}

} // namespace meshes

} // namespace engine

// Built-in meshes: closed flat-shaded shapes whose faces point outwards, at their documented sizes.

#include "engine/render/mesh.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

// Each mesh is a plain list of vertices, three to a triangle with no index list, so the checks
// walk it in steps of three. The flat normal is read from the first vertex of a triangle and
// stands for the whole face.
TEST(Meshes, EveryFaceOfEveryShapePointsOutwards) {
    struct Case {
        const char* name;
        Vec3 min, max;
    };
    const Case cases[] = {
        {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"torus", {-0.5f, -0.15f, -0.5f}, {0.5f, 0.15f, 0.5f}},
        {"plane", {-5, 0, -5}, {5, 0, 5}},
        {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        auto mesh = meshes::builtin(c.name);
        ASSERT_TRUE(mesh) << c.name;
        ASSERT_GT(mesh->triangleCount(), 0u) << c.name;
        EXPECT_EQ(mesh->vertices().size() % 3, 0u);
        // The tolerance of 0.05 leaves room for round shapes, whose facets need not have a vertex
        // exactly at the extreme of the ideal surface.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh->boundsMin()[k], c.min[k], 0.05f) << c.name;
            EXPECT_NEAR(mesh->boundsMax()[k], c.max[k], 0.05f) << c.name;
        }
        const auto& v = mesh->vertices();
        for (std::size_t i = 0; i < v.size(); i += 3) {
            Vec3 a = v[i].position, b = v[i + 1].position, cc = v[i + 2].position;
            Vec3 n = v[i].normal;
            // The winding agrees with the normal: what the back end's culling relies on.
            EXPECT_GT(glm::dot(glm::cross(b - a, cc - a), n), 0) << c.name << " triangle " << i / 3;
            // No slivers (a pole a hair off the axis): they cover nothing and still cost their vertices.
            EXPECT_GT(glm::length(glm::cross(b - a, cc - a)), 1e-4f) << c.name << " triangle " << i / 3;
            // The outward test compares the normal with the direction from an inner point to the
            // face. The origin serves for the closed shapes without a hole; plane and quad pass
            // through it, which would give a dot product of 0, so they check a fixed direction
            // instead.
            Vec3 centroid = (a + b + cc) / 3.0f;
            Vec3 from{0, 0, 0};
            std::string name = c.name;
            if (name == "plane") {
                EXPECT_GT(n.y, 0.99f);
                continue;
            }
            if (name == "quad") {
                EXPECT_LT(n.z, -0.99f);
                continue;
            }
            // The origin lies in the hole of the torus, where faces on the inner side rightly
            // point towards it. The reference is therefore the nearest point of the ring inside
            // the tube: outer radius 0.5 less tube radius 0.15 gives 0.35.
            if (name == "torus") {
                Vec3 level{centroid.x, 0, centroid.z};
                from = glm::normalize(level) * 0.35f; // the tube's centre line
            }
            EXPECT_GT(glm::dot(n, centroid - from), 0) << c.name << " triangle " << i / 3 << " faces inwards";
        }
    }
}

TEST(Meshes, BuiltinsAreMadeOnceAndUnknownNamesAreErrors) {
    // Comparing the returned pointers proves that both calls hand out one mesh, not two equal
    // ones.
    EXPECT_EQ(meshes::builtin("sphere"), meshes::builtin("sphere"));
    EXPECT_NE(meshes::builtin("sphere")->serial(), meshes::builtin("box")->serial());
    test::LogCapture log;
    EXPECT_EQ(meshes::builtin("dodecahedron"), nullptr);
    EXPECT_TRUE(log.hasError("no built-in mesh named \"dodecahedron\""));
}

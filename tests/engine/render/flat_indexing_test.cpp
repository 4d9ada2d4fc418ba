// Flat indexing: the same triangles, wound the same way, each ending on a vertex with its own normal,
// with far fewer vertices than the list they come from.

#include "engine/render/flat_indexing.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The indexed triangle `t` is the list's triangle `t` turned: the same corners in the same cyclic
// order (so the same winding), and its last vertex has the triangle's normal.
void expectSameTriangles(const std::vector<MeshVertex>& list, const FlatIndexedMesh& indexed,
                         const char* name) {
    ASSERT_EQ(indexed.indices.size(), list.size()) << name;
    for (std::size_t t = 0; t < list.size(); t += 3) {
        const MeshVertex& last = indexed.vertices.at(indexed.indices[t + 2]);
        EXPECT_EQ(last.normal, list[t].normal) << name << " triangle " << t / 3;
        int turn = -1;
        for (int k = 0; k < 3; ++k)
            if (indexed.vertices.at(indexed.indices[t]).position == list[t + std::size_t(k)].position)
                turn = k;
        ASSERT_GE(turn, 0) << name << " triangle " << t / 3;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(indexed.vertices.at(indexed.indices[t + std::size_t(k)]).position,
                      list[t + std::size_t((turn + k) % 3)].position)
                << name << " triangle " << t / 3 << " corner " << k;
    }
}

} // namespace

TEST(FlatIndexing, KeepsEveryBuiltInShapeAndSharesItsVertices) {
    for (const char* name : {"box", "sphere", "capsule", "cylinder", "cone", "torus", "plane", "quad"}) {
        for (bool low : {false, true}) {
            auto mesh = meshes::builtin(name);
            ASSERT_TRUE(mesh) << name;
            if (low && !mesh->lowDetail()) continue;
            const Mesh& shape = low ? *mesh->lowDetail() : *mesh;
            FlatIndexedMesh indexed = indexForFlatShading(shape.vertices());
            expectSameTriangles(shape.vertices(), indexed, name);
            EXPECT_LE(indexed.vertices.size(), shape.vertices().size() * 2 / 3) << name;
        }
    }
    // Six faces and eight corners: nearly every face finds a corner of its own (8 at best).
    EXPECT_LE(indexForFlatShading(meshes::builtin("box")->vertices()).vertices.size(), 12u);
}

TEST(FlatIndexing, TrianglesOfManyNormalsAtOnePointEachGetTheirOwn) {
    // A fan of triangles around one centre, each tilted its own way: the centre is shared as a
    // corner, but every triangle still ends on a vertex of its own normal.
    Mesh fan("fan");
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785398f, b = float(i + 1) * 0.785398f;
        fan.addTriangle({0, float(i) * 0.1f, 0}, {std::cos(b), 0, std::sin(b)},
                        {std::cos(a), 0, std::sin(a)});
        fan.addTriangle({0, 1, 0}, {std::cos(b), 0.5f, std::sin(b)}, {std::cos(a), 0.5f, std::sin(a)});
    }
    FlatIndexedMesh indexed = indexForFlatShading(fan.vertices());
    expectSameTriangles(fan.vertices(), indexed, "fan");
}

TEST(FlatIndexing, NothingForAnEmptyListOrOneBeyondSixteenBitIndices) {
    EXPECT_TRUE(indexForFlatShading({}).indices.empty());
    // Separate triangles, no corner shared: 3 vertices each, past 65,535 at 21,846 triangles.
    std::vector<MeshVertex> apart;
    for (int t = 0; t < 22000; ++t)
        for (int k = 0; k < 3; ++k)
            apart.push_back({{float(t), float(k), 0}, {0, 0, 1}, {0, 0}});
    FlatIndexedMesh indexed = indexForFlatShading(apart);
    EXPECT_TRUE(indexed.indices.empty());
    EXPECT_TRUE(indexed.vertices.empty());
}

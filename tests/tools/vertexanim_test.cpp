// The baked flag: every animation the build lists is in the catalogue, the loop has no seam, the pole
// edge stays where the pole is while the free end swings, and the bytes are the same on every run and
// read back as written.

#include "engine/render/vertex_animation.h"
#include "tools/vertexanim/bakes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

TEST(VertexAnimBakes, TheBuildsListAndTheCatalogueAgree) {
    std::stringstream listed(FROG_BAKED_ANIMATIONS);
    std::vector<std::string> names;
    for (std::string name; std::getline(listed, name, ',');)
        names.push_back(name);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        EXPECT_NE(vertexanim::bake(name), nullptr) << name;
    EXPECT_EQ(names.size(), vertexanim::bakeCatalogue().size());
    EXPECT_EQ(vertexanim::bake("no_such_bake"), nullptr);
}

TEST(VertexAnimBakes, TheFlagLoopsWithoutASeamAndWavesOnlyAwayFromItsPole) {
    auto flag = vertexanim::bake("flag_wave");
    ASSERT_NE(flag, nullptr);
    vertexanim::FlagRecipe recipe;
    const int last = flag->frameCount() - 1;
    EXPECT_NEAR(flag->length(), recipe.period, 1e-5f);
    float poleDrift = 0, endSwing = 0;
    for (int v = 0; v < flag->vertexCount(); ++v) {
        EXPECT_EQ(flag->position(last, v), flag->position(0, v)) << "vertex " << v;
        const engine::Vec3 rest = flag->position(0, v);
        for (int f = 1; f < last; ++f) {
            float moved = glm::length(flag->position(f, v) - rest);
            if (flag->uvs()[v].x == 0) poleDrift = std::max(poleDrift, moved);
            if (flag->uvs()[v].x == 1) endSwing = std::max(endSwing, moved);
        }
    }
    EXPECT_LT(poleDrift, 1e-6f) << "the pole holds its edge";
    EXPECT_GT(endSwing, recipe.amplitude) << "the free end swings through the wave";
    // It stays a flag of its size: no point leaves a box a little larger than the cloth.
    EXPECT_GE(flag->boundsMin().x, -1e-6f);
    EXPECT_LE(flag->boundsMax().x, recipe.width + 1e-5f);
    EXPECT_LE(flag->boundsMax().z - flag->boundsMin().z, 3 * recipe.amplitude);
}

TEST(VertexAnimBakes, TheBytesAreTheSameEveryRunAndReadBackAsWritten) {
    std::string first = vertexanim::bake("flag_wave")->encode();
    EXPECT_EQ(vertexanim::bake("flag_wave")->encode(), first);
    auto decoded = engine::VertexAnimation::decode(first, "flag_wave");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->positions(), vertexanim::bake("flag_wave")->positions());
}

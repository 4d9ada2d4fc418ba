#include "tools/vertexanim/bakes.h"

#include "engine/io/file_system.h"

#include <cmath>

namespace vertexanim {

namespace {

constexpr float kTau = 6.28318530718f;

// Where the cloth point at (u, v) (0..1 from the pole, 0..1 from the bottom) is at `seconds`.
engine::Vec3 flagPoint(const FlagRecipe& r, float u, float v, float seconds) {
    float phase = kTau * (seconds / r.period - r.wavesAlong * u); // crests travel away from the pole
    // The pole holds its edge still; the free end swings widest. A faster ripple runs over the main
    // wave, a little different along the height, so the cloth does not move as one sheet.
    float swing = r.amplitude * std::pow(u, 1.3f);
    float z = swing * std::sin(phase) + 0.25f * swing * std::sin(2 * phase + 2.5f * v);
    // The cloth keeps its length: where it bends out of the plane, its end comes closer to the pole.
    float x = r.width * u * (1 - 0.05f * u * (1 + std::cos(phase)));
    // The free corner droops a little more at the bottom than at the top.
    float y = r.height * v - 0.08f * r.height * u * u * (1.2f - v);
    return {x, y, z};
}

} // namespace

const std::vector<BakeInfo>& bakeCatalogue() {
    static const std::vector<BakeInfo> catalogue = {
        {"flag_wave", "a 1.6 x 1 flag on a pole at its left edge, waving in a steady wind, 1.2 s loop"},
    };
    return catalogue;
}

std::shared_ptr<const engine::VertexAnimation> bake(std::string_view name) {
    if (name == "flag_wave") return bakeFlag(FlagRecipe{}, std::string(name));
    return nullptr;
}

std::shared_ptr<const engine::VertexAnimation> bakeFlag(const FlagRecipe& r, std::string name) {
    // Each cell is two triangles with their own corners (flat-shaded facets); corners listed once.
    struct Corner {
        int column, row;
    };
    std::vector<Corner> corners;
    for (int row = 0; row < r.rows; ++row) {
        for (int column = 0; column < r.columns; ++column) {
            Corner a{column, row}, b{column + 1, row}, c{column + 1, row + 1}, d{column, row + 1};
            for (Corner k : {a, d, c, a, c, b})
                corners.push_back(k);
        }
    }
    auto uOf = [&](const Corner& k) { return float(k.column) / float(r.columns); };
    auto vOf = [&](const Corner& k) { return float(k.row) / float(r.rows); };
    std::vector<engine::Vec2> uvs;
    for (const Corner& k : corners)
        uvs.push_back({uOf(k), 1 - vOf(k)}); // (0, 0) is the texture's top left
    const float framesPerSecond = float(r.frames - 1) / r.period;
    std::vector<engine::Vec3> positions;
    positions.reserve(corners.size() * std::size_t(r.frames));
    for (int frame = 0; frame < r.frames; ++frame) {
        // The last frame is the first again, exactly, so the loop has no seam.
        float seconds = frame == r.frames - 1 ? 0.0f : float(frame) / framesPerSecond;
        for (const Corner& k : corners)
            positions.push_back(flagPoint(r, uOf(k), vOf(k), seconds));
    }
    return engine::VertexAnimation::create(std::move(name), std::move(uvs), std::move(positions),
                                           framesPerSecond);
}

bool writeBake(const std::string& path, const engine::VertexAnimation& animation, std::string& error) {
    engine::PosixFileSystem fs;
    if (engine::IoStatus written = engine::writeFileAtomic(fs, path, animation.encode()); !written) {
        error = written.reason();
        return false;
    }
    return true;
}

} // namespace vertexanim

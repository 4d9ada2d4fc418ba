#pragma once
// Recipes of the baked vertex animations the scenery plays, by name: each is simulated in code and
// sampled into frames (the same bytes on every run).

#include "engine/render/vertex_animation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vertexanim {

struct BakeInfo {
    std::string_view name;
    std::string_view look;
};

const std::vector<BakeInfo>& bakeCatalogue();

// The named animation; none for an unknown name.
std::shared_ptr<const engine::VertexAnimation> bake(std::string_view name);

// A flag of `columns` x `rows` cells, `width` x `height` units in the xy plane, fixed along its pole
// edge (x = 0, from y = 0 up to `height`) and waving in z, one wave period over the whole loop.
struct FlagRecipe {
    int columns = 16;
    int rows = 8;
    float width = 1.6f;
    float height = 1.0f;
    float period = 1.2f; // seconds of one wave; the loop's length
    int frames = 25;     // the last one repeats the first
    float amplitude = 0.3f;
    float wavesAlong = 1.2f; // wave crests along the flag at any moment
};
std::shared_ptr<const engine::VertexAnimation> bakeFlag(const FlagRecipe& recipe, std::string name);

// Writes `animation` to `path` atomically; false with the reason in `error`.
bool writeBake(const std::string& path, const engine::VertexAnimation& animation, std::string& error);

} // namespace vertexanim

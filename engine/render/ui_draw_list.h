#pragma once
// What the UI canvas hands the renderer each frame: textured quads in screen pixels (origin bottom left),
// in back-to-front order. The canvas fills it; a renderer back end draws it over the 3D scene.

#include "engine/core/math.h"

#include <vector>

namespace engine {

struct Texture;

struct UiQuad {
    Vec2 corners[4]; // bottom left, bottom right, top right, top left, in screen pixels
    Vec2 uvs[4];     // texture coordinates per corner, (0,0) the texture's top left
    Color color;     // multiplies the texture; a null texture draws flat colour
    const Texture* texture = nullptr;
    // Scissor rectangle in screen pixels (x, y, width, height); width < 0 means none.
    Vec4 clip{0, 0, -1, -1};
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); } // keeps capacity: no allocation per frame once warm
};

} // namespace engine

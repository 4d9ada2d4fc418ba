#pragma once
// Scene-wide look: linear fog, ambient light and the sky material. The level builder colours the fog
// and sets the sky's "_Tint" here (through the Renderer service).

#include "engine/core/math.h"
#include "engine/render/material.h"

#include <memory>

namespace engine {

// Linear fog by distance in front of the camera: none before `start`, all fog colour from `end` on.
struct Fog {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float start = 50.0f;
    float end = 100.0f;
};

struct RenderSettings {
    Fog fog;
    Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
    // Drawn by cameras that clear to the sky; a Sky material (its "_Tint" at the top of the screen,
    // "_HorizonColor" at the bottom). The renderer starts with a light blue one.
    std::shared_ptr<Material> skybox;
    // Meshes with a low-detail version draw it while they cover fewer pixels across than this
    // (0: always full detail).
    float lowDetailPixels = 48.0f;
    // ... and the low-detail version's own coarser one (when it has one) below this.
    float lowestDetailPixels = 8.0f;
};

} // namespace engine

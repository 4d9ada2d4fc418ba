#pragma once
// An RGBA8 image the renderer can draw: sprites, font atlases, captured frames.
// The pixels live on the CPU side; a GPU back end uploads them when `revision` changes and keeps its
// own handle in `backendId`, so the null renderer and tests need no graphics device.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4, rows from the top
    std::uint32_t revision = 0;       // bump after changing pixels
    bool linearFilter = true;
    std::uint32_t backendId = 0; // set and owned by the GPU back end; 0 = not uploaded

    bool empty() const { return width <= 0 || height <= 0; }
};

} // namespace engine

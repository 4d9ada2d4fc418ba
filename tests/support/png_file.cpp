/*
 * Decodes an image file into an engine texture through stb_image, asking for four channels per
 * pixel; a failed decode returns without pixels assigned.
 */
#include "tests/support/png_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

namespace test {

engine::Texture loadPng(const std::string& path) {
    engine::Texture t;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &t.width, &t.height, &channels, 4);
    if (!data) return t;
    t.pixels.assign(data, data + std::size_t(t.width) * std::size_t(t.height) * 4);
    stbi_image_free(data);
    return t;
}

} // namespace test

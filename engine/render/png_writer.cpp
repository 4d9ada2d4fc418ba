/*
 * Encodes a texture as PNG in memory, then hands the finished bytes to writeFileAtomic, so a
 * failed encoding never reaches the file. STBI_WRITE_NO_STDIO leaves out stb's own file output.
 */
#include "engine/render/png_writer.h"

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/render/texture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

namespace {
// stb may deliver the file in several pieces, so each call appends to the string behind `context`.
void appendToString(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}
} // namespace

bool writePng(FileSystem& fs, const Texture& texture, const std::string& path) {
    // stb gets a bare pointer and reads width x height x 4 bytes from it: a 2 x 3 picture must
    // hold exactly 24.
    if (texture.empty() ||
        texture.pixels.size() != std::size_t(texture.width) * std::size_t(texture.height) * 4) {
        log::errorf("writePng: \"", path, "\": the picture is empty or its pixels do not match ",
                    texture.width, " x ", texture.height);
        return false;
    }
    std::string encoded;
    if (!stbi_write_png_to_func(appendToString, &encoded, texture.width, texture.height, 4,
                                texture.pixels.data(), texture.width * 4)) {
        log::errorf("writePng: \"", path, "\" cannot be encoded");
        return false;
    }
    if (IoStatus written = writeFileAtomic(fs, path, encoded); !written) {
        log::errorf("writePng: writing \"", path, "\" failed: ", written.reason());
        return false;
    }
    return true;
}

} // namespace engine

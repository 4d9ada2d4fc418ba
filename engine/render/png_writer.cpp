#include "engine/render/png_writer.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <cstdio>
#include <stb_image_write.h>

namespace engine {

namespace {
struct Output {
    std::FILE* file;
    bool failed = false;
};
void appendToFile(void* context, void* data, int size) {
    auto* out = static_cast<Output*>(context);
    if (std::fwrite(data, 1, std::size_t(size), out->file) != std::size_t(size)) out->failed = true;
}
} // namespace

bool writePng(const Texture& texture, const std::string& path) {
    if (texture.empty() ||
        texture.pixels.size() != std::size_t(texture.width) * std::size_t(texture.height) * 4) {
        log::errorf("writePng: \"", path, "\": the picture is empty or its pixels do not match ",
                    texture.width, " x ", texture.height);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log::errorf("writePng: cannot open \"", path, "\" for writing");
        return false;
    }
    Output out{file};
    int ok = stbi_write_png_to_func(appendToFile, &out, texture.width, texture.height, 4,
                                    texture.pixels.data(), texture.width * 4);
    bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    bool closed = std::fclose(file) == 0;
    if (!ok || out.failed || !flushed || !closed) {
        log::errorf("writePng: writing \"", path, "\" failed");
        std::remove(path.c_str());
        return false;
    }
    return true;
}

} // namespace engine

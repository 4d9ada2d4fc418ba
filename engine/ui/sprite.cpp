/*
 * Decodes image bytes into RGBA textures with stb_image and wraps textures as sprites. A file is
 * read through the file system and its bytes go on to the decoder, with the path serving as the
 * texture's name. The size-only variant fills in the dimensions but no pixels. Failures end in a
 * null pointer, which `fromTexture` accepts and passes on as null.
 */
#include "engine/ui/sprite.h"

#include "engine/core/log.h"
#include "engine/io/file_system.h"

#include <climits>
#include <cstring>
#include <iterator>

// Static so that another module using stb_image cannot clash with these definitions at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

// A 32 x 32 rectangle at (64, 0) in a 128 x 64 texture gives (0.5, 0, 0.75, 0.5). Without a usable
// texture the full range is returned, which avoids dividing by a zero size.
Vec4 Sprite::uv() const {
    if (!texture || texture->empty()) return {0, 0, 1, 1};
    float w = float(texture->width), h = float(texture->height);
    return {rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, std::string name) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name.empty() ? texture->name : std::move(name);
    sprite->rect = {0, 0, float(texture->width), float(texture->height)};
    // Moved last, because the name and the rectangle above are still read from `texture`.
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Texture> decodeTexture(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    // stb_image takes the length as an int, so a larger buffer would not survive the cast below.
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) {
        log::errorf("image is empty or too large: ", name);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 requests four channels whatever the file holds, and `channels` receives the
    // file's own count. That is why the copy below multiplies by 4 and not by `channels`.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        log::errorf("cannot decode image ", name, ": ", stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = w;
    texture->height = h;
    texture->pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    texture->revision = 1;
    stbi_image_free(pixels);
    return texture;
}

std::shared_ptr<Texture> decodeTextureSize(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) {
        log::errorf("image is empty or too large: ", name);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // Damage in the pixel data beyond the header can go unnoticed here and still make
    // `decodeTexture` fail.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0) {
        log::errorf("cannot decode image ", name, ": ", stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = w;
    texture->height = h;
    return texture;
}

std::shared_ptr<Texture> loadTextureFile(FileSystem& fs, const std::string& path) {
    auto bytes = readBytes(fs, path, "image");
    return bytes ? decodeTexture(*bytes, path) : nullptr;
}

} // namespace engine

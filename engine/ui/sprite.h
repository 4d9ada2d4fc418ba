#pragma once
// A sprite: a rectangle of a texture that images show. Textures come from PNG files (or bytes) through
// stb_image; several sprites may share one texture (an atlas).

#include "engine/render/texture.h"
#include "engine/ui/rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileSystem;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Pixels of the texture, origin at its top left (rows run down, as the texture stores them).
    Rect rect;

    // Native size in canvas units: one unit per texture pixel.
    Vec2 size() const { return rect.size(); }
    // Texture coordinates (u0, v0 of the top left, u1, v1 of the bottom right).
    Vec4 uv() const;
    // The whole texture as one sprite; null for a null texture.
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, std::string name = {});
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Decodes PNG (or any format stb_image reads) into RGBA8; null with an error line naming `name` on failure.
std::shared_ptr<Texture> decodeTexture(const std::vector<std::uint8_t>& bytes, const std::string& name);
// Only the size of such an image, read from its header: a texture without pixels, for a display that
// draws nothing. Null with an error line when the header is not an image's.
std::shared_ptr<Texture> decodeTextureSize(const std::vector<std::uint8_t>& bytes, const std::string& name);
// The image file at `path`, read through `fs`; null with an error line when it cannot be read or decoded.
std::shared_ptr<Texture> loadTextureFile(FileSystem& fs, const std::string& path);

} // namespace engine

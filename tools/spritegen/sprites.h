#pragma once
// The UI sprites of the game, drawn in code: rounded panels and buttons, the diamond icon, the pointing
// hand of the start hint, the settings gear and the shop bag. Each is an RGBA picture drawn from signed
// distance shapes with 4 x 4 samples per pixel, the same bytes on every run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spritegen {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows from the top, 4 bytes per pixel, straight alpha
};

struct SpriteInfo {
    std::string_view name;
    std::string_view look;
};

const std::vector<SpriteInfo>& spriteCatalogue();
// The picture of a catalogued sprite; none for an unknown name.
std::optional<Picture> drawSprite(std::string_view name);

// PNG bytes of a picture (stb_image_write); empty on failure.
std::vector<std::uint8_t> encodePng(const Picture& picture);
// Writes through a temporary file and a rename; false with `error` set on failure.
bool writePngFile(const std::string& path, const Picture& picture, std::string& error);

} // namespace spritegen

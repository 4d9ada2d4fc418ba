#pragma once
// The game's image fonts, drawn from a TrueType font's outlines: each glyph filled white with a soft
// shade toward its foot, a thick dark outline and a drop shadow, so a label's colour tints the fill and
// the outline stays dark. Written as a picture (PNG) and its description (JSON) under one name; the
// engine's image fonts read both (engine/ui/image_font.h).

#include "tools/spritegen/sprites.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spritegen {

struct ImageFontInfo {
    std::string_view name;
    std::string_view characters; // UTF-8, one glyph each
    std::string_view look;
};

const std::vector<ImageFontInfo>& imageFontCatalogue();

struct DrawnFont {
    Picture picture;
    std::string description; // JSON text
};
// The font drawn from the TrueType file at `ttfPath`; none with `error` set for an unknown name or a font
// that cannot be read.
std::optional<DrawnFont> drawImageFont(std::string_view name, const std::string& ttfPath, std::string& error);

// Where the fonts' outlines come from unless a tool is told otherwise (the fonts-dejavu-core package).
inline constexpr const char* kDefaultOutlineFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

} // namespace spritegen

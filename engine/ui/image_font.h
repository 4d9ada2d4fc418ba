#pragma once
// The description of an image font, a JSON text beside its picture (both under one resource path):
//   {"lineHeight": 64, "ascent": 52,
//    "glyphs": [{"char": "0", "x": 0, "y": 0, "width": 40, "height": 64, "advance": 38, "xOffset": -4}, ...]}
// Rectangles are pixels of the picture from its top left; "char" is one UTF-8 character; "xOffset" (where
// the rectangle starts from the pen, 0 when absent) and "ascent" (the line height when absent) are
// optional. docs/formats.md.

#include "engine/ui/font.h"

#include <optional>
#include <string_view>

namespace engine {

// None, with an error line naming `source`, for text that is not such a description; a glyph entry that is
// malformed or outside a `pictureWidth` x `pictureHeight` picture is left out with an error line.
std::optional<Font::ImageMetrics> parseImageFont(std::string_view text, std::string_view source,
                                                 int pictureWidth, int pictureHeight);

} // namespace engine

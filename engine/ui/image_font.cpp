// Reading image font descriptions.

#include "engine/ui/image_font.h"

#include "engine/core/log.h"
#include "engine/io/json.h"

#include <string>

namespace engine {

namespace {

// `out` is written on success alone, so a caller's default survives a missing key or a value that
// is not a number.
bool readNumber(const Json& object, const char* key, float& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return false;
    out = it->get<float>();
    return true;
}

} // namespace

std::optional<Font::ImageMetrics> parseImageFont(std::string_view text, std::string_view source,
                                                 int pictureWidth, int pictureHeight) {
    std::optional<Json> root = parseJson(text, source);
    if (!root) return std::nullopt;
    Font::ImageMetrics metrics;
    // The object test comes first so that keys are looked up in an object only. Writing the height
    // test as a negated `>` also turns away NaN, for which `<= 0` would be false.
    if (!root->is_object() || !readNumber(*root, "lineHeight", metrics.lineHeight) ||
        !(metrics.lineHeight > 0)) {
        log::errorf("image font \"", source, "\": needs an object with a positive \"lineHeight\"");
        return std::nullopt;
    }
    if (!readNumber(*root, "ascent", metrics.ascent)) metrics.ascent = metrics.lineHeight;
    auto glyphs = root->find("glyphs");
    if (glyphs == root->end() || !glyphs->is_array()) {
        log::errorf("image font \"", source, "\": \"glyphs\" must be an array");
        return std::nullopt;
    }
    // A bad entry is skipped rather than ending the parse, so the result may hold fewer glyphs
    // than the array, or none. Two entries with the same character are both kept, in array order.
    for (std::size_t i = 0; i < glyphs->size(); ++i) {
        const Json& g = (*glyphs)[i];
        Font::ImageGlyph glyph;
        std::u32string character;
        if (g.is_object() && g.contains("char") && g["char"].is_string())
            character = decodeUtf8(g["char"].get<std::string>());
        Rect& r = glyph.rect;
        // `character` stays empty unless `g` is an object with a string "char", so the size test
        // must come before the reads from `g`. U+FFFD, Unicode's replacement character, cannot be
        // a glyph.
        bool ok = character.size() == 1 && character[0] != 0xFFFD && readNumber(g, "x", r.x) &&
                  readNumber(g, "y", r.y) && readNumber(g, "width", r.width) &&
                  readNumber(g, "height", r.height) && readNumber(g, "advance", glyph.advance);
        // Touching the far edge is allowed: in a picture 512 wide, x 472 with width 40 ends at 512
        // and passes, while x 473 fails.
        if (!ok || r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 ||
            r.x + r.width > float(pictureWidth) || r.y + r.height > float(pictureHeight)) {
            log::errorf("image font \"", source, "\": glyph ", i,
                        " needs one \"char\", a rectangle inside the picture and an \"advance\"");
            continue;
        }
        readNumber(g, "xOffset", glyph.offsetX);
        glyph.codePoint = character[0];
        metrics.glyphs.push_back(glyph);
    }
    return metrics;
}

} // namespace engine

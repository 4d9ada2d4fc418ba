// Image font recipes: signed distances from stb_truetype, painted as fill, outline and shadow.

#include "tools/spritegen/image_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace spritegen {
namespace {

constexpr float kPixelHeight = 72; // ascent to descent of the outline font
// Must cover the outline plus its half-pixel soft edge, 6 pixels here, or the outline is cut off
// at the cell's side.
constexpr int kPadding = 10;       // room round each glyph for its outline and shadow
constexpr float kOutline = 5.5f;   // outline width, pixels
constexpr int kShadowDrop = 4;     // the shadow sits this far below the glyph
constexpr unsigned char kOnEdge = 128;
// With the edge at 128, a byte spans about -10.7 to +10.6 pixels, enough for the whole padding; a
// larger scale would shorten that reach.
constexpr float kDistanceScale = 12; // SDF bytes per pixel of distance

// One glyph's distance field, placed in a cell as tall as the whole picture so that all glyphs
// share one baseline row.
struct Cell {
    char32_t codePoint;
    int width, height;
    std::vector<float> distance; // positive inside, pixels; width x height, rows from the top
    int top;                     // the cell row of the glyph's first row
    float advance;
    int offsetX; // the cell's left edge from the pen
};

// The lead byte gives the length and the top bits, and each following byte adds six more: C3 A9
// becomes (3 << 6) | 0x29 = 0xE9. Expects well-formed UTF-8; the inner loop's bound stops it
// reading past the end.
std::u32string codePoints(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + std::size_t(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += std::size_t(len);
    }
    return out;
}

// The inverse of codePoints() for values up to U+FFFF, which fit in three bytes.
std::string utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

float coverage(float signedDistance) {
    return std::clamp(signedDistance + 0.5f, 0.0f, 1.0f);
}

} // namespace

const std::vector<ImageFontInfo>& imageFontCatalogue() {
    static const std::vector<ImageFontInfo> all{
        {"digits", "0123456789+-x%",
         "bold white digits and signs, shaded toward the foot, with a thick dark outline and a drop shadow: "
         "the popping numbers of the head labels, tinted by the label's colour"},
    };
    return all;
}

// Works in two passes: the first measures each glyph into a cell, which settles the picture's
// width, and the second paints the cells side by side and records where each one lies. On failure
// `error` is set and nothing is returned.
std::optional<DrawnFont> drawImageFont(std::string_view name, const std::string& ttfPath,
                                       std::string& error) {
    const ImageFontInfo* info = nullptr;
    for (const ImageFontInfo& f : imageFontCatalogue())
        if (f.name == name) info = &f;
    if (!info) {
        error = "no image font is named \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    // A file that cannot be opened leaves `bytes` empty, which the size check below turns into the
    // error. `font` points into `bytes`, so the buffer must outlive every stbtt call.
    std::ifstream in(ttfPath, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font{};
    if (bytes.size() < 12 ||
        !stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        error = "cannot read the outline font " + ttfPath;
        return std::nullopt;
    }
    float scale = stbtt_ScaleForPixelHeight(&font, kPixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    const int baseline = kPadding + int(std::lround(float(ascent) * scale));
    // stb_truetype gives the descent as a negative number, hence the sign change. The height comes
    // to about 72 + 2 * 10 + 4 = 96 rows.
    const int height = baseline + int(std::lround(float(-descent) * scale)) + kPadding + kShadowDrop;

    std::vector<Cell> cells;
    for (char32_t cp : codePoints(info->characters)) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // Yields null, with w and h still 0, for a character without an outline such as a space;
        // its cell then stays one empty column wide but keeps its advance.
        unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, int(cp), kPadding, kOnEdge, kDistanceScale,
                                                   &w, &h, &xoff, &yoff);
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, int(cp), &advance, &bearing);
        Cell cell{cp, std::max(w, 1), height, {}, baseline + yoff, float(advance) * scale + kOutline, xoff};
        // Starts as far outside: -10 plus the outline width is still below zero coverage, so
        // pixels the field does not reach stay transparent.
        cell.distance.assign(std::size_t(cell.width) * std::size_t(height), -float(kPadding));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int row = cell.top + y;
                // Glyph rows beyond the shared cell height are dropped rather than written out of
                // bounds.
                if (row < 0 || row >= height) continue;
                cell.distance[std::size_t(row) * std::size_t(cell.width) + std::size_t(x)] =
                    (float(sdf[y * w + x]) - kOnEdge) / kDistanceScale;
            }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        cells.push_back(std::move(cell));
    }

    int width = 0;
    for (const Cell& c : cells)
        width += c.width + 1;
    Picture picture{width, height,
                    std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4, 0)};
    nlohmann::ordered_json glyphs = nlohmann::ordered_json::array();
    int x0 = 0;
    for (const Cell& c : cells) {
        // Reads beyond the cell count as far outside; the shadow needs this, as it looks up to
        // four rows above the top.
        auto at = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= c.width || y >= c.height) return -float(kPadding);
            return c.distance[std::size_t(y) * std::size_t(c.width) + std::size_t(x)];
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.width; ++x) {
                float d = at(x, y);
                float fill = coverage(d);
                // Adding the outline width makes ink solid to 5 pixels outside the edge and gone
                // at 6. It also lies under the fill, so no gap shows through the fill's soft edge.
                float ink = coverage(d + kOutline);
                // Sampling the distance four rows higher moves the same outlined shape down by
                // four; 0.45 caps its opacity.
                float shadow = coverage(at(x, y - kShadowDrop) + kOutline) * 0.45f;
                // Fill over outline over shadow, straight alpha out.
                float shade =
                    1.0f - 0.18f * std::clamp(float(y - c.top) / float(baseline - c.top + 1), 0.0f, 1.0f);
                float r = 0, g = 0, b = 0, a = 0;
                // Composites one layer on top of what is there. The running colour is
                // premultiplied by alpha, so the calls below must go from back to front.
                auto over = [&](float cr, float cg, float cb, float ca) {
                    r = cr * ca + r * (1 - ca);
                    g = cg * ca + g * (1 - ca);
                    b = cb * ca + b * (1 - ca);
                    a = ca + a * (1 - ca);
                };
                over(0.02f, 0.03f, 0.08f, shadow);
                over(0.10f, 0.12f, 0.22f, ink);
                // The grey falls from 1 at the cell's first glyph row to about 0.82 at the
                // baseline and stays there below it.
                over(shade, shade, shade, fill);
                std::uint8_t* px =
                    &picture.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x0 + x)) * 4];
                auto byte = [](float v) {
                    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                };
                // Dividing by alpha undoes the premultiplication, and the test avoids 0/0 on empty
                // pixels. Full shadow alone has r = 0.009 and a = 0.45, which gives back 0.02,
                // stored as 5.
                px[0] = byte(a > 0 ? r / a : 0);
                px[1] = byte(a > 0 ? g / a : 0);
                px[2] = byte(a > 0 ? b / a : 0);
                px[3] = byte(a);
            }
        // Records the cell before `x0` moves on. All cells sit in one row, so y is 0, and the
        // advance is rounded to a tenth of a pixel.
        glyphs.push_back({{"char", utf8Of(c.codePoint)},
                          {"x", x0},
                          {"y", 0},
                          {"width", c.width},
                          {"height", height},
                          {"advance", std::round(c.advance * 10) / 10},
                          {"xOffset", c.offsetX}});
        // Has to match the step used to add up `width`, or the last cells would run past the row.
        x0 += c.width + 1;
    }
    nlohmann::ordered_json description{{"lineHeight", height}, {"ascent", baseline}, {"glyphs", glyphs}};
    return DrawnFont{std::move(picture), description.dump(1) + "\n"};
}

} // namespace spritegen

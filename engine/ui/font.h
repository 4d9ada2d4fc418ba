#pragma once
// A TrueType font (stb_truetype) with its glyph atlas: metrics at any size for layout, and glyphs rasterised
// on demand at the pixel size they appear, packed into one RGBA texture (white, coverage in alpha).
// A code point the font lacks comes from its fallback fonts, or is drawn as a hollow box.
// An image font instead cuts its glyphs from one picture (coloured digits, signs) and draws them at the
// picture's own size whatever size a text asks for; a text scales its object to show it at another size.

#include "engine/render/texture.h"
#include "engine/ui/rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileSystem;

class Font {
public:
    // Null, with an error line, when the file cannot be read (through `fs`) or is not a font.
    static std::shared_ptr<Font> loadFile(FileSystem& fs, const std::string& path);
    static std::shared_ptr<Font> fromBytes(std::vector<std::uint8_t> bytes, std::string name);

    // One glyph of an image font: its rectangle in the picture (pixels, origin top left), where that
    // rectangle starts from the pen (offsetX, usually a small negative for the outline's room) and how far
    // the pen moves after it. Glyphs stand on the baseline `ascent` pixels below their rectangle's top.
    struct ImageGlyph {
        char32_t codePoint = 0;
        Rect rect;
        float advance = 0;
        float offsetX = 0;
    };
    struct ImageMetrics {
        float lineHeight = 0; // pixels between baselines
        float ascent = 0;     // pixels from the top of a glyph rectangle down to the baseline
        std::vector<ImageGlyph> glyphs;
    };
    // Null, with an error line, for a null or empty picture or a line height that is not positive.
    // Code points it lacks draw nothing and advance by half the line height.
    static std::shared_ptr<Font> fromImage(std::shared_ptr<Texture> picture, ImageMetrics metrics,
                                           std::string name);
    // False for an image font: its metrics and glyphs ignore the size asked for.
    bool scalesWithSize() const;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const;
    // Searched in order for code points this font lacks.
    void addFallback(std::shared_ptr<Font> font);
    // This font itself has the code point (fallbacks not asked).
    bool hasGlyph(char32_t codePoint) const;

    // Metrics in the units of `size` (the em size): ascent above the baseline, descent (negative) below,
    // and the distance between baselines.
    float ascent(float size) const;
    float descent(float size) const;
    float lineHeight(float size) const;
    float advance(char32_t codePoint, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;

    struct Glyph {
        Rect atlasRect;    // pixels in the atlas, origin top left; empty for blank glyphs (a space)
        Vec2 offset{0, 0}; // top left of the bitmap from the pen on the baseline, pixels, y up
    };
    // Largest em size rasterised; bigger texts are drawn from glyphs of this size, scaled up.
    static constexpr int kMaxPixelSize = 256;
    // Rasterises the glyph at an em size of `pixelSize` pixels into the atlas if it is not there yet.
    Glyph glyph(char32_t codePoint, int pixelSize);
    const std::shared_ptr<Texture>& atlas() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(const std::string& text);
// The same into `out`, which keeps its capacity: a label that changes often decodes without allocating.
void decodeUtf8(const std::string& text, std::u32string& out);

} // namespace engine

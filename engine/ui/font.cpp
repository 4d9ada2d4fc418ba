/*
 * Turns font bytes or a ready-made picture into metrics and atlas rectangles for drawing text, and
 * decodes UTF-8 into the code points these work on. Both font kinds share one Impl: when its image
 * is set, the metric and glyph calls answer from that table, otherwise they go through
 * stb_truetype. For an outline font a code point first resolves to a face and glyph index, cached
 * in metrics; glyph() then rasterises it, reserves atlas space, copies the coverage in and caches
 * the rectangle. A full atlas is emptied and filled again, which voids rectangles returned
 * earlier. The caches change even in const measuring calls and carry no lock.
 */
#include "engine/ui/font.h"

#include "engine/core/log.h"
#include "engine/io/file_system.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

// Static so that another module using stb_truetype cannot clash with these definitions at link time.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr int kAtlasSize = 1024;
// Empty pixels kept to the right of and below each bitmap, so neighbours don't touch when the
// texture is sampled between pixels.
constexpr int kPadding = 1;

struct Face {
    std::vector<std::uint8_t> bytes;
    // Keeps a raw pointer into bytes, so bytes must not be resized or replaced after
    // stbtt_InitFont.
    stbtt_fontinfo info{};
    float unitsPerEm = 1; // font units per em: scale for size s is s / unitsPerEm

    float scale(float size) const { return size / unitsPerEm; }
    int glyphIndex(char32_t cp) const { return stbtt_FindGlyphIndex(&info, int(cp)); }
};

} // namespace

// Where a code point's glyph comes from and how far it advances, in its face's units.
struct Metrics {
    // Points into this font's Impl or a fallback's; the fallbacks list shares ownership, which
    // keeps the pointer valid.
    const Face* face = nullptr; // none: the box
    int index = 0;
    int advance = 0;
};

// The glyphs of an image font by code point, and its fixed metrics in pixels.
struct ImageFace {
    std::unordered_map<char32_t, Font::ImageGlyph> glyphs;
    float lineHeight = 0;
    float ascent = 0;

    const Font::ImageGlyph* find(char32_t cp) const {
        auto it = glyphs.find(cp);
        return it == glyphs.end() ? nullptr : &it->second;
    }
};

struct Font::Impl {
    std::string name;
    Face face;
    std::unique_ptr<ImageFace> image; // set for an image font, whose atlas is its picture
    // Layout asks for the same few characters every frame; stb_truetype's cmap lookup is a search.
    mutable std::unordered_map<char32_t, Metrics> metrics;
    mutable std::unordered_map<std::uint64_t, int> kerns; // by pair of code points, in font units
    std::vector<std::shared_ptr<Font>> fallbacks;
    std::shared_ptr<Texture> atlas = std::make_shared<Texture>();
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    // Next free x on the current shelf, the shelf's top, and the height of its tallest bitmap so
    // far, padding included.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;

    // The face that draws a code point: this font's, a fallback's, or none (a box).
    const Metrics& metricsOf(char32_t cp) const {
        auto it = metrics.find(cp);
        if (it != metrics.end()) return it->second;
        Metrics m;
        // Glyph index 0 is TrueType's missing glyph, so 0 moves the search on to the fallbacks.
        // Only each fallback's own face is asked, not the fallbacks it has itself.
        if (int index = face.glyphIndex(cp)) {
            m = {&face, index, 0};
        } else {
            for (const auto& f : fallbacks)
                if (int fi = f ? f->m_impl->face.glyphIndex(cp) : 0) {
                    m = {&f->m_impl->face, fi, 0};
                    break;
                }
        }
        if (m.face) {
            int lsb;
            stbtt_GetGlyphHMetrics(&m.face->info, m.index, &m.advance, &lsb);
        }
        // A code point found nowhere is cached too, with a null face, so the search isn't
        // repeated; addFallback clears the cache for that reason.
        return metrics.emplace(cp, m).first->second;
    }

    // The pixels come with the first glyph (white, coverage in alpha): a font only measured (headless,
    // or before anything draws) never fills 4 MB it would not read. Until then only glyph rectangles,
    // of which there are none, would be read from them.
    void resetAtlas() {
        atlas->width = atlas->height = kAtlasSize;
        atlas->pixels.clear();
        // The texture object stays the same across resets, so a changed revision is what shows
        // that its contents are new.
        ++atlas->revision;
        glyphs.clear();
        shelfX = shelfY = shelfHeight = 0;
    }

    // Sets every pixel to white with zero alpha; blit then only has to write alpha.
    void fillBlankAtlas() {
        atlas->pixels.assign(std::size_t(kAtlasSize) * kAtlasSize * 4, 0);
        for (std::size_t i = 0; i < atlas->pixels.size(); i += 4)
            atlas->pixels[i] = atlas->pixels[i + 1] = atlas->pixels[i + 2] = 255;
    }

    // Space for a w x h bitmap, or false when the atlas is full.
    bool reserve(int w, int h, int& x, int& y) {
        // Fills shelves left to right, top to bottom. After a 20 x 30 bitmap at (0, 0), shelfX is
        // 21 and shelfHeight 31; one 1003 wide no longer fits (21 + 1003 + 1 > 1024) and starts a
        // shelf at y = 31. On false, x and y are left unset.
        if (w + kPadding > kAtlasSize || h + kPadding > kAtlasSize) return false;
        if (shelfX + w + kPadding > kAtlasSize) {
            shelfY += shelfHeight;
            shelfX = shelfHeight = 0;
        }
        if (shelfY + h + kPadding > kAtlasSize) return false;
        x = shelfX;
        y = shelfY;
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h + kPadding);
        return true;
    }

    void blit(const unsigned char* coverage, int w, int h, int x, int y) {
        if (atlas->pixels.empty()) fillBlankAtlas();
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                atlas->pixels[(std::size_t(y + row) * kAtlasSize + std::size_t(x + col)) * 4 + 3] =
                    coverage[row * w + col];
        ++atlas->revision;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::fromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->name = std::move(name);
    impl->face.bytes = std::move(bytes);
    const unsigned char* data = impl->face.bytes.data();
    // Anything shorter than the 12-byte header at the start of a TrueType file is refused before
    // stb_truetype reads from it.
    int offset = impl->face.bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl->face.info, data, offset)) {
        log::errorf("not a TrueType font: ", impl->name);
        return nullptr;
    }
    float emScale = stbtt_ScaleForMappingEmToPixels(&impl->face.info, 1.0f);
    // The scale for a 1-pixel em is the inverse of the units per em: 1/2048 gives 2048. At size 32
    // the scale is then 32 / 2048, and an advance of 1024 units becomes 16 pixels.
    impl->face.unitsPerEm = emScale > 0 ? 1.0f / emScale : 2048.0f;
    impl->resetAtlas();
    impl->atlas->name = "font atlas " + impl->name;
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::fromImage(std::shared_ptr<Texture> picture, ImageMetrics metrics,
                                      std::string name) {
    if (!picture || picture->empty()) {
        log::errorf("image font without a picture: ", name);
        return nullptr;
    }
    // Written as a negation so that NaN is refused as well.
    if (!(metrics.lineHeight > 0)) {
        log::errorf("image font with a line height that is not positive: ", name);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->name = std::move(name);
    impl->image = std::make_unique<ImageFace>();
    impl->image->lineHeight = metrics.lineHeight;
    impl->image->ascent = metrics.ascent;
    for (const ImageGlyph& g : metrics.glyphs)
        impl->image->glyphs[g.codePoint] = g;
    // The caller's picture replaces the blank atlas and stays shared; glyph() returns early for
    // image fonts, so nothing is rasterised into it.
    impl->atlas = std::move(picture);
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

bool Font::scalesWithSize() const {
    return !m_impl->image;
}

std::shared_ptr<Font> Font::loadFile(FileSystem& fs, const std::string& path) {
    auto bytes = readBytes(fs, path, "font");
    return bytes ? fromBytes(std::move(*bytes), path) : nullptr;
}

const std::string& Font::name() const {
    return m_impl->name;
}

void Font::addFallback(std::shared_ptr<Font> font) {
    // A font that held itself through a shared pointer would never be freed.
    if (!font || font.get() == this) return;
    m_impl->fallbacks.push_back(std::move(font));
    m_impl->metrics.clear();
    m_impl->kerns.clear();
    m_impl->glyphs.clear(); // boxes drawn so far may now have a glyph
}

bool Font::hasGlyph(char32_t cp) const {
    if (m_impl->image) return m_impl->image->find(cp) != nullptr;
    return m_impl->face.glyphIndex(cp) != 0;
}

float Font::ascent(float size) const {
    if (m_impl->image) return m_impl->image->ascent;
    int a, d, g;
    stbtt_GetFontVMetrics(&m_impl->face.info, &a, &d, &g);
    return float(a) * m_impl->face.scale(size);
}

float Font::descent(float size) const {
    // Negative when the line is taller than the ascent: ascent 40 and line height 50 give -10.
    if (m_impl->image) return m_impl->image->ascent - m_impl->image->lineHeight;
    int a, d, g;
    stbtt_GetFontVMetrics(&m_impl->face.info, &a, &d, &g);
    return float(d) * m_impl->face.scale(size);
}

float Font::lineHeight(float size) const {
    if (m_impl->image) return m_impl->image->lineHeight;
    int a, d, g;
    stbtt_GetFontVMetrics(&m_impl->face.info, &a, &d, &g);
    // The descent is negative, so subtracting it adds its depth: 1900, -500 and a gap of 0 make
    // 2400 units, or 37.5 at size 32 with 2048 units per em.
    return float(a - d + g) * m_impl->face.scale(size);
}

float Font::advance(char32_t cp, float size) const {
    if (const ImageFace* image = m_impl->image.get()) {
        const ImageGlyph* g = image->find(cp);
        return g ? g->advance : image->lineHeight * 0.5f;
    }
    const Metrics& m = m_impl->metricsOf(cp);
    return m.face ? float(m.advance) * m.face->scale(size) : size * 0.6f; // the box
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    if (m_impl->image) return 0;
    const Face& face = m_impl->face;
    const Metrics& a = m_impl->metricsOf(left);
    // This call may insert into the map while a is still held; unordered_map keeps references to
    // elements valid when it grows.
    const Metrics& b = m_impl->metricsOf(right);
    if (a.face != &face || b.face != &face || (!face.info.kern && !face.info.gpos))
        return 0; // no kerning across fonts
    return float(stbtt_GetGlyphKernAdvance(&face.info, a.index, b.index)) * face.scale(size);
}

Font::Glyph Font::glyph(char32_t cp, int pixelSize) {
    if (const ImageFace* image = m_impl->image.get()) {
        Glyph g;
        if (const ImageGlyph* ig = image->find(cp)) {
            g.atlasRect = ig->rect;
            g.offset = {ig->offsetX, image->ascent};
        }
        return g;
    }
    pixelSize = std::clamp(pixelSize, 1, Font::kMaxPixelSize);
    // The clamped size needs at most 9 bits, so it can't run into the code point above bit 16:
    // U+0041 at 32 pixels gives 0x410020.
    std::uint64_t key = (std::uint64_t(cp) << 16) | std::uint64_t(pixelSize);
    if (auto it = m_impl->glyphs.find(key); it != m_impl->glyphs.end()) return it->second;

    const Metrics& metrics = m_impl->metricsOf(cp);
    const Face* face = metrics.face;
    std::vector<unsigned char> coverage;
    int w = 0, h = 0;
    Glyph g;
    if (face) {
        float s = face->scale(float(pixelSize));
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&face->info, metrics.index, s, s, &x0, &y0, &x1, &y1);
        w = x1 - x0;
        h = y1 - y0;
        // stb_truetype measures y downwards from the baseline, so a bitmap starting at y0 = -20
        // has its top 20 pixels above it.
        g.offset = {float(x0), float(-y0)};
        if (w > 0 && h > 0) {
            coverage.resize(std::size_t(w) * std::size_t(h));
            stbtt_MakeGlyphBitmap(&face->info, coverage.data(), w, h, w, s, s, metrics.index);
        }
    } else {
        // A hollow box where no font has the character, so a missing glyph is visible, not silent.
        w = std::max(3, int(std::lround(pixelSize * 0.5f)));
        h = std::max(3, int(std::lround(pixelSize * 0.7f)));
        int line = std::max(1, pixelSize / 16);
        coverage.assign(std::size_t(w) * std::size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < line || y < line || x >= w - line || y >= h - line)
                    coverage[std::size_t(y * w + x)] = 255;
        g.offset = {std::round(pixelSize * 0.05f), float(h)};
    }
    if (w > 0 && h > 0) {
        int x, y;
        if (!m_impl->reserve(w, h, x, y)) {
            log::tracef("font atlas full, starting it again: ", m_impl->name);
            m_impl->resetAtlas();
            // A bitmap that doesn't fit even an empty atlas is returned with an empty rectangle
            // and isn't cached.
            if (!m_impl->reserve(w, h, x, y)) return g;
        }
        m_impl->blit(coverage.data(), w, h, x, y);
        g.atlasRect = {float(x), float(y), float(w), float(h)};
    }
    // Blank glyphs such as a space are cached too, with an empty rectangle, and take no atlas
    // space.
    m_impl->glyphs.emplace(key, g);
    return g;
}

const std::shared_ptr<Texture>& Font::atlas() const {
    return m_impl->atlas;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

void decodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    // Each pass consumes at least one byte and appends one code point, so the byte count is an
    // upper bound.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + std::size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + std::size_t(k)] & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (s[i + std::size_t(k)] & 0x3F);
        }
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms (C0 80 would decode to 0, below the 0x80 minimum for two bytes),
        // surrogates and values past the Unicode range.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so a valid character inside a broken sequence survives: E2
            // 82 41 gives U+FFFD, U+FFFD, then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(len);
    }
}

} // namespace engine

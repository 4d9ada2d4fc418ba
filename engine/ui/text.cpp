/*
 * Breaks a text into lines, picks a font size and emits one textured quad per visible glyph.
 * `populate` drives this: it resolves the font, searches for the best size if asked, takes the
 * cached lines and walks each with a pen. `breakLines` does the line work for drawing, fitting and
 * measuring alike, so they agree on where lines end. Fitting and preferred size share a scratch
 * list, which leaves the cached layout alone. Both caches depend on the text as well as their
 * keys, so a text change must invalidate them.
 */
#include "engine/ui/text.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Characters in these ranges, such as kana, ideographs, Hangul syllables and fullwidth forms,
// allow a line break on either side without a space.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

constexpr float kFitSlack = 1e-3f; // float layout noise must not flip a fit

} // namespace

void Text::setText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    decodeUtf8(m_text, m_codePoints);
    m_layoutValid = m_fitValid = false;
}

void Text::setPreparedCharacters(const std::string& characters) {
    decodeUtf8(characters, m_prepared);
    // Forgetting the font makes the next `populate` request the prepared glyphs again, even at an
    // unchanged pixel size.
    m_preparedFont = nullptr;
}

// Keeps 1 <= min <= max, which the size search relies on: (20, 10) becomes 20 to 20. No cache
// needs clearing, as both bounds are part of the fit key.
void Text::setBestFitRange(int minSize, int maxSize) {
    m_minSize = std::max(1, minSize);
    m_maxSize = std::max(m_minSize, maxSize);
}

Font* Text::resolveFont() {
    if (m_font) return m_font.get();
    if (UiSystem* ui = scene().service<UiSystem>())
        if (Font* f = ui->defaultFont().get()) return f;
    if (!m_reportedNoFont) {
        log::errorf("text has no font and no default font is available: ", object().path());
        m_reportedNoFont = true;
    }
    return nullptr;
}

// Trailing spaces do not count, so a centred or right-aligned line is placed by its last visible
// character. Leading spaces do count.
float Text::measure(Font& font, float size, std::size_t begin, std::size_t end) const {
    while (end > begin && m_codePoints[end - 1] == U' ')
        --end;
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) w += font.kerning(m_codePoints[i - 1], m_codePoints[i], size);
        w += font.advance(m_codePoints[i], size);
    }
    return w;
}

// Fills each line greedily and returns whether a word had to be cut in two. Lines are half-open
// index ranges, and there is at least one: an empty text gives one empty line, and a final newline
// adds another.
bool Text::breakLines(Font& font, float size, bool wrap, float width, std::vector<Line>& out) const {
    out.clear();
    const std::u32string& s = m_codePoints;
    bool splitWord = false;
    std::size_t start = 0;
    std::size_t breakAt = std::u32string::npos; // a line may end before this index
    float lineWidth = 0;                        // from start up to i, trailing spaces included
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c == U'\n') {
            out.push_back({start, i, measure(font, size, start, i)});
            start = i + 1;
            breakAt = std::u32string::npos;
            lineWidth = 0;
            continue;
        }
        if (isCjk(c) && i > start) breakAt = i;
        float step = font.advance(c, size) + (i > start ? font.kerning(s[i - 1], c, size) : 0);
        // With characters 10 wide and a width of 50, "abc defg" overflows at "e": the line ends at
        // index 4 with a measured width of 30, and "d" moves down. A space does not trigger a
        // break but hangs over the edge. Requiring i > start gives every wrapped line at least one
        // character, so a tiny width still makes progress.
        if (wrap && c != U' ' && i > start && lineWidth + step > width + kFitSlack) {
            std::size_t end = breakAt != std::u32string::npos && breakAt > start ? breakAt : i;
            // A cut at `i` counts as a split only between two characters that are neither spaces
            // nor CJK; elsewhere a break is legitimate.
            if (end == i && !isCjk(c) && !isCjk(s[i - 1]) && s[i - 1] != U' ') splitWord = true;
            out.push_back({start, end, measure(font, size, start, end)});
            start = end;
            while (start < i && s[start] == U' ')
                ++start;
            breakAt = std::u32string::npos;
            // Characters from the new start up to `i` were already counted on the old line, so
            // their width is measured afresh.
            lineWidth = measure(font, size, start, i);
            // measure() trims trailing spaces; count them back, they still advance the pen.
            for (std::size_t k = i; k > start && s[k - 1] == U' '; --k)
                lineWidth += font.advance(U' ', size);
            // Computed again because `c` may now open the line, where it takes no kerning.
            step = font.advance(c, size) + (i > start ? font.kerning(s[i - 1], c, size) : 0);
        }
        lineWidth += step;
        if (c == U' ' || isCjk(c)) breakAt = i + 1;
    }
    out.push_back({start, s.size(), measure(font, size, start, s.size())});
    return splitWord;
}

std::vector<Text::Line> Text::lines(float size, float width) {
    std::vector<Line> out;
    if (Font* font = resolveFont())
        breakLines(*font, size, m_horizontal == HorizontalOverflow::Wrap, width, out);
    return out;
}

bool Text::fits(Font& font, int size, Vec2 box) {
    float s = float(size);
    bool split = breakLines(font, s, m_horizontal == HorizontalOverflow::Wrap, box.x, m_scratch);
    // A split word fails the size even if the pieces fit, so best fit prefers a smaller size with
    // whole words.
    if (split) return false;
    // Still needed after wrapping: without wrap, or with a single character wider than the box, a
    // line can exceed it.
    for (const Line& l : m_scratch)
        if (l.width > box.x + kFitSlack) return false;
    return float(m_scratch.size()) * font.lineHeight(s) * m_lineSpacing <= box.y + kFitSlack;
}

// The largest size in [min, max] that fits; the minimum when none does.
int Text::bestFitSize(Font& font, Vec2 box) {
    FitKey key{&font, box, m_minSize, m_maxSize, m_horizontal == HorizontalOverflow::Wrap, m_lineSpacing};
    if (m_fitValid && key == m_fitKey) return m_fitSize;
    int lo = m_minSize, hi = m_maxSize;
    if (fits(font, lo, box)) {
        while (lo < hi) {
            // Rounds up so that `lo = mid` always advances: for 10 and 11 it tries 11, where
            // rounding down would try 10 forever. The search assumes that if a size fits, smaller
            // ones do too.
            int mid = lo + (hi - lo + 1) / 2;
            if (fits(font, mid, box))
                lo = mid;
            else
                hi = mid - 1;
        }
    }
    m_fitKey = key;
    m_fitSize = lo;
    m_fitValid = true;
    return lo;
}

// Line spacing is absent from the key because it does not affect where lines break. The returned
// reference is to `m_lines`, which the next layout with another key overwrites.
const std::vector<Text::Line>& Text::layout(Font& font, int size, float width) {
    LayoutKey key{&font, size, width, m_horizontal == HorizontalOverflow::Wrap};
    if (!m_layoutValid || !(key == m_layoutKey)) {
        breakLines(font, float(size), key.wrap, width, m_lines);
        m_layoutKey = key;
        m_layoutValid = true;
    }
    return m_lines;
}

int Text::resolvedFontSize() {
    if (!m_bestFit) return m_fontSize;
    Font* font = resolveFont();
    const RectTransform* rt = rectTransform();
    if (!font || !rt) return m_fontSize;
    return bestFitSize(*font, rt->rect().size());
}

// Lines break at newlines alone, and the plain font size is used even when best fit is on. An
// empty text still measures one line high.
Vec2 Text::preferredSize() {
    Font* font = resolveFont();
    if (!font) return {0, 0};
    float size = float(m_fontSize);
    breakLines(*font, size, false, 0, m_scratch);
    float w = 0;
    for (const Line& l : m_scratch)
        w = std::max(w, l.width);
    return {w, float(m_scratch.size()) * font->lineHeight(size) * m_lineSpacing};
}

void Text::populate(QuadWriter& out, const Rect& rect) {
    if (m_codePoints.empty()) return;
    Font* font = resolveFont();
    if (!font) return;
    int sizeInt = m_bestFit ? bestFitSize(*font, rect.size()) : m_fontSize;
    float size = float(sizeInt);
    const std::vector<Line>& lines = layout(*font, sizeInt, rect.width);

    float lineHeight = font->lineHeight(size) * m_lineSpacing;
    std::size_t shown = lines.size();
    // A height of 50 with lines of 20 shows 2 of them. The test for a positive line height guards
    // the division.
    if (m_vertical == VerticalOverflow::Truncate && lineHeight > 0) {
        // Whole lines only, but never hide the first: a label a pixel too short still reads.
        shown = std::clamp<std::size_t>(std::size_t((rect.height + kFitSlack) / lineHeight), 1, lines.size());
    }
    float blockHeight = float(shown) * lineHeight;
    // The alignment counts along rows of three: 5 gives column 2 and row 1, which is right-aligned
    // and vertically centred.
    int column = int(m_alignment) % 3, row = int(m_alignment) / 3;
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.center().y + blockHeight * 0.5f
                           : rect.y + blockHeight;

    float scale = std::max(out.pixelScale(), 1e-4f);
    // Glyphs are requested at screen resolution and scaled back: size 20 at scale 1.5 asks for 30
    // pixels, each 0.667 units, so a glyph 15 pixels wide covers 10 units. Past the maximum pixel
    // size the quads keep their full size, because the ratio uses the clamped value.
    int pixelSize = std::clamp(int(std::lround(size * scale)), 1, Font::kMaxPixelSize);
    // An image font's glyphs keep their picture's size: one local unit per picture pixel.
    float unitsPerPixel = font->scalesWithSize() ? size / float(pixelSize) : 1.0f;
    if (font != m_preparedFont || pixelSize != m_preparedPixelSize) {
        for (char32_t c : m_prepared)
            font->glyph(c, pixelSize);
        m_preparedFont = font;
        m_preparedPixelSize = pixelSize;
    }
    const Texture* atlas = font->atlas().get();
    float atlasW = float(atlas->width), atlasH = float(atlas->height);
    float ascent = font->ascent(size);

    for (std::size_t li = 0; li < shown; ++li) {
        const Line& line = lines[li];
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.center().x - line.width * 0.5f
                                : rect.x + rect.width - line.width;
        float baseline = top - float(li) * lineHeight - ascent;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            char32_t c = m_codePoints[i];
            // Kerning and advance use the same size as `measure`, not the pixel size, so the drawn
            // line matches the width it was aligned by.
            if (i > line.begin) x += font->kerning(m_codePoints[i - 1], c, size);
            Font::Glyph g = font->glyph(c, pixelSize);
            if (g.atlasRect.width > 0) {
                // With y up, the glyph's offset gives its top: offset 12 and height 15 put the
                // quad's bottom 3 pixels below the baseline.
                Rect quad{x + g.offset.x * unitsPerPixel,
                          baseline + (g.offset.y - g.atlasRect.height) * unitsPerPixel,
                          g.atlasRect.width * unitsPerPixel, g.atlasRect.height * unitsPerPixel};
                const Rect& a = g.atlasRect;
                out.addRect(quad,
                            {a.x / atlasW, a.y / atlasH, (a.x + a.width) / atlasW, (a.y + a.height) / atlasH},
                            atlas);
            }
            x += font->advance(c, size);
        }
    }
}

} // namespace engine

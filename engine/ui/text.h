#pragma once
// A label: UTF-8 text in a font, size and colour, aligned nine ways in the element's rectangle, wrapped at
// word boundaries (anywhere between CJK characters), optionally shrunk to the largest size between a
// minimum and a maximum that fits the rectangle (best fit).

#include "engine/ui/graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    const std::string& text() const { return m_text; }
    // Virtual so that a text which sizes itself to its content (an image-font label) hears of every change.
    virtual void setText(std::string text);
    // Room for texts of up to this many characters, made now: a label that changes while a level is played
    // then allocates nothing.
    // The text's characters (code points, an unreadable byte one each), counted without decoding again.
    std::size_t characterCount() const { return m_codePoints.size(); }
    void reserveText(std::size_t characters) {
        m_text.reserve(characters);
        m_codePoints.reserve(characters);
    }
    // The string-table key the text shows (empty: the text is set directly); see string_table.h.
    const std::string& key() const { return m_key; }
    void setKey(std::string key) { m_key = std::move(key); }
    // The UI system's default font when none is set.
    const std::shared_ptr<Font>& font() const { return m_font; }
    void setFont(std::shared_ptr<Font> font) { m_font = std::move(font); }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size < 1 ? 1 : size; }
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor a) { m_alignment = a; }
    bool bestFit() const { return m_bestFit; }
    void setBestFit(bool on) { m_bestFit = on; }
    int minSize() const { return m_minSize; }
    int maxSize() const { return m_maxSize; }
    void setBestFitRange(int minSize, int maxSize);
    HorizontalOverflow horizontalOverflow() const { return m_horizontal; }
    void setHorizontalOverflow(HorizontalOverflow o) { m_horizontal = o; }
    VerticalOverflow verticalOverflow() const { return m_vertical; }
    void setVerticalOverflow(VerticalOverflow o) { m_vertical = o; }
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float s) { m_lineSpacing = s; }
    // Characters the text will show later (a counter's digits): each size the text is drawn at renders
    // them into the font's atlas at once, so that a later change of text draws without rendering glyphs
    // or allocating.
    void setPreparedCharacters(const std::string& characters);

    // The size the text is drawn at in its current rectangle: the font size, or the best fit.
    int resolvedFontSize();
    // Width of the widest line and height of all lines at the font size, with no wrapping.
    Vec2 preferredSize();

    struct Line {
        std::size_t begin, end; // code point range
        float width;
    };
    // The lines the text breaks into at `size` in a rectangle `width` wide (wrapping as set).
    std::vector<Line> lines(float size, float width);

    void populate(QuadWriter& out, const Rect& rect) override;

private:
    Font* resolveFont();
    bool fits(Font& font, int size, Vec2 box);
    // Cached while the text and the inputs stay the same: labels rarely change from frame to frame.
    int bestFitSize(Font& font, Vec2 box);
    const std::vector<Line>& layout(Font& font, int size, float width);
    // Breaks into lines; true when a word had to be split to fit.
    bool breakLines(Font& font, float size, bool wrap, float width, std::vector<Line>& out) const;
    float measure(Font& font, float size, std::size_t begin, std::size_t end) const;

    std::string m_text;
    std::string m_key;
    std::u32string m_codePoints;
    std::u32string m_prepared;
    const Font* m_preparedFont = nullptr;
    int m_preparedPixelSize = 0;
    std::shared_ptr<Font> m_font;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_bestFit = false;
    int m_minSize = 10;
    int m_maxSize = 40;
    HorizontalOverflow m_horizontal = HorizontalOverflow::Wrap;
    VerticalOverflow m_vertical = VerticalOverflow::Truncate;
    float m_lineSpacing = 1.0f;
    bool m_reportedNoFont = false;

    struct LayoutKey {
        const Font* font = nullptr;
        int size = 0;
        float width = 0;
        bool wrap = false;
        bool operator==(const LayoutKey&) const = default;
    };
    struct FitKey {
        const Font* font = nullptr;
        Vec2 box{0, 0};
        int minSize = 0, maxSize = 0;
        bool wrap = false;
        float lineSpacing = 0;
        bool operator==(const FitKey&) const = default;
    };
    LayoutKey m_layoutKey;
    bool m_layoutValid = false;
    std::vector<Line> m_lines;
    FitKey m_fitKey;
    bool m_fitValid = false;
    int m_fitSize = 0;
    std::vector<Line> m_scratch;
};

} // namespace engine

// Image fonts: reading their descriptions, drawing their glyphs at the picture's size whatever size a text
// asks for, and finding them through the UI system by resource path.

#include "engine/io/file_system.h"
#include "engine/io/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/image_font.h"
#include "engine/ui/text.h"
#include "png_bytes.h"
#include "tests/engine/io/io_test_support.h"
#include "tests/support/log_capture.h"
#include "ui_fixture.h"

#include <string>

using namespace engine;

namespace {

// Two glyphs, "1" (20 wide) and "+" (30 wide), on a 64 x 40 picture; line height 40, baseline 30 down.
constexpr const char* kDescription = R"({"lineHeight": 40, "ascent": 30, "glyphs": [
    {"char": "1", "x": 0, "y": 0, "width": 20, "height": 40, "advance": 18},
    {"char": "+", "x": 24, "y": 0, "width": 30, "height": 40, "advance": 28, "xOffset": -2}]})";

// Builds a tiny image font from a JSON description and an opaque white picture made in memory, and
// follows it through parsing, metrics, text drawing and loading. parseImageFont turns the
// description into metrics, Font::fromImage joins those to a picture, and the fixture's font goes
// to a Text whose quads are read back from the draw list. The last test takes the other road, from
// files in a temporary folder through Resources and UiSystem. Glyph sizes are in picture pixels,
// so the expected numbers come straight from the description.
std::shared_ptr<Texture> picture(int width = 64, int height = 40) {
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->pixels.assign(std::size_t(width) * std::size_t(height) * 4, 255);
    return t;
}

// Passes the picture's 64 x 40 to the parser, which checks the glyphs against it. The result is
// null if the description does not parse, so callers assert on it first.
std::shared_ptr<Font> digitsFont() {
    auto metrics = parseImageFont(kDescription, "digits", 64, 40);
    return metrics ? Font::fromImage(picture(), *metrics, "digits") : nullptr;
}

class ImageFontText : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        font = digitsFont();
        ASSERT_NE(font, nullptr);
    }
    // Builds the draw lists anew, so take the reference again after changing the text, as the test
    // below does for each font size.
    const std::vector<UiQuad>& quads() { return ui.buildDrawLists({540, 960}).at(0).quads; }

    std::shared_ptr<Font> font;
};

} // namespace

TEST(ImageFontDescription, ReadsGlyphsAndLeavesOutTheBadOnes) {
    test::LogCapture log;
    auto metrics = parseImageFont(R"({"lineHeight": 40, "glyphs": [
        {"char": "1", "x": 0, "y": 0, "width": 20, "height": 40, "advance": 18},
        {"char": "22", "x": 0, "y": 0, "width": 20, "height": 40, "advance": 18},
        {"char": "3", "x": 50, "y": 0, "width": 20, "height": 40, "advance": 18},
        {"char": "4", "x": 0, "y": 0, "width": 0, "height": 40, "advance": 18},
        {"char": "5", "x": 0, "y": 0, "width": 20, "height": 40}, 7]})",
                                  "f", 64, 40);
    ASSERT_TRUE(metrics.has_value());
    ASSERT_EQ(metrics->glyphs.size(), 1u)
        << "two characters, outside the picture, empty, no advance, no object";
    EXPECT_EQ(metrics->glyphs[0].codePoint, U'1');
    EXPECT_FLOAT_EQ(metrics->ascent, 40) << "the ascent defaults to the line height";
    // One error for each entry left out; "3", for example, would end at 50 + 20 = 70 in a picture
    // 64 wide. Counted before the loop below, so that nothing logged there can add to it.
    EXPECT_EQ(log.errors().size(), 5u);

    // These are wrong as a whole: no object, no line height, a line height of zero, glyphs that
    // are not a list, and JSON cut short. They give no metrics at all, whereas a bad glyph costs
    // just itself.
    for (const char* bad : {"[]", R"({"glyphs": []})", R"({"lineHeight": 0, "glyphs": []})",
                            R"({"lineHeight": 40, "glyphs": {}})", "{"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseImageFont(bad, "f", 64, 40).has_value());
    }
    // The metrics are good here, so the missing or empty picture alone makes the font null.
    EXPECT_EQ(Font::fromImage(nullptr, *metrics, "none"), nullptr);
    EXPECT_EQ(Font::fromImage(picture(0, 0), *metrics, "empty"), nullptr);
}

TEST(ImageFontMetrics, IgnoreTheSizeAsked) {
    std::shared_ptr<Font> font = digitsFont();
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->scalesWithSize());
    for (float size : {8.0f, 40.0f, 300.0f}) {
        SCOPED_TRACE(size);
        EXPECT_FLOAT_EQ(font->lineHeight(size), 40);
        EXPECT_FLOAT_EQ(font->ascent(size), 30);
        // The ascent less the line height, 30 - 40: negative, because it lies below the baseline.
        EXPECT_FLOAT_EQ(font->descent(size), -10);
        EXPECT_FLOAT_EQ(font->advance(U'+', size), 28);
        EXPECT_FLOAT_EQ(font->advance(U'7', size), 20) << "a missing glyph advances half a line";
    }
    EXPECT_TRUE(font->hasGlyph(U'1'));
    EXPECT_FALSE(font->hasGlyph(U'7'));
    EXPECT_EQ(font->glyph(U'7', 40).atlasRect.width, 0) << "and draws nothing";
}

TEST_F(ImageFontText, GlyphsDrawAtThePictureSizeWhateverTheFontSize) {
    Text& t = element("Label", nullptr, {0, 0}, {200, 40}).addComponent<Text>();
    t.setFont(font);
    // The glyph with an offset comes first, so both its offset and its advance show in the
    // positions below.
    t.setText("+1");
    t.setAlignment(TextAnchor::MiddleLeft);
    // The canvas is scaled (960 / 1334 screen pixels a unit), so glyphs drawn at a text size would show
    // at another size than the picture's.
    const float s = canvas->scaleFactor();
    // At a scale near 1, sizes in screen pixels and in canvas units would look alike and the
    // checks below would prove little; 960 / 1334 is about 0.72.
    ASSERT_LT(s, 0.9f);
    for (int size : {10, 40, 90}) {
        SCOPED_TRACE(size);
        t.setFontSize(size);
        const auto& q = quads();
        ASSERT_EQ(q.size(), 2u);
        // The label's left edge is 100 units left of the centre; "+" starts 2 units before the pen.
        const float left = 270 - 100 * s;
        // With s about 0.72 the label's left edge is near 198.0, so "+" starts near 196.6 and is
        // about 21.6 pixels wide, at all three font sizes.
        EXPECT_NEAR(q[0].corners[0].x, left - 2 * s, 1e-3);
        EXPECT_NEAR(q[0].corners[2].x - q[0].corners[0].x, 30 * s, 1e-3);
        EXPECT_NEAR(q[0].corners[2].y - q[0].corners[0].y, 40 * s, 1e-3);
        EXPECT_NEAR(q[1].corners[0].x, left + 28 * s, 1e-3) << "the pen moved by the advance of +";
        // Corner 3 is on the left and corner 1 on the right, so "1" covers u from 0 to 20 / 64 =
        // 0.3125 of the picture.
        EXPECT_FLOAT_EQ(q[1].uvs[3].x, 0.0f);
        EXPECT_FLOAT_EQ(q[1].uvs[1].x, 20.0f / 64.0f);
    }
}

TEST(ImageFontResources, FoundByPathThroughTheUiSystem) {
    test::TempFolder assets;
    assets.write("UI/Fonts/digits.json", kDescription);
    std::vector<unsigned char> pixels(64 * 40 * 4, 255);
    std::vector<std::uint8_t> png = test::encodePng(64, 40, 4, pixels.data());
    // The iterator pair copies the PNG by length, so zero bytes inside it do not cut the string
    // short.
    assets.write("UI/Fonts/digits.png", std::string(png.begin(), png.end()));
    assets.write("UI/Fonts/nopicture.json", kDescription);
    PosixFileSystem fs;
    Resources resources(fs, assets.path());
    UiSystem ui;
    // The UI is handed a pointer, so resources is declared before it and outlives it.
    ui.setResources(&resources);

    std::shared_ptr<Font> font = ui.font("UI/Fonts/digits");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->scalesWithSize());
    EXPECT_EQ(ui.font("UI/Fonts/digits"), font) << "loaded once";
    // Capturing starts after the good font has loaded, so the errors found below come from the
    // names that fail.
    test::LogCapture log;
    EXPECT_EQ(ui.font("UI/Fonts/nopicture"), nullptr);
    EXPECT_TRUE(log.hasError("needs a description and a picture"));
    // A name that climbs with ".." is turned down with its own message, not reported as a font
    // that lacks a file.
    EXPECT_EQ(ui.font("UI/../secret"), nullptr);
    EXPECT_TRUE(log.hasError("font name refused"));
}

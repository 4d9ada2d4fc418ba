// Text layout and drawing with the system's DejaVu fonts: best fit, wrapping, alignment, missing glyphs.

#include "engine/io/file_system.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/support/log_capture.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Lays out Text labels with real DejaVu metrics and checks them at two stages: the sizes and lines
// that Text computes, and the quads that arrive in the UI system's draw list. Several tests change
// a label and ask again, so they also prove that a later change is picked up. Expectations are
// mostly relations or tolerances, such as fitting at one size but not at the next, because exact
// glyph measures belong to the font. The last test does without the fixture and fills a draw list
// by hand.
class TextLayout : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // With the scaler off, one canvas unit is one screen pixel, so label sizes compare
        // directly with quad corners.
        canvasObject->getComponent<CanvasScaler>()->setEnabled(false);
        ASSERT_NE(ui.defaultFont(), nullptr) << "fonts-dejavu-core provides DejaVuSans";
    }
    Text& label(const std::string& s, Vec2 size) {
        Text& t = element("Label", nullptr, {0, 0}, size).addComponent<Text>();
        t.setText(s);
        return t;
    }
    // Asks for the lists again on each call, so a change to the label is seen. at(0) is the list
    // of the fixture's canvas and throws if there is none.
    const std::vector<UiQuad>& quads() { return ui.buildDrawLists({540, 960}).at(0).quads; }

    // Horizontal extent of all glyph quads.
    std::pair<float, float> inkSpan() {
        // The limits start the wrong way round so that the first quad replaces both; without
        // quads, lo stays above hi.
        float lo = 1e9f, hi = -1e9f;
        for (const UiQuad& q : quads()) {
            lo = std::min(lo, q.corners[0].x);
            hi = std::max(hi, q.corners[2].x);
        }
        return {lo, hi};
    }
};

} // namespace

TEST_F(TextLayout, BestFitShrinksALongTextToFitAndKeepsTheMaximumForAShortOne) {
    Text& t = label("9999999", {200, 60});
    t.setBestFit(true);
    t.setBestFitRange(10, 80);
    t.setHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    int fitted = t.resolvedFontSize();
    EXPECT_LT(fitted, 80);
    EXPECT_GE(fitted, 10);
    Font& font = *ui.defaultFont();
    // In Overflow mode the 200 does not wrap the text, so the one line can measure wider than it.
    // The check of the next larger size relies on that.
    auto widthAt = [&](int size) { return t.lines(float(size), 200)[0].width; };
    EXPECT_LE(widthAt(fitted), 200.0f);
    EXPECT_GT(widthAt(fitted + 1), 200.0f) << "the largest size that fits";
    EXPECT_LE(font.lineHeight(float(fitted)), 60.0f);

    t.setText("9");
    EXPECT_LE(font.lineHeight(float(t.resolvedFontSize())), 60.0f);
    EXPECT_GT(font.lineHeight(float(t.resolvedFontSize() + 1)), 60.0f) << "a short text is limited by height";

    t.setText("99999999999999999999999999999999999999999999");
    EXPECT_EQ(t.resolvedFontSize(), 10) << "nothing fits: the minimum";
}

TEST_F(TextLayout, BestFitWithWrappingNeverSplitsAWord) {
    Text& t = label("tap to start the run", {150, 200});
    t.setBestFit(true);
    t.setBestFitRange(8, 100);
    int size = t.resolvedFontSize();
    for (const Text::Line& line : t.lines(float(size), 150))
        EXPECT_LE(line.width, 150.0f);
    auto lines = t.lines(float(size), 150);
    // With a single line the loop below would check nothing, so wrapping must really have
    // happened.
    EXPECT_GT(lines.size(), 1u);
    // begin is an offset into the text. A break inside a word would leave a letter, not a space,
    // just before it.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(t.text()[lines[i].begin - 1], ' ') << "each line starts after a space";
}

TEST_F(TextLayout, WrapsAtSpacesAndAtNewLines) {
    Text& t = label("aaa bbb\nccc", {1000, 1000});
    EXPECT_EQ(t.lines(20, 1000).size(), 2u);
    Font& font = *ui.defaultFont();
    // One and a half words of width hold aaa but not aaa bbb, so the text breaks at the space as
    // well as at the new line: three lines.
    float word = font.advance('b', 20) * 3;
    auto narrow = t.lines(20, word * 1.5f);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(narrow[0].end - narrow[0].begin, 4u) << "aaa and its space";
    EXPECT_EQ(narrow[1].begin, 4u);
    EXPECT_NEAR(narrow[1].width, word, 0.5f);
    t.setHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    EXPECT_EQ(t.lines(20, word * 1.5f).size(), 2u) << "no wrapping when overflowing";
}

TEST_F(TextLayout, AlignmentPlacesTheInk) {
    Text& t = label("88", {400, 100});
    t.setFontSize(30);
    // The label is 400 wide around x = 270, so its edges are at 70 and 470. Ink does not fill a
    // glyph's whole advance, hence the tolerances.
    float left = kCentre.x - 200, right = kCentre.x + 200;
    t.setAlignment(TextAnchor::MiddleLeft);
    auto [lo1, hi1] = inkSpan();
    EXPECT_NEAR(lo1, left, 5);
    t.setAlignment(TextAnchor::MiddleRight);
    auto [lo2, hi2] = inkSpan();
    EXPECT_NEAR(hi2, right, 5);
    t.setAlignment(TextAnchor::MiddleCenter);
    auto [lo3, hi3] = inkSpan();
    EXPECT_NEAR((lo3 + hi3) / 2, kCentre.x, 3);

    t.setAlignment(TextAnchor::UpperCenter);
    float top = -1e9f;
    for (const UiQuad& q : quads())
        top = std::max(top, q.corners[2].y);
    // The box is 100 high, so its top is at 480 + 50 = 530, and the highest ink must lie between
    // 515 and 530.5.
    EXPECT_LE(top, kCentre.y + 50 + 0.5f);
    EXPECT_GT(top, kCentre.y + 50 - 15) << "the first line hangs from the top";
}

TEST_F(TextLayout, QuadsSampleTheFontAtlasInTheTextColour) {
    Text& t = label("Hi", {200, 50});
    t.setColor({1, 0, 0, 1});
    ASSERT_EQ(quads().size(), 2u);
    const UiQuad& q = quads()[0];
    EXPECT_EQ(q.texture, ui.defaultFont()->atlas().get());
    EXPECT_EQ(q.color, t.color());
    // The quad's texels hold coverage: some are inked.
    const Texture& atlas = *q.texture;
    // Corners 3 and 1 hold the low and high ends of the glyph's atlas rectangle. Atlas rows run
    // downwards while screen y runs upwards, so corners 0 and 2 would give the rows in reverse.
    int x0 = int(q.uvs[3].x * atlas.width), y0 = int(q.uvs[3].y * atlas.height);
    int x1 = int(q.uvs[1].x * atlas.width), y1 = int(q.uvs[1].y * atlas.height);
    int inked = 0;
    // A texel has four bytes and its coverage is in the last, alpha; more than 128 counts as
    // inked.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            inked += atlas.pixels[std::size_t(y * atlas.width + x) * 4 + 3] > 128;
    EXPECT_GT(inked, 10);
}

TEST_F(TextLayout, RasterisesAtTheSizeItAppearsOnScreen) {
    canvasObject->getComponent<CanvasScaler>()->setEnabled(true); // 0.72 pixels per unit
    Text& t = label("I", {200, 100});
    t.setFontSize(100);
    ASSERT_EQ(quads().size(), 1u);
    const UiQuad& q = quads()[0];
    // Kept as a number, because q refers into the draw lists and those may be rebuilt by the next
    // quads() call.
    float screenHeight = q.corners[2].y - q.corners[0].y;
    float texels = (q.uvs[0].y - q.uvs[2].y) * float(q.texture->height);
    // Size 100 at 0.72 pixels per unit appears 72 pixels large, so the glyph has to be rasterised
    // for 72 and not for 100.
    EXPECT_NEAR(screenHeight, texels, 1.0f) << "one texel per screen pixel";

    t.setFontSize(1000); // beyond the largest rasterised size: scaled up, same shape
    t.rectTransform()->setSizeDelta({2000, 2000});
    ASSERT_EQ(quads().size(), 1u);
    float bigHeight = quads()[0].corners[2].y - quads()[0].corners[0].y;
    EXPECT_NEAR(bigHeight / screenHeight, 10.0f, 0.3f);
}

TEST_F(TextLayout, MissingGlyphsDrawABoxAndBadUtf8ARepacementCharacter) {
    Font& font = *ui.defaultFont();
    EXPECT_FALSE(font.hasGlyph(U'钻')) << "DejaVu has no CJK: the box is what shows";
    Text& t = label("钻石", {200, 100});
    t.setFontSize(40);
    // One box per character, not per byte: the two characters take six bytes in UTF-8.
    ASSERT_EQ(quads().size(), 2u);
    EXPECT_GT(quads()[0].corners[2].x - quads()[0].corners[0].x, 5);

    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE9\x92\xBB"), U"aé钻");
    // The literal is split because a b directly after \xFF would be read as another hex digit.
    EXPECT_EQ(decodeUtf8("\xFF"
                         "b"),
              U"\uFFFDb");
    // Each byte that cannot be used gives a replacement character of its own, so two bytes become
    // two characters.
    EXPECT_EQ(decodeUtf8("\xE9\x92"), U"\uFFFD\uFFFD") << "a cut sequence";
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD") << "an overlong form";
}

TEST_F(TextLayout, FallbackFontSuppliesWhatTheFirstLacks) {
    auto bold = ui.font("DejaVuSans-Bold");
    ASSERT_NE(bold, nullptr);
    PosixFileSystem files;
    auto math = Font::loadFile(files, "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf");
    ASSERT_NE(math, nullptr);
    char32_t onlyInMath = 0;
    // Which characters a font holds depends on the installed version, so a suitable one is
    // searched for; 0 means none was found.
    for (char32_t c = 0x1D400; c < 0x1D800 && !onlyInMath; ++c)
        if (math->hasGlyph(c) && !bold->hasGlyph(c)) onlyInMath = c;
    ASSERT_NE(onlyInMath, 0u);
    // Measured before the fallback is added, so this is the width of the box. The same question
    // must get a new answer afterwards.
    float boxAdvance = bold->advance(onlyInMath, 40);
    bold->addFallback(math);
    EXPECT_NE(bold->advance(onlyInMath, 40), boxAdvance);
    EXPECT_EQ(bold->advance(onlyInMath, 40), math->advance(onlyInMath, 40));
}

TEST_F(TextLayout, TruncatesLinesThatDoNotFitButKeepsTheFirst) {
    // A height of 1 has room for no line, yet the three letters of the first are drawn. With
    // vertical overflow all 3 + 3 + 5 letters are, and the new lines make no quads.
    Text& t = label("one\ntwo\nthree", {300, 1});
    EXPECT_GT(quads().size(), 0u);
    std::size_t firstLine = quads().size();
    EXPECT_EQ(firstLine, 3u);
    t.setVerticalOverflow(Text::VerticalOverflow::Overflow);
    EXPECT_EQ(quads().size(), 3u + 3u + 5u);
}

TEST_F(TextLayout, BadFontNamesAndFilesAreErrorsNotCrashes) {
    test::LogCapture log;
    // A name with path parts is refused for its form, with a different message from a name whose
    // file cannot be opened.
    EXPECT_EQ(ui.font("../etc/passwd"), nullptr);
    EXPECT_TRUE(log.hasError("font name refused"));
    EXPECT_EQ(ui.font("NoSuchFont"), nullptr);
    EXPECT_TRUE(log.hasError("cannot open font"));
    EXPECT_EQ(Font::fromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "junk"), nullptr);
    EXPECT_TRUE(log.hasError("not a TrueType font: junk"));
}

TEST(TextWithoutUi, NoFontIsOneErrorLineAndNothingDrawn) {
    Scene scene;
    Object& o = scene.createObject("Label");
    o.addComponent<RectTransform>();
    Text& t = o.addComponent<Text>();
    t.setText("hello");
    test::LogCapture log;
    UiDrawList list;
    QuadWriter writer(list, Mat4(1.0f), {1, 1, 1, 1}, 1);
    t.populate(writer, {0, 0, 100, 100});
    // The second call meets the same lack of a font. One error for two calls shows that a label
    // drawn every frame does not flood the log.
    t.populate(writer, {0, 0, 100, 100});
    EXPECT_TRUE(list.quads.empty());
    EXPECT_EQ(log.errors().size(), 1u);
}

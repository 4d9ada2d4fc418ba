// Image-font labels: the scale that shows a fixed-size font at the requested size, and best fit that keeps
// a label within the width it was made with, however long its text and however often it is shown again.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/font.h"
#include "game/ui/image_text.h"

#include <gtest/gtest.h>
#include <string>

using namespace game;

namespace {

// An image font whose glyphs are drawn 40 pixels tall.
std::shared_ptr<engine::Font> fontOfLineHeight40() {
    auto picture = std::make_shared<engine::Texture>();
    picture->width = picture->height = 8;
    picture->pixels.assign(8 * 8 * 4, 255);
    engine::Font::ImageMetrics metrics;
    metrics.lineHeight = 40;
    metrics.ascent = 30;
    return engine::Font::fromImage(picture, metrics, "lh40");
}

class ImageTextTest : public ::testing::Test {
protected:
    // A label 100 wide at creation, with the font, size and best fit set before it wakes, as a template does.
    ImageText& label(int fontSize, bool bestFit, const std::string& text = "") {
        engine::Object& o = scene.createObject("Label");
        o.setActive(false);
        o.addComponent<engine::RectTransform>().setSizeDelta({100, 40});
        ImageText& t = o.addComponent<ImageText>();
        t.setFont(font);
        t.setFontSize(fontSize);
        t.setBestFit(bestFit);
        t.setText(text);
        o.setActive(true);
        return t;
    }
    static float scale(const ImageText& t) { return t.transform().localScale().x; }
    static float width(const ImageText& t) { return t.rect->rect().width; }

    engine::Scene scene;
    std::shared_ptr<engine::Font> font = fontOfLineHeight40();
};

} // namespace

TEST_F(ImageTextTest, ScalesTheFontToTheRequestedSize) {
    ImageText& plain = label(20, false, "12345678901234567890");
    EXPECT_FLOAT_EQ(scale(plain), 0.5f)
        << "40-pixel glyphs shown at 20, whatever the length without best fit";
    EXPECT_FLOAT_EQ(width(plain), 100);
    plain.NFontSize(80);
    EXPECT_FLOAT_EQ(scale(plain), 2.0f);

    ImageText& fit = label(40, true, "1234567890"); // need = 10 x 40 x 0.5 = 200
    EXPECT_FLOAT_EQ(fit.originWidth, 100);
    EXPECT_FLOAT_EQ(width(fit), 200) << "laid out at full width";
    EXPECT_FLOAT_EQ(scale(fit), 0.5f) << "and shrunk to the first width";
}

TEST_F(ImageTextTest, BestFitNeverGrowsTheGlyphsOrTheWidthWithLength) {
    // At size 20 each code point needs 10 units: up to 10 fit in the 100 of the label's first width.
    ImageText& t = label(20, true);
    const float room = t.originWidth * 20 / 40; // the first width as shown at the requested size
    float lastScale = 1e9f;
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        t.setText(std::string(std::size_t(n), '7'));
        float s = scale(t);
        EXPECT_LE(s, lastScale + 1e-6f) << "one more character never enlarges the glyphs";
        EXPECT_LE(width(t) * s, room + 1e-3f) << "the label never shows wider than its first width";
        if (n <= 10) {
            EXPECT_FLOAT_EQ(s, 0.5f);
        }
        lastScale = s;
        // Hiding and showing a widened label must not make its widened rectangle the new room.
        t.object().setActive(false);
        t.object().setActive(true);
        EXPECT_FLOAT_EQ(t.originWidth, 100);
        EXPECT_FLOAT_EQ(scale(t), s);
    }
    t.setText("7");
    EXPECT_FLOAT_EQ(scale(t), 0.5f);
    EXPECT_FLOAT_EQ(width(t), 100) << "a short text again gets its first rectangle back";
}

TEST_F(ImageTextTest, CountsCodePointsNotBytes) {
    ImageText& t = label(20, true);
    t.setText("\u22121234567891"); // a minus sign (three bytes in UTF-8) and ten digits: 11 code points
    EXPECT_FLOAT_EQ(width(t), 110);
    EXPECT_NEAR(scale(t), 0.5f * 100 / 110, 1e-6);
}

TEST_F(ImageTextTest, NoFontOrATinySizeLeavesTheScale) {
    ImageText& t = label(20, false, "12");
    t.transform().setLocalScale({0.7f, 0.7f, 1});
    t.NFontSize(1);
    t.NFontSize(-5);
    EXPECT_FLOAT_EQ(scale(t), 0.7f);
    t.setFont(nullptr);
    t.NFontSize(30);
    t.setText("123");
    EXPECT_FLOAT_EQ(scale(t), 0.7f);
}

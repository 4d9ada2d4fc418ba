// The image font generator against the engine's reader: every catalogued font draws the same bytes each
// time, and its description names every character with a glyph inside the picture that has ink.

#include "engine/ui/font.h"
#include "engine/ui/image_font.h"
#include "tests/support/log_capture.h"
#include "tools/spritegen/image_fonts.h"

#include <gtest/gtest.h>
#include <string>

TEST(ImageFonts, EveryFontDrawsGlyphsTheEngineReads) {
    ASSERT_FALSE(spritegen::imageFontCatalogue().empty());
    for (const spritegen::ImageFontInfo& info : spritegen::imageFontCatalogue()) {
        SCOPED_TRACE(std::string(info.name));
        std::string error;
        auto font = spritegen::drawImageFont(info.name, spritegen::kDefaultOutlineFont, error);
        ASSERT_TRUE(font.has_value()) << error;
        auto again = spritegen::drawImageFont(info.name, spritegen::kDefaultOutlineFont, error);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(font->picture.rgba, again->picture.rgba) << "the same bytes on every build";
        EXPECT_EQ(font->description, again->description);

        const spritegen::Picture& p = font->picture;
        // Created after both drawings, so only error lines written from the parse onwards count
        // against the font.
        test::LogCapture log;
        auto metrics = engine::parseImageFont(font->description, info.name, p.width, p.height);
        ASSERT_TRUE(metrics.has_value());
        EXPECT_TRUE(log.errors().empty());
        // The catalogue holds UTF-8, where a character may take several bytes. Decoding gives one
        // element per code point, so glyph i can be compared with character i; the size assertion
        // guards that indexing.
        std::u32string characters = engine::decodeUtf8(std::string(info.characters));
        ASSERT_EQ(metrics->glyphs.size(), characters.size());
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const engine::Font::ImageGlyph& g = metrics->glyphs[i];
            EXPECT_EQ(g.codePoint, characters[i]);
            EXPECT_GT(g.advance, 0);
            // Counts the pixels in the glyph's rectangle whose alpha is above 128. A pixel has
            // four bytes with alpha last, so in a picture 100 wide the alpha of x = 2, y = 1 is
            // byte (100 + 2) * 4 + 3 = 411.
            int ink = 0;
            for (int y = int(g.rect.y); y < int(g.rect.y + g.rect.height); ++y)
                for (int x = int(g.rect.x); x < int(g.rect.x + g.rect.width); ++x)
                    ink += p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4 + 3] > 128;
            EXPECT_GT(ink, 50) << "glyph " << i << " is drawn";
        }
        // The baseline must lie strictly inside the line, leaving some height below it.
        EXPECT_GT(metrics->ascent, 0);
        EXPECT_LT(metrics->ascent, metrics->lineHeight);
    }
}

// Each failure has to name its cause, the unknown font in one case and the unreadable path in the
// other, so the message alone tells them apart.
TEST(ImageFonts, AnUnknownNameOrAMissingOutlineFontIsAnError) {
    std::string error;
    EXPECT_FALSE(spritegen::drawImageFont("nosuch", spritegen::kDefaultOutlineFont, error).has_value());
    EXPECT_NE(error.find("nosuch"), std::string::npos);
    EXPECT_FALSE(spritegen::drawImageFont("digits", "/nonexistent/font.ttf", error).has_value());
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

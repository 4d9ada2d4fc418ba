// PNG bytes to textures and sprites.

#include "engine/io/file_system.h"
#include "engine/ui/sprite.h"
#include "png_bytes.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

// Makes small PNGs in memory, runs them through the full and the size-only decoder, and wraps the
// resulting textures in sprites. A failure comes back as a null pointer, with the error line read
// from a LogCapture that must be alive during the call. A null texture handed to
// Sprite::fromTexture gives a null sprite, so a failed load can be passed straight on.
TEST(Sprite, DecodesPngIntoRgbaRowsFromTheTop) {
    const unsigned char rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
            // Appending keeps the bytes right however many pieces the encoder delivers.
            out->insert(out->end(), static_cast<std::uint8_t*>(data),
                        static_cast<std::uint8_t*>(data) + size);
        },
        &png, 2, 2, 3, rgb, 2 * 3);
    auto texture = decodeTexture(png, "tiny");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 2);
    // Three channels go in and four come out: each pixel gains an alpha of 255, so 2 x 2 pixels
    // make 16 bytes.
    EXPECT_EQ(texture->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255,
                                                          255, 255, 255}));
    auto sprite = Sprite::fromTexture(texture);
    EXPECT_EQ(sprite->name, "tiny");
    EXPECT_EQ(sprite->size(), Vec2(2, 2));
    EXPECT_EQ(sprite->uv(), Vec4(0, 0, 1, 1));
}

TEST(Sprite, BadBytesAndMissingFilesAreErrorLines) {
    test::LogCapture log;
    EXPECT_EQ(decodeTexture({1, 2, 3}, "junk"), nullptr);
    EXPECT_TRUE(log.hasError("cannot decode image junk"));
    EXPECT_EQ(decodeTexture({}, "empty"), nullptr);
    PosixFileSystem files;
    EXPECT_EQ(loadTextureFile(files, "/nonexistent/x.png"), nullptr);
    EXPECT_TRUE(log.hasError("cannot open image /nonexistent/x.png"));
    EXPECT_EQ(Sprite::fromTexture(nullptr), nullptr);
}

// A display that draws nothing sizes its images from their headers and decodes no pixel.
TEST(Sprite, ASizeOnlyDecodeHasTheSizeAndNoPixels) {
    const unsigned char rgba[3 * 5 * 4] = {};
    std::vector<std::uint8_t> png = test::encodePng(3, 5, 4, rgba);
    auto texture = decodeTextureSize(png, "tall");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 5);
    EXPECT_TRUE(texture->pixels.empty());
    // The sprite takes its size from the texture's width and height, so empty pixels do not matter
    // here.
    EXPECT_EQ(Sprite::fromTexture(texture)->size(), Vec2(3, 5)) << "the native size an image takes";
    test::LogCapture log;
    EXPECT_EQ(decodeTextureSize({1, 2, 3}, "junk"), nullptr);
    EXPECT_TRUE(log.hasError("cannot decode image junk"));
    EXPECT_EQ(decodeTextureSize({}, "empty"), nullptr);
}

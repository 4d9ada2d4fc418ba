// What images, raw images and canvas groups put into the draw list: corners, texture coordinates, colours.

#include "ui_fixture.h"

#include <cmath>

using namespace engine;

namespace {

// Puts images, raw images and canvas groups on a canvas, has the UI build its draw list and checks
// the quads that come out. The fixture's sprite covers a part of a larger texture, so a mix-up of
// sprite and texture coordinates shows. Corners run counter-clockwise from the bottom left with y
// upwards, while v runs down from the texture's top, which is why a bottom corner has the larger
// v. Changes are seen at the next call of quads(), which builds the list again; the list is there
// even when it holds no quad.
class ImageDraw : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // One unit per pixel, so quads read in canvas numbers offset by the screen centre.
        canvasObject->getComponent<CanvasScaler>()->setEnabled(false);
        auto texture = std::make_shared<Texture>();
        texture->width = 200;
        texture->height = 100;
        texture->pixels.assign(200 * 100 * 4, 255);
        sprite = std::make_shared<Sprite>(Sprite{"bar", texture, {50, 20, 100, 40}}); // a part of the sheet
    }
    const std::vector<UiQuad>& quads() { return ui.buildDrawLists({540, 960}).at(0).quads; }

    std::shared_ptr<Sprite> sprite;
};

void expectVec(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// Area of a quad drawn as the two triangles 0-1-2 and 0-2-3, counted positive when counter-clockwise.
float area(const UiQuad& q) {
    auto tri = [](Vec2 a, Vec2 b, Vec2 c) {
        // Half the cross product of two edges: in a 200 x 80 rectangle each triangle gives 8000,
        // and one wound clockwise gives a negative value. A quad whose last two corners coincide
        // counts as a single triangle.
        return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    };
    return tri(q.corners[0], q.corners[1], q.corners[2]) + tri(q.corners[0], q.corners[2], q.corners[3]);
}

} // namespace

TEST_F(ImageDraw, SimpleImageCoversItsRectangleWithTheSpritesPartOfTheTexture) {
    Image& image = imageAt("Img", nullptr, {0, 0}, {200, 80});
    image.setSprite(sprite);
    image.setColor({1, 0.5f, 0, 1});
    ASSERT_EQ(quads().size(), 1u);
    const UiQuad& q = quads()[0];
    expectVec(q.corners[0], kCentre + Vec2(-100, -40), "bottom left");
    expectVec(q.corners[2], kCentre + Vec2(100, 40), "top right");
    // (0, 0) is the texture's top left: the sprite spans u 0.25..0.75 and v 0.2..0.6.
    expectVec(q.uvs[0], {0.25f, 0.6f}, "bottom left uv");
    expectVec(q.uvs[2], {0.75f, 0.2f}, "top right uv");
    EXPECT_EQ(q.texture, sprite->texture.get());
    EXPECT_EQ(q.color, image.color());
}

TEST_F(ImageDraw, NoSpriteDrawsFlatColour) {
    imageAt("Img", nullptr, {0, 0}, {10, 10});
    // Without a sprite the rectangle is still drawn, with a null texture standing for colour
    // alone.
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_EQ(quads()[0].texture, nullptr);
}

// One direction of a linear fill and what remains of the image at half: {0.5, 0} to {1, 1}, for
// example, is the right half of the rectangle.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    // Expected corners (bottom left, top right) in rectangle fractions and uv at those corners.
    Vec2 cornerLow, cornerHigh, uvLow, uvHigh;
};

TEST_F(ImageDraw, LinearFillAtHalfDrawsHalfTheImageAndHalfTheSprite) {
    const FillCase cases[] = {
        {"horizontal from the left",
         Image::FillMethod::Horizontal,
         Image::Left,
         {0, 0},
         {0.5f, 1},
         {0.25f, 0.6f},
         {0.5f, 0.2f}},
        {"horizontal from the right",
         Image::FillMethod::Horizontal,
         Image::Right,
         {0.5f, 0},
         {1, 1},
         {0.5f, 0.6f},
         {0.75f, 0.2f}},
        {"vertical from the bottom",
         Image::FillMethod::Vertical,
         Image::Bottom,
         {0, 0},
         {1, 0.5f},
         {0.25f, 0.6f},
         {0.75f, 0.4f}},
        {"vertical from the top",
         Image::FillMethod::Vertical,
         Image::Top,
         {0, 0.5f},
         {1, 1},
         {0.25f, 0.4f},
         {0.75f, 0.2f}},
    };
    // One image serves all the cases; the amount stays at 0.5 while method and origin change.
    Image& image = imageAt("Img", nullptr, {0, 0}, {200, 80});
    image.setSprite(sprite);
    image.setType(Image::Type::Filled);
    image.setFillAmount(0.5f);
    Vec2 low = kCentre + Vec2(-100, -40), size{200, 80};
    for (const FillCase& c : cases) {
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        ASSERT_EQ(quads().size(), 1u) << c.name;
        const UiQuad& q = quads()[0];
        expectVec(q.corners[0], low + size * c.cornerLow, c.name);
        expectVec(q.corners[2], low + size * c.cornerHigh, c.name);
        // The texture is cut, not squeezed. The sprite's u runs from 0.25 to 0.75, so its left
        // half ends at 0.5; its v runs from 0.6 at the bottom to 0.2 at the top, so its lower half
        // ends at 0.4.
        expectVec(q.uvs[0], c.uvLow, c.name);
        expectVec(q.uvs[2], c.uvHigh, c.name);
    }
}

TEST_F(ImageDraw, FillAmountIsClampedAndEmptyDrawsNothing) {
    Image& image = imageAt("Img", nullptr, {0, 0}, {200, 80});
    // No sprite is set, so this also shows that a fill works on flat colour.
    image.setType(Image::Type::Filled);
    image.setFillAmount(-1);
    EXPECT_EQ(image.fillAmount(), 0);
    // An amount of zero leaves no quad at all, not one without area.
    EXPECT_TRUE(quads().empty());
    image.setFillAmount(3);
    EXPECT_EQ(image.fillAmount(), 1);
    ASSERT_EQ(quads().size(), 1u);
    // The full 16000 square units: an amount above 1 does not stretch the image past its
    // rectangle.
    EXPECT_NEAR(area(quads()[0]), 200 * 80, 1e-2f);
}

TEST_F(ImageDraw, RadialFillCoversTheSweptShareOfTheRectangle) {
    Image& image = imageAt("Img", nullptr, {0, 0}, {200, 100});
    image.setType(Image::Type::Filled);
    image.setFillMethod(Image::FillMethod::Radial360);
    const struct {
        float amount;
        float share; // of the area; exact at quarter turns from an edge's middle
    } cases[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}, {1.0f, 1.0f}};
    // A rectangle mirrors onto itself, so both directions must cover equal areas.
    for (bool clockwise : {true, false})
        for (const auto& c : cases) {
            image.setFillClockwise(clockwise);
            image.setFillAmount(c.amount);
            float total = 0;
            for (const UiQuad& q : quads()) {
                // Checked piece by piece, because a piece wound the other way would count as
                // negative and could hide an overlap in the total.
                EXPECT_GE(area(q), -1e-3f) << "every piece winds counter-clockwise";
                total += area(q);
            }
            // A quarter of 200 x 100 is 5000; the tolerance of one square unit takes up rounding.
            EXPECT_NEAR(total, c.share * 200 * 100, 1) << c.amount << (clockwise ? " clockwise" : " ccw");
        }
}

TEST_F(ImageDraw, RadialQuarterFromTheBottomClockwiseIsTheLowerLeftQuarter) {
    Image& image = imageAt("Img", nullptr, {0, 0}, {200, 100});
    image.setType(Image::Type::Filled);
    image.setFillMethod(Image::FillMethod::Radial360);
    // Origin and direction are not set here, so the test also holds the defaults: from the bottom,
    // clockwise.
    image.setFillAmount(0.25f);
    for (const UiQuad& q : quads())
        for (Vec2 c : q.corners) {
            // Clockwise from six o'clock leads to the left, so the first quarter ends at nine
            // o'clock and stays left of and below the centre.
            EXPECT_LE(c.x, kCentre.x + 1e-3f);
            EXPECT_LE(c.y, kCentre.y + 1e-3f);
        }
    image.setFillClockwise(false);
    for (const UiQuad& q : quads())
        for (Vec2 c : q.corners)
            EXPECT_GE(c.x, kCentre.x - 1e-3f) << "counter-clockwise from the bottom turns right";
}

TEST_F(ImageDraw, SetNativeSizeTakesTheSpritesPixels) {
    Image& image = imageAt("Img", nullptr, {0, 0}, {10, 10});
    image.setNativeSize(); // no sprite: unchanged
    EXPECT_EQ(image.rectTransform()->rect().size(), Vec2(10, 10));
    image.setSprite(sprite);
    image.setNativeSize();
    // The size of the sprite's own part, 100 x 40, not the 200 x 100 of the whole texture.
    EXPECT_EQ(image.rectTransform()->rect().size(), Vec2(100, 40));
}

TEST_F(ImageDraw, CanvasGroupAlphaMultipliesAndZeroDrawsNothing) {
    Object& panel = element("Panel", nullptr, {0, 0}, {300, 300});
    // The group sits on the parent, so its alpha has to reach the image through the hierarchy.
    CanvasGroup& group = panel.addComponent<CanvasGroup>();
    Image& image = imageAt("Img", &panel, {0, 0}, {10, 10});
    image.setColor({1, 1, 1, 0.8f});
    group.setAlpha(0.5f);
    ASSERT_EQ(quads().size(), 1u);
    // The alphas multiply: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(quads()[0].color.a, 0.4f, 1e-6f);
    group.setAlpha(0);
    EXPECT_TRUE(quads().empty());
    // The image has no quad at this point, so finding pointer targets cannot depend on what was
    // drawn.
    EXPECT_EQ(ui.raycast(kCentre), &image.object()) << "a faded image still takes the pointer";
}

TEST_F(ImageDraw, RawImageShowsItsTextureRectangle) {
    auto texture = sprite->texture;
    RawImage& raw = element("Photo", nullptr, {0, 0}, {60, 100}).addComponent<RawImage>();
    raw.setTexture(texture);
    // x 0.5 and width 0.5 pick the right half, u from 0.5 to 1. The height is full, so v is 1 at
    // the bottom and 0 at the top.
    raw.setUvRect({0.5f, 0, 0.5f, 1});
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_EQ(quads()[0].texture, texture.get());
    expectVec(quads()[0].uvs[0], {0.5f, 1}, "bottom left");
    expectVec(quads()[0].uvs[2], {1, 0}, "top right");
}

TEST_F(ImageDraw, QuadsFollowHierarchyOrder) {
    // The three images share one place and size, so their colours identify the quads.
    imageAt("A", nullptr, {0, 0}, {10, 10}).setColor({1, 0, 0, 1});
    Image& b = imageAt("B", nullptr, {0, 0}, {10, 10});
    b.setColor({0, 1, 0, 1});
    imageAt("B1", &b.object(), {0, 0}, {10, 10}).setColor({0, 0, 1, 1});
    // The expected order is A, B, B1: siblings in the order they were made, and a child after its
    // parent.
    ASSERT_EQ(quads().size(), 3u);
    EXPECT_EQ(quads()[0].color.r, 1);
    EXPECT_EQ(quads()[1].color.g, 1);
    EXPECT_EQ(quads()[2].color.b, 1);
}

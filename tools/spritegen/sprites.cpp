// Sprite recipes: each is a stack of filled shapes painted back to front, sampled 4 x 4 per pixel.

#include "tools/spritegen/sprites.h"

#include "engine/io/file_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace spritegen {
namespace {

struct V2 {
    float x, y;
};
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
float length(V2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}

struct Rgba {
    float r, g, b, a;
};

// Signed distances (negative inside), in pixels.
using Shape = std::function<float(V2)>;

Shape roundBox(V2 centre, V2 half, float radius) {
    return [=](V2 p) {
        V2 q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
        V2 out{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return length(out) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Shape circle(V2 centre, float radius) {
    return [=](V2 p) { return length(p - centre) - radius; };
}
Shape capsule(V2 a, V2 b, float radius) {
    return [=](V2 p) {
        V2 pa = p - a, ba = b - a;
        float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
        return length(V2{pa.x - ba.x * h, pa.y - ba.y * h}) - radius;
    };
}
// A convex polygon, corners in order (either winding).
Shape polygon(std::vector<V2> corners) {
    return [corners](V2 p) {
        const std::size_t n = corners.size();
        bool allLeft = true, allRight = true;
        float edge = 1e9f;
        for (std::size_t i = 0; i < n; ++i) {
            V2 a = corners[i], b = corners[(i + 1) % n];
            V2 e = b - a, pa = p - a;
            float cross = e.x * pa.y - e.y * pa.x;
            allLeft = allLeft && cross >= 0;
            allRight = allRight && cross <= 0;
            float h = std::clamp(dot(pa, e) / dot(e, e), 0.0f, 1.0f);
            edge = std::min(edge, length(V2{pa.x - e.x * h, pa.y - e.y * h}));
        }
        return (allLeft || allRight) ? -edge : edge;
    };
}
Shape unite(Shape a, Shape b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
Shape subtract(Shape a, Shape b) {
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Shape outline(Shape a, float width) {
    return [=](V2 p) { return std::abs(a(p)) - width * 0.5f; };
}
Shape grow(Shape a, float by) {
    return [=](V2 p) { return a(p) - by; };
}

struct Layer {
    Shape shape;
    // Colour at a point inside (gradients and facets read the point).
    std::function<Rgba(V2)> paint;
};
std::function<Rgba(V2)> flat(Rgba c) {
    return [c](V2) { return c; };
}
// Top-to-bottom shade of one colour: `top` at y0, `bottom` at y1.
std::function<Rgba(V2)> vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](V2 p) {
        float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
        return Rgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                    top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
    };
}

Picture paint(int width, int height, const std::vector<Layer>& layers) {
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0)};
    constexpr int kSamples = 4;
    // The shapes' distances never overstate the true distance, so a layer whose edge is farther than half
    // a pixel's diagonal from the pixel's centre covers all of its samples or none of them.
    constexpr float kHalfDiagonal = 0.71f;
    enum class Cover : std::uint8_t { None, All, Edge };
    std::vector<Cover> cover(layers.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            for (std::size_t i = 0; i < layers.size(); ++i) {
                float d = layers[i].shape(V2{x + 0.5f, y + 0.5f});
                cover[i] = d > kHalfDiagonal ? Cover::None : d < -kHalfDiagonal ? Cover::All : Cover::Edge;
            }
            float r = 0, g = 0, b = 0, a = 0; // premultiplied sums over the samples
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    V2 p{x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples};
                    float pr = 0, pg = 0, pb = 0, pa = 0;
                    for (std::size_t i = 0; i < layers.size(); ++i) {
                        const Layer& layer = layers[i];
                        if (cover[i] == Cover::None || (cover[i] == Cover::Edge && layer.shape(p) > 0))
                            continue;
                        Rgba c = layer.paint(p);
                        pr = c.r * c.a + pr * (1 - c.a);
                        pg = c.g * c.a + pg * (1 - c.a);
                        pb = c.b * c.a + pb * (1 - c.a);
                        pa = c.a + pa * (1 - c.a);
                    }
                    r += pr, g += pg, b += pb, a += pa;
                }
            const float n = kSamples * kSamples;
            std::uint8_t* px = &picture.rgba[(std::size_t(y) * width + x) * 4];
            float alpha = a / n;
            auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            px[0] = byte(alpha > 0 ? r / a : 0);
            px[1] = byte(alpha > 0 ? g / a : 0);
            px[2] = byte(alpha > 0 ? b / a : 0);
            px[3] = byte(alpha);
        }
    return picture;
}

const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk{0.16f, 0.22f, 0.36f, 1}; // outlines: a dark blue, softer than black

// White, so the image's colour tints it; a darker lip at the bottom reads as a raised button.
Picture roundButton() {
    Shape body = roundBox({64, 62}, {60, 58}, 34);
    Shape lip = roundBox({64, 66}, {60, 58}, 34);
    return paint(
        128, 128,
        {{lip, flat({0.72f, 0.72f, 0.76f, 1})}, {body, vertical(kWhite, {0.93f, 0.93f, 0.95f, 1}, 8, 120)}});
}

Picture pill() {
    return paint(256, 88, {{roundBox({128, 44}, {124, 40}, 40), flat(kWhite)}});
}

Picture panel() {
    return paint(128, 128, {{roundBox({64, 64}, {62, 62}, 24), flat(kWhite)}});
}

// A cut gem: a flat table on top, a crown of facets, a pointed pavilion below; cyan with white glints.
Picture diamond() {
    const float cx = 48;
    std::vector<V2> outlinePts{{18, 34}, {32, 18}, {64, 18}, {78, 34}, {cx, 82}};
    Shape gem = polygon(outlinePts);
    Shape crown = polygon({{18, 34}, {32, 18}, {64, 18}, {78, 34}});
    Shape leftPavilion = polygon({{18, 34}, {38, 34}, {cx, 82}});
    Shape midPavilion = polygon({{38, 34}, {58, 34}, {cx, 82}});
    Shape table = polygon({{36, 22}, {60, 22}, {56, 32}, {40, 32}});
    Shape glint = polygon({{26, 30}, {34, 22}, {37, 24}, {30, 31}});
    return paint(96, 96,
                 {{grow(gem, 4), flat(kInk)},
                  {gem, flat({0.20f, 0.62f, 0.95f, 1})},
                  {leftPavilion, flat({0.36f, 0.80f, 1.00f, 1})},
                  {midPavilion, flat({0.26f, 0.70f, 0.98f, 1})},
                  {crown, flat({0.55f, 0.90f, 1.00f, 1})},
                  {table, flat({0.80f, 0.97f, 1.00f, 1})},
                  {glint, flat(kWhite)}});
}

// A hand pointing up with its index finger, white with a dark outline, as a fingertip pressing: on a
// picture `height` tall with the hand `drop` pixels from its top edge and pressed `press` pixels further
// down, with a ripple ring of radius `ring` (0: none) and opacity `ringAlpha` round the fingertip.
Picture hand(int height, float drop, float press, float ring, float ringAlpha) {
    const float dy = drop + press;
    auto at = [dy](float x, float y) { return V2{x, y + dy}; };
    Shape index = capsule(at(58, 26), at(58, 92), 14);
    Shape palm = roundBox(at(70, 118), {34, 30}, 16);
    Shape knuckles = unite(unite(capsule(at(80, 84), at(80, 100), 12), capsule(at(98, 92), at(98, 106), 11)),
                           capsule(at(112, 100), at(112, 112), 9));
    Shape thumb = capsule(at(38, 104), at(26, 88), 11);
    // The wrist ends at the picture's foot however far the hand is pressed.
    Shape wrist = roundBox({74, 150 + drop + press * 0.5f}, {26, 14 - press * 0.5f}, 6);
    Shape whole = unite(unite(unite(index, palm), unite(knuckles, thumb)), wrist);
    Shape nail = capsule(at(58, 22), at(58, 30), 6);
    std::vector<Layer> layers;
    if (ring > 0) {
        Shape wave = outline(circle({58, drop + 14}, ring), 6);
        layers.push_back({grow(wave, 2.5f), flat({kInk.r, kInk.g, kInk.b, ringAlpha * 0.7f})});
        layers.push_back({wave, flat({1, 1, 1, ringAlpha})});
    }
    layers.push_back({grow(whole, 5), flat(kInk)});
    layers.push_back({whole, vertical(kWhite, {0.90f, 0.92f, 0.96f, 1}, 10 + dy, 164 + dy)});
    layers.push_back({nail, flat({1.0f, 0.86f, 0.86f, 1})});
    return paint(140, height, layers);
}
// The tap of the start hint as a flip-book, with room above the fingertip: the finger comes down, a ring
// spreads from the fingertip and fades, the finger lifts.
constexpr int kTapHeight = 196;
constexpr float kTapDrop = 28;
Picture fingerTap0() {
    return hand(kTapHeight, kTapDrop, 0, 0, 0);
}
Picture fingerTap1() {
    return hand(kTapHeight, kTapDrop, 6, 12, 1.0f);
}
Picture fingerTap2() {
    return hand(kTapHeight, kTapDrop, 6, 20, 0.75f);
}
Picture fingerTap3() {
    return hand(kTapHeight, kTapDrop, 3, 26, 0.4f);
}

// A sunburst of twelve soft golden rays fading outward, for the glow behind a selected card.
Picture rays() {
    const V2 centre{128, 128};
    std::vector<Layer> layers;
    for (int i = 0; i < 12; ++i) {
        float a0 = float(i) * 3.14159265f / 6.0f, a1 = a0 + 0.16f;
        V2 p0{centre.x + std::cos(a0 - 0.16f) * 126, centre.y + std::sin(a0 - 0.16f) * 126};
        V2 p1{centre.x + std::cos(a1) * 126, centre.y + std::sin(a1) * 126};
        layers.push_back({polygon({centre, p0, p1}), [centre](V2 p) {
                              float t = std::clamp(length(p - centre) / 126.0f, 0.0f, 1.0f);
                              return Rgba{1.0f, 0.92f, 0.55f, 0.95f * (1 - t)};
                          }});
    }
    layers.push_back({circle(centre, 70), [centre](V2 p) {
                          float t = std::clamp(length(p - centre) / 70.0f, 0.0f, 1.0f);
                          return Rgba{1.0f, 0.96f, 0.75f, 0.5f * (1 - t)};
                      }});
    return paint(256, 256, layers);
}

// A gear of eight teeth with a hole, white.
Picture gear() {
    Shape shape = circle({48, 48}, 28);
    for (int i = 0; i < 8; ++i) {
        float angle = float(i) * 3.14159265f / 4.0f;
        V2 dir{std::cos(angle), std::sin(angle)};
        shape =
            unite(shape, capsule({48 + dir.x * 26, 48 + dir.y * 26}, {48 + dir.x * 38, 48 + dir.y * 38}, 7));
    }
    shape = subtract(shape, circle({48, 48}, 12));
    return paint(96, 96, {{shape, flat(kWhite)}});
}

// A shopping bag with a rounded body and a handle, white.
Picture bag() {
    Shape body = roundBox({48, 60}, {32, 28}, 10);
    Shape handle = subtract(outline(circle({48, 32}, 14), 7), roundBox({48, 44}, {30, 12}, 0));
    Shape clasp = subtract(body, unite(circle({34, 46}, 4), circle({62, 46}, 4)));
    return paint(96, 96, {{handle, flat(kWhite)}, {clasp, flat(kWhite)}});
}

// A switch: a track with its knob at the right (on, green) or the left (off, grey).
Picture toggle(bool on) {
    Shape track = roundBox({64, 40}, {58, 32}, 32);
    Shape knob = circle({on ? 96.0f : 32.0f, 40}, 26);
    Rgba back = on ? Rgba{0.30f, 0.80f, 0.40f, 1} : Rgba{0.62f, 0.64f, 0.70f, 1};
    return paint(128, 80, {{grow(track, 3), flat(kInk)}, {track, flat(back)}, {knob, flat(kWhite)}});
}
Picture switchOn() {
    return toggle(true);
}
Picture switchOff() {
    return toggle(false);
}

// A padlock, white with a dark outline: the mark of a skin not owned yet.
Picture lock() {
    Shape body = roundBox({48, 62}, {28, 22}, 6);
    Shape shackle = subtract(outline(circle({48, 38}, 16), 6), roundBox({48, 52}, {30, 12}, 0));
    Shape whole = unite(body, shackle);
    return paint(96, 96,
                 {{grow(whole, 3), flat(kInk)}, {whole, flat(kWhite)}, {circle({48, 60}, 5), flat(kInk)}});
}

// A round face on a tinted disc: the skin pictures of the shop, the frog and its prince.
// `extra` layers (hair, a crown) go over the face.
Picture face(Rgba skin, Rgba back, bool frogEyes, std::vector<Layer> extra = {}) {
    Shape disc = circle({80, 80}, 76);
    Shape head = circle({80, 88}, 50);
    Shape eyes = frogEyes ? unite(circle({56, 46}, 18), circle({104, 46}, 18))
                          : unite(circle({62, 80}, 1), circle({98, 80}, 1));
    Shape pupils = frogEyes ? unite(circle({56, 46}, 8), circle({104, 46}, 8))
                            : unite(circle({62, 80}, 7), circle({98, 80}, 7));
    Shape mouth = subtract(outline(circle({80, 98}, 24), 4), roundBox({80, 86}, {30, 16}, 0));
    std::vector<Layer> layers{{disc, flat(back)},
                              {grow(unite(head, eyes), 4), flat(kInk)},
                              {unite(head, eyes), flat(skin)},
                              {pupils, flat(kInk)},
                              {mouth, flat(kInk)}};
    for (Layer& layer : extra)
        layers.push_back(std::move(layer));
    return paint(160, 160, layers);
}
Picture skinFrog() {
    return face({0.42f, 0.82f, 0.30f, 1}, {0.80f, 0.94f, 1.0f, 1}, true);
}

// An ellipse, close enough to a true distance for shapes this size.
Shape ellipse(V2 centre, V2 radii) {
    return [=](V2 p) {
        V2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
        return (length(q) - 1.0f) * std::min(radii.x, radii.y);
    };
}
Shape intersect(Shape a, Shape b) {
    return [=](V2 p) { return std::max(a(p), b(p)); };
}
// A smile: the lower part of a ring.
Shape smile(V2 centre, float radius, float width) {
    return subtract(outline(circle(centre, radius), width),
                    roundBox({centre.x, centre.y - radius * 0.45f}, {radius * 1.5f, radius * 0.9f}, 0));
}
// A four-pointed sparkle.
Shape sparkle(V2 c, float size) {
    return unite(
        polygon({{c.x, c.y - size}, {c.x + size * 0.22f, c.y}, {c.x, c.y + size}, {c.x - size * 0.22f, c.y}}),
        polygon(
            {{c.x - size, c.y}, {c.x, c.y - size * 0.22f}, {c.x + size, c.y}, {c.x, c.y + size * 0.22f}}));
}
// A crown: a band with `points` spikes, each spike tipped with a ball.
Shape crown(V2 base, float halfWidth, float height, int points) {
    Shape shape = roundBox({base.x, base.y - height * 0.18f}, {halfWidth, height * 0.18f}, 4);
    const float step = 2 * halfWidth / float(points - 1);
    for (int i = 0; i < points; ++i) {
        float x = base.x - halfWidth + step * float(i);
        float tipX = x + (base.x - x) * 0.12f;
        shape = unite(shape, polygon({{x - step * 0.5f, base.y - height * 0.3f},
                                      {x + step * 0.5f, base.y - height * 0.3f},
                                      {tipX, base.y - height * 0.88f}}));
        shape = unite(shape, circle({tipX, base.y - height * 0.9f}, height * 0.1f));
    }
    return intersect(shape,
                     roundBox({base.x, base.y - height * 0.5f}, {halfWidth + 2, height * 0.5f + 2}, 2));
}

const Rgba kGold{1.0f, 0.80f, 0.22f, 1};
const Rgba kGoldDark{0.88f, 0.58f, 0.10f, 1};
const Rgba kSkin{1.0f, 0.84f, 0.70f, 1};
// The second skin's colours, as its model (assets/Player/player_2) has them.
const Rgba kPrinceBlue{0.25f, 0.65f, 0.84f, 1};
const Rgba kPrinceBlueDark{0.16f, 0.47f, 0.66f, 1};
const Rgba kPrinceSpot{0.11f, 0.31f, 0.50f, 1};
const Rgba kPrinceBelly{0.77f, 0.92f, 0.97f, 1};

// The frame every unlock picture shares: a rounded card shaded from `top` to `bottom` with a soft halo
// behind the portrait and a few sparkles, under the portrait's own layers.
Picture unlockCard(Rgba top, Rgba bottom, std::vector<Layer> portrait) {
    Shape card = roundBox({150, 150}, {144, 144}, 44);
    std::vector<Layer> layers{{grow(card, 5), flat(kInk)},
                              {card, vertical(top, bottom, 6, 294)},
                              {intersect(circle({150, 150}, 118), card), flat({1, 1, 1, 0.18f})},
                              {sparkle({52, 58}, 16), flat({1, 1, 1, 0.85f})},
                              {sparkle({252, 70}, 11), flat({1, 1, 1, 0.75f})},
                              {sparkle({250, 238}, 14), flat({1, 1, 1, 0.8f})}};
    for (Layer& layer : portrait)
        layers.push_back({intersect(layer.shape, card), std::move(layer.paint)});
    return paint(300, 300, layers);
}

// The second skin as the game shows it, a blue frog with dark spots, wearing a golden crown, on sky blue:
// the prince still under the spell.
Picture unlockFrogPrince() {
    Shape head = unite(ellipse({150, 185}, {98, 72}), unite(circle({102, 122}, 36), circle({198, 122}, 36)));
    Shape whites = unite(circle({102, 120}, 25), circle({198, 120}, 25));
    Shape pupils = unite(circle({106, 122}, 12), circle({194, 122}, 12));
    Shape glints = unite(circle({110, 116}, 4), circle({198, 116}, 4));
    Shape cheeks = unite(ellipse({92, 200}, {16, 10}), ellipse({208, 200}, {16, 10}));
    Shape band = crown({150, 110}, 38, 62, 3);
    return unlockCard({0.55f, 0.85f, 1.0f, 1}, {0.22f, 0.55f, 0.92f, 1},
                      {{grow(unite(head, band), 5), flat(kInk)},
                       {head, vertical(kPrinceBlue, kPrinceBlueDark, 90, 260)},
                       {ellipse({150, 215}, {62, 30}), flat(kPrinceBelly)},
                       {unite(unite(circle({96, 168}, 10), circle({206, 170}, 12)), circle({180, 146}, 7)),
                        flat(kPrinceSpot)},
                       {whites, flat(kWhite)},
                       {pupils, flat(kInk)},
                       {glints, flat(kWhite)},
                       {cheeks, flat({1.0f, 0.55f, 0.55f, 0.7f})},
                       {smile({150, 176}, 42, 7), flat(kInk)},
                       {band, vertical(kGold, kGoldDark, 50, 110)},
                       {circle({150, 94}, 6), flat({0.95f, 0.25f, 0.35f, 1})}});
}

// A princess with long brown hair and a pink tiara, on rose.
Picture unlockPrincess() {
    Shape hair = unite(ellipse({150, 158}, {96, 100}), roundBox({150, 226}, {96, 52}, 30));
    Shape face = ellipse({150, 172}, {66, 72});
    Shape fringe = intersect(ellipse({150, 112}, {78, 46}), ellipse({150, 158}, {96, 100}));
    Shape eyes = unite(ellipse({124, 176}, {9, 12}), ellipse({176, 176}, {9, 12}));
    Shape glints = unite(circle({127, 171}, 3), circle({179, 171}, 3));
    Shape cheeks = unite(ellipse({110, 204}, {13, 8}), ellipse({190, 204}, {13, 8}));
    Shape tiara = crown({150, 86}, 34, 40, 3);
    return unlockCard({1.0f, 0.78f, 0.88f, 1}, {0.90f, 0.42f, 0.66f, 1},
                      {{grow(unite(hair, tiara), 5), flat(kInk)},
                       {hair, vertical({0.62f, 0.36f, 0.20f, 1}, {0.46f, 0.24f, 0.13f, 1}, 60, 280)},
                       {face, flat(kSkin)},
                       {fringe, flat({0.62f, 0.36f, 0.20f, 1})},
                       {eyes, flat(kInk)},
                       {glints, flat(kWhite)},
                       {cheeks, flat({1.0f, 0.55f, 0.60f, 0.75f})},
                       {smile({150, 200}, 20, 6), flat({0.80f, 0.25f, 0.35f, 1})},
                       {tiara, vertical({1.0f, 0.86f, 0.95f, 1}, {0.95f, 0.50f, 0.75f, 1}, 46, 86)},
                       {circle({150, 74}, 6), flat({0.40f, 0.80f, 1.0f, 1})}});
}

// A knight's silver helmet with a dark visor slit and a red plume, on mint green.
Picture unlockKnight() {
    Shape plume =
        unite(unite(ellipse({176, 62}, {40, 18}), ellipse({210, 84}, {26, 30})), circle({150, 66}, 16));
    Shape helmet = roundBox({150, 170}, {80, 98}, 72);
    Shape ridge = roundBox({150, 150}, {9, 90}, 8);
    Shape visor = roundBox({150, 178}, {60, 10}, 9);
    Shape breath = unite(unite(roundBox({124, 222}, {4, 14}, 4), roundBox({150, 226}, {4, 14}, 4)),
                         roundBox({176, 222}, {4, 14}, 4));
    Shape shoulders = intersect(ellipse({150, 300}, {130, 48}), roundBox({150, 270}, {140, 30}, 0));
    return unlockCard({0.70f, 0.95f, 0.80f, 1}, {0.20f, 0.66f, 0.52f, 1},
                      {{grow(unite(unite(plume, helmet), shoulders), 5), flat(kInk)},
                       {plume, vertical({1.0f, 0.40f, 0.38f, 1}, {0.80f, 0.16f, 0.20f, 1}, 40, 110)},
                       {shoulders, flat({0.55f, 0.60f, 0.72f, 1})},
                       {helmet, vertical({0.95f, 0.97f, 1.0f, 1}, {0.60f, 0.65f, 0.76f, 1}, 72, 268)},
                       {ridge, flat({1, 1, 1, 0.55f})},
                       {visor, flat(kInk)},
                       {breath, flat(kInk)},
                       {roundBox({118, 118}, {10, 26}, 10), flat({1, 1, 1, 0.6f})}});
}

// An old king with a white beard under a tall red and gold crown, on royal purple.
Picture unlockKing() {
    Shape face = ellipse({150, 168}, {64, 70});
    Shape beard = subtract(ellipse({150, 210}, {78, 66}), ellipse({150, 170}, {54, 48}));
    Shape moustache = unite(ellipse({128, 196}, {24, 11}), ellipse({172, 196}, {24, 11}));
    Shape eyes = unite(circle({126, 160}, 8), circle({174, 160}, 8));
    Shape brows = unite(roundBox({124, 142}, {16, 5}, 5), roundBox({176, 142}, {16, 5}, 5));
    Shape cap = ellipse({150, 98}, {62, 26});
    Shape tall = crown({150, 112}, 70, 82, 5);
    Shape jewels = unite(unite(circle({110, 100}, 7), circle({150, 100}, 8)), circle({190, 100}, 7));
    Shape whole = unite(unite(face, beard), tall);
    return unlockCard({0.80f, 0.66f, 1.0f, 1}, {0.45f, 0.26f, 0.78f, 1},
                      {{grow(whole, 5), flat(kInk)},
                       {face, flat(kSkin)},
                       {cap, flat({0.85f, 0.16f, 0.24f, 1})},
                       {beard, vertical(kWhite, {0.86f, 0.88f, 0.94f, 1}, 150, 276)},
                       {moustache, flat({0.96f, 0.96f, 1.0f, 1})},
                       {outline(moustache, 3), flat({0.70f, 0.72f, 0.80f, 1})},
                       {eyes, flat(kInk)},
                       {brows, flat(kWhite)},
                       {ellipse({150, 180}, {11, 9}), flat({1.0f, 0.70f, 0.62f, 1})},
                       {tall, vertical(kGold, kGoldDark, 30, 112)},
                       {jewels, flat({0.92f, 0.18f, 0.30f, 1})}});
}

// The second skin as the game shows it: a blue frog's face with dark spots under a small golden crown, on
// a golden disc (the same frog as the unlock picture and the runner).
Picture skinPrince() {
    Shape small = crown({80, 40}, 22, 30, 3);
    Shape spots = unite(unite(circle({52, 98}, 7), circle({110, 104}, 8)), circle({96, 72}, 5));
    return face(
        kPrinceBlue, {1.0f, 0.90f, 0.60f, 1}, true,
        {{spots, flat(kPrinceSpot)},
         {grow(small, 4), flat(kInk)},
         {small, vertical(kGold, kGoldDark, 10, 40)},
         {unite(ellipse({50, 112}, {9, 6}), ellipse({110, 112}, {9, 6})), flat({1.0f, 0.62f, 0.62f, 0.8f})}});
}

// A loudspeaker with two sound waves, white: the sound setting.
Picture speaker() {
    Shape box = roundBox({20, 48}, {10, 13}, 3);
    Shape cone = polygon({{22, 36}, {42, 18}, {42, 78}, {22, 60}});
    Shape waves = intersect(unite(outline(circle({40, 48}, 20), 7), outline(circle({40, 48}, 36), 7)),
                            polygon({{44, 48}, {96, 6}, {96, 90}}));
    Shape whole = unite(unite(box, cone), waves);
    return paint(96, 96, {{grow(whole, 3), flat(kInk)}, {whole, flat(kWhite)}});
}

// A phone between two pairs of shake marks, white: the vibration setting.
Picture vibrate() {
    Shape phone = roundBox({48, 48}, {18, 30}, 6);
    Shape screen = roundBox({48, 46}, {12, 20}, 2);
    Shape marks = unite(unite(capsule({18, 34}, {12, 48}, 3), capsule({12, 48}, {18, 62}, 3)),
                        unite(capsule({78, 34}, {84, 48}, 3), capsule({84, 48}, {78, 62}, 3)));
    Shape whole = unite(phone, marks);
    return paint(
        96, 96,
        {{grow(whole, 3), flat(kInk)}, {whole, flat(kWhite)}, {screen, flat({0.55f, 0.75f, 0.95f, 1})}});
}

// A video screen with a play mark cut out of it, white: the icon of the video offer.
Picture video() {
    Shape screen = roundBox({48, 50}, {38, 28}, 10);
    Shape play = polygon({{40, 36}, {40, 64}, {62, 50}});
    Shape stand = roundBox({48, 84}, {14, 4}, 3);
    return paint(96, 96, {{unite(subtract(screen, play), stand), flat(kWhite)}});
}

// The lottery wheel's geometry, shared by the picture and the layout: a fan from -35 to 35 degrees
// (counter-clockwise from straight up) around a hub at the bottom middle, split where the arrow's sectors
// meet (10, -7 and -16.4 degrees).
constexpr float kWheelRadius = 340;
constexpr float kWheelMargin = 16;
constexpr float kWheelTurn = 35;
constexpr V2 kWheelHub{212, kWheelRadius + kWheelMargin};

// Angle of p around `c`, degrees counter-clockwise from straight up (picture rows run downwards).
float angleAround(V2 c, V2 p) {
    return std::atan2(-(p.x - c.x), -(p.y - c.y)) * 180.0f / 3.14159265f;
}
// The part of a disc between two angles (less than a half turn apart).
Shape wedge(V2 centre, float radius, float fromDegrees, float toDegrees) {
    return [=](V2 p) {
        float r = length(p - centre);
        float a = angleAround(centre, p);
        const float rad = 3.14159265f / 180.0f;
        float before = r * std::sin(std::clamp(fromDegrees - a, -90.0f, 90.0f) * rad);
        float after = r * std::sin(std::clamp(a - toDegrees, -90.0f, 90.0f) * rad);
        return std::max({r - radius, before, after});
    };
}
// A line from the hub along `degrees`, out to `radius`.
Shape spoke(V2 centre, float radius, float degrees, float width) {
    const float rad = degrees * 3.14159265f / 180.0f;
    return capsule(centre, {centre.x - std::sin(rad) * radius, centre.y - std::cos(rad) * radius},
                   width * 0.5f);
}

// Four coloured sectors in a dark rim with white spokes between them and a hub: the lottery wheel.
Picture lotteryWheel() {
    const float bounds[] = {kWheelTurn, 10, -7, -16.4f, -kWheelTurn};
    const Rgba colours[] = {{1.00f, 0.80f, 0.20f, 1}, // sector 0, the widest
                            {0.35f, 0.80f, 0.35f, 1},
                            {0.92f, 0.26f, 0.30f, 1}, // sector 2, the narrowest
                            {0.25f, 0.60f, 0.95f, 1}};
    Shape fan = wedge(kWheelHub, kWheelRadius, -kWheelTurn, kWheelTurn);
    std::vector<Layer> layers{{grow(fan, 8), flat(kInk)}};
    for (int i = 0; i < 4; ++i) {
        Rgba c = colours[i];
        Rgba light{std::min(1.0f, c.r + 0.15f), std::min(1.0f, c.g + 0.15f), std::min(1.0f, c.b + 0.15f), 1};
        layers.push_back({wedge(kWheelHub, kWheelRadius, bounds[i + 1], bounds[i]),
                          vertical(light, c, kWheelHub.y - kWheelRadius, kWheelHub.y)});
    }
    for (int i = 1; i < 4; ++i)
        layers.push_back({spoke(kWheelHub, kWheelRadius, bounds[i], 5), flat(kWhite)});
    layers.push_back({circle(kWheelHub, 30), flat(kInk)});
    layers.push_back({circle(kWheelHub, 22), flat(kWhite)});
    return paint(int(2 * kWheelHub.x), int(kWheelHub.y + 40), layers);
}

// A needle pointing up from a round base, white with a dark outline: the wheel's arrow, tinted by the
// image. Its base centre is the point it turns about (32 px from the bottom).
Picture lotteryArrow() {
    Shape needle = unite(polygon({{18, 368}, {46, 368}, {34, 12}, {30, 12}}), circle({32, 368}, 22));
    return paint(64, 400,
                 {{grow(needle, 4), flat(kInk)}, {needle, flat(kWhite)}, {circle({32, 368}, 8), flat(kInk)}});
}

// A white instant-photo card, a wider margin at the bottom and a strip of tape at the top: the photo
// frame (the picture is drawn over its upper part).
Picture photoFrame() {
    Shape card = roundBox({160, 282}, {152, 272}, 8);
    Shape window = roundBox({160, 255}, {141, 235}, 2); // 3:5, the picture's shape
    Shape tape = polygon({{120, 2}, {200, 2}, {204, 30}, {116, 30}});
    return paint(320, 560,
                 {{grow(card, 4), flat({0, 0, 0, 0.25f})},
                  {card, vertical(kWhite, {0.94f, 0.94f, 0.92f, 1}, 10, 554)},
                  {outline(window, 2), flat({0.80f, 0.80f, 0.82f, 1})},
                  {tape, flat({1.0f, 0.92f, 0.55f, 0.8f})}});
}

// The loading overlay's spinner, frame `I` of 12: a ring of twelve white dots, the dot at I brightest and
// those behind it fading, so the frames in turn spin it clockwise.
template <int I>
Picture loadingFrame() {
    std::vector<Layer> layers;
    for (int k = 0; k < 12; ++k) {
        const float angle = float(k) * 6.2831853f / 12.0f;
        const V2 centre{64 + 44 * std::sin(angle), 64 - 44 * std::cos(angle)};
        const int behind = (I - k + 12) % 12; // 0 for the head of the spin
        const float alpha = std::max(0.15f, 1.0f - 0.12f * float(behind));
        const float radius = behind == 0 ? 11.0f : 9.0f;
        layers.push_back({circle(centre, radius), flat({1, 1, 1, alpha})});
    }
    return paint(128, 128, layers);
}

struct Recipe {
    SpriteInfo info;
    Picture (*draw)();
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all{
        {{"round_button", "white rounded square with a grey lip below: a raised button, tinted by the image"},
         roundButton},
        {{"pill", "white capsule: the backs of the level label and the diamond counter"}, pill},
        {{"panel", "white rounded square, flat: panels and bars"}, panel},
        {{"diamond", "cut gem in cyans with a white glint and a dark outline"}, diamond},
        {{"finger_tap_0",
          "the start hint's tap, frame 1: a white hand pointing up with a pink nail and a dark "
          "outline, room above its fingertip"},
         fingerTap0},
        {{"finger_tap_1", "tap frame 2: the hand pressed down, a small white ring at the fingertip"},
         fingerTap1},
        {{"finger_tap_2", "tap frame 3: the ring wider and fainter"}, fingerTap2},
        {{"finger_tap_3", "tap frame 4: the hand lifting, the ring widest and almost gone"}, fingerTap3},
        {{"loading_0", "loading spinner frame 1 of 12: twelve white dots in a ring, the top dot brightest"},
         loadingFrame<0>},
        {{"loading_1",
          "loading spinner frame 2 of 12: twelve white dots in a ring, the 1 o'clock dot brightest"},
         loadingFrame<1>},
        {{"loading_2",
          "loading spinner frame 3 of 12: twelve white dots in a ring, the 2 o'clock dot brightest"},
         loadingFrame<2>},
        {{"loading_3",
          "loading spinner frame 4 of 12: twelve white dots in a ring, the 3 o'clock dot brightest"},
         loadingFrame<3>},
        {{"loading_4",
          "loading spinner frame 5 of 12: twelve white dots in a ring, the 4 o'clock dot brightest"},
         loadingFrame<4>},
        {{"loading_5",
          "loading spinner frame 6 of 12: twelve white dots in a ring, the 5 o'clock dot brightest"},
         loadingFrame<5>},
        {{"loading_6",
          "loading spinner frame 7 of 12: twelve white dots in a ring, the bottom dot brightest"},
         loadingFrame<6>},
        {{"loading_7",
          "loading spinner frame 8 of 12: twelve white dots in a ring, the 7 o'clock dot brightest"},
         loadingFrame<7>},
        {{"loading_8",
          "loading spinner frame 9 of 12: twelve white dots in a ring, the 8 o'clock dot brightest"},
         loadingFrame<8>},
        {{"loading_9",
          "loading spinner frame 10 of 12: twelve white dots in a ring, the 9 o'clock dot brightest"},
         loadingFrame<9>},
        {{"loading_10",
          "loading spinner frame 11 of 12: twelve white dots in a ring, the 10 o'clock dot brightest"},
         loadingFrame<10>},
        {{"loading_11",
          "loading spinner frame 12 of 12: twelve white dots in a ring, the 11 o'clock dot brightest"},
         loadingFrame<11>},
        {{"rays", "twelve soft golden rays round a glowing centre, fading outward: the selected card's glow"},
         rays},
        {{"gear", "white gear of eight teeth with a hole: the settings icon"}, gear},
        {{"bag", "white shopping bag with a handle: the skin shop icon"}, bag},
        {{"switch_on", "green switch track with its white knob at the right: a setting that is on"},
         switchOn},
        {{"switch_off", "grey switch track with its white knob at the left: a setting that is off"},
         switchOff},
        {{"lock", "white padlock with a dark outline: a skin not owned yet"}, lock},
        {{"skin_frog", "green frog face on a pale blue disc: the first skin"}, skinFrog},
        {{"skin_prince", "blue spotted frog face under a small gold crown on a golden disc: the second skin"},
         skinPrince},
        {{"unlock_frog_prince",
          "unlock picture 0: the second skin, a crowned blue spotted frog, on a sky-blue card"},
         unlockFrogPrince},
        {{"unlock_princess", "unlock picture 1: a princess with brown hair and a pink tiara on a rose card"},
         unlockPrincess},
        {{"unlock_knight", "unlock picture 2: a silver knight's helmet with a red plume on a mint card"},
         unlockKnight},
        {{"unlock_king", "unlock picture 3: a white-bearded king in a red and gold crown on a purple card"},
         unlockKing},
        {{"speaker", "white loudspeaker with two waves: the sound setting"}, speaker},
        {{"vibrate", "white phone between shake marks: the vibration setting"}, vibrate},
        {{"video", "white video screen with a play mark cut out: the video offer's icon"}, video},
        {{"lottery_wheel", "fan of four sectors (yellow, green, red, blue) in a dark rim around a hub at the "
                           "bottom: the lottery wheel"},
         lotteryWheel},
        {{"lottery_arrow",
          "white needle on a round base with a dark outline: the wheel's arrow, tinted by the "
          "image"},
         lotteryArrow},
        {{"photo_frame", "white instant-photo card with a wide bottom margin and a strip of tape"},
         photoFrame},
    };
    return all;
}

} // namespace

const std::vector<SpriteInfo>& spriteCatalogue() {
    static const std::vector<SpriteInfo> infos = [] {
        std::vector<SpriteInfo> out;
        for (const Recipe& r : recipes())
            out.push_back(r.info);
        return out;
    }();
    return infos;
}

std::optional<Picture> drawSprite(std::string_view name) {
    for (const Recipe& r : recipes())
        if (r.info.name == name) return r.draw();
    return std::nullopt;
}

std::vector<std::uint8_t> encodePng(const Picture& picture) {
    std::vector<std::uint8_t> bytes;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        auto* begin = static_cast<std::uint8_t*>(data);
        out->insert(out->end(), begin, begin + size);
    };
    if (!stbi_write_png_to_func(append, &bytes, picture.width, picture.height, 4, picture.rgba.data(),
                                picture.width * 4))
        bytes.clear();
    return bytes;
}

bool writePngFile(const std::string& path, const Picture& picture, std::string& error) {
    std::vector<std::uint8_t> bytes = encodePng(picture);
    if (bytes.empty()) {
        error = "the PNG encoder failed for " + path;
        return false;
    }
    engine::PosixFileSystem fs;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (engine::IoStatus written = engine::writeFileAtomic(fs, path, text); !written) {
        error = written.reason();
        return false;
    }
    return true;
}

} // namespace spritegen

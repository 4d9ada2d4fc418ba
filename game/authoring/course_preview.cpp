// Drawing a level's course from above.

#include "game/authoring/course_preview.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/io/file_system.h"
#include "engine/render/png_writer.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "game/authoring/authoring_scene.h"
#include "game/authoring/level_group_export.h"
#include "game/builder/game_level_mgr.h"
#include "game/level/table_data.h"
#include "game/parts/part_kinds.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace game {
namespace {

using engine::Vec2;

// Draws a level's course from above into an RGBA picture and writes it as a PNG. PreviewLevel
// loads the authoring scenes, finds the level's table row, lets the seeded generator choose the
// groups and hands their names to DrawCoursePreview. That function lays the groups end to end from
// z = 0 and paints from back to front: ground, road, finish, groups with their parts, runner,
// legend. Course positions become pixels through px and py, and each shape ends up in
// Canvas::blend, which does the clipping.
struct Rgb {
    std::uint8_t r, g, b;
};

// The picture's scale: units across the road are drawn wider than units along it, so a 150-unit course
// on a 6-unit road stays readable in one portrait picture.
constexpr float kAcross = 34;  // pixels per unit of x
// A unit across is drawn four times as long as a unit along: the 6-unit road is 204 pixels wide,
// while 150 units of course take 1275 pixels. Shapes are therefore sized in pixels, or they would
// look squashed.
constexpr float kAlong = 8.5f; // pixels per unit of z
constexpr float kLeft = 190;   // room for the groups' names
constexpr float kRoadHalf = 3.0f, kViewHalf = 4.4f;
constexpr float kZMin = -4, kZMax = 160;
constexpr float kFinishZ = GameLevelMgr::EndSectionPos.z;
// Height in pixels of the strip at the top; py starts the course below it.
constexpr int kLegend = 96;

const Rgb kGrass{118, 178, 96}, kRoad{196, 196, 188}, kBarrier{236, 236, 230}, kLane{176, 176, 168},
    kBoundary{70, 70, 80}, kText{30, 30, 36}, kPanel{250, 250, 246}, kBandA{232, 238, 226},
    kBandB{214, 224, 206}, kDiamond{40, 190, 230}, kKiss{236, 82, 150}, kWear{142, 82, 210},
    kHazard{245, 140, 30}, kMud{130, 90, 50}, kEater{200, 30, 30}, kSnake{40, 140, 40}, kTrigger{220, 60, 60},
    kGate{50, 100, 230}, kGoods{235, 200, 40}, kStep{110, 110, 120}, kLottery{250, 170, 0},
    kStart{20, 120, 60};

// An opaque white picture with a few drawing operations. All of them set pixels through blend, so
// callers may draw over the edges without checking. Coordinates are pixels, with y growing
// downwards.
class Canvas {
public:
    Canvas(int width, int height, std::shared_ptr<engine::Font> font) : m_font(std::move(font)) {
        m_image.width = width;
        m_image.height = height;
        m_image.pixels.assign(std::size_t(width) * std::size_t(height) * 4, 255);
    }

    // Mixes the colour into the pixel by alpha: 200 under 100 at alpha 0.25 becomes 175. Pixels
    // outside the picture are ignored, and the result stays opaque.
    void blend(int x, int y, Rgb c, float alpha = 1) {
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height || alpha <= 0) return;
        std::uint8_t* p = &m_image.pixels[(std::size_t(y) * std::size_t(m_image.width) + std::size_t(x)) * 4];
        alpha = std::min(alpha, 1.0f);
        p[0] = std::uint8_t(p[0] + (c.r - p[0]) * alpha);
        p[1] = std::uint8_t(p[1] + (c.g - p[1]) * alpha);
        p[2] = std::uint8_t(p[2] + (c.b - p[2]) * alpha);
        p[3] = 255;
    }
    // The corners may come in either order, which callers use because py turns a larger z into a
    // smaller y. Pixels touched in part are filled whole: x from 10.2 to 12.5 fills columns 10, 11
    // and 12.
    void rect(float x0, float y0, float x1, float y1, Rgb c, float alpha = 1) {
        for (int y = int(std::floor(std::min(y0, y1))); y < int(std::ceil(std::max(y0, y1))); ++y)
            for (int x = int(std::floor(std::min(x0, x1))); x < int(std::ceil(std::max(x0, x1))); ++x)
                blend(x, y, c, alpha);
    }
    // Any convex or concave outline, filled by the even-odd rule.
    void polygon(const std::vector<Vec2>& points, Rgb c) {
        // The bounds start inside out, so the first point sets them. With no points they stay that
        // way and the loops do not run, which also keeps points.size() - 1 from being used on an
        // empty list.
        float y0 = 1e9f, y1 = -1e9f, x0 = 1e9f, x1 = -1e9f;
        for (Vec2 p : points) {
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y), x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        }
        for (int y = int(std::floor(y0)); y <= int(std::ceil(y1)); ++y)
            for (int x = int(std::floor(x0)); x <= int(std::ceil(x1)); ++x) {
                // Each pixel is judged by its centre.
                Vec2 q{x + 0.5f, y + 0.5f};
                bool inside = false;
                // j trails i by one and begins at the last point, so the edge that closes the
                // outline is tested as well.
                for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    Vec2 a = points[i], b = points[j];
                    // Counts the edges to the right of the pixel; an odd number means inside. An
                    // edge is crossed only if its ends lie on different sides of the row, so a
                    // horizontal edge never reaches the division by b.y - a.y.
                    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                if (inside) blend(x, y, c);
            }
    }
    void ellipse(Vec2 centre, float rx, float ry, Rgb c) {
        // The box is a pixel larger on each side to hold the soft edge.
        for (int y = int(centre.y - ry) - 1; y <= int(centre.y + ry) + 1; ++y)
            for (int x = int(centre.x - rx) - 1; x <= int(centre.x + rx) + 1; ++x) {
                float dx = (x + 0.5f - centre.x) / rx, dy = (y + 0.5f - centre.y) / ry;
                // d is 1 on the outline. Scaled by the smaller radius, 1 - d is roughly the
                // distance to the edge in pixels, which gives a soft rim: with radius 9, a pixel 8
                // from the centre is solid, one at 9 is half covered and one at 9.5 is left alone.
                float d = std::sqrt(dx * dx + dy * dy);
                blend(x, y, c, std::clamp((1 - d) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f));
            }
    }
    void line(Vec2 a, Vec2 b, float width, Rgb c, float dash = 0) {
        float length = glm::length(b - a);
        // About one square stamp per pixel of length. The minimum of 1 keeps the division below
        // valid when both ends coincide.
        int steps = std::max(1, int(length));
        for (int i = 0; i <= steps; ++i) {
            float t = float(i) / float(steps);
            // Splits the line into stretches of `dash` pixels and skips every second one: with 8,
            // pixels 0 to 7 are drawn and 8 to 15 are left out.
            if (dash > 0 && int(t * length / dash) % 2) continue;
            Vec2 p = a + (b - a) * t;
            rect(p.x - width * 0.5f, p.y - width * 0.5f, p.x + width * 0.5f, p.y + width * 0.5f, c);
        }
    }
    // Text with its baseline's left end at (x, y); returns its width.
    float text(const std::string& s, float x, float y, int size, Rgb c, bool measureOnly = false) {
        // Without a font nothing is drawn and the width is 0, so callers need no check of their
        // own.
        if (!m_font) return 0;
        float pen = x;
        for (char32_t cp : engine::decodeUtf8(s)) {
            engine::Font::Glyph g = m_font->glyph(cp, size);
            const engine::Texture& atlas = *m_font->atlas();
            if (!measureOnly)
                for (int gy = 0; gy < int(g.atlasRect.height); ++gy)
                    for (int gx = 0; gx < int(g.atlasRect.width); ++gx) {
                        // Index of the fourth byte of the atlas pixel, its alpha, which serves as
                        // the glyph's coverage in blend.
                        std::size_t at = (std::size_t(g.atlasRect.y + gy) * std::size_t(atlas.width) +
                                          std::size_t(g.atlasRect.x + gx)) *
                                             4 +
                                         3;
                        // The glyph's offset counts upwards from the baseline and picture rows
                        // count downwards, hence the minus.
                        blend(int(pen + g.offset.x) + gx, int(y - g.offset.y) + gy, c,
                              atlas.pixels[at] / 255.0f);
                    }
            // The pen keeps its fraction and is cut to whole pixels only for drawing, so rounding
            // does not add up along the text.
            pen += m_font->advance(cp, float(size));
        }
        return pen - x;
    }

    engine::Texture& image() { return m_image; }

private:
    engine::Texture m_image;
    std::shared_ptr<engine::Font> m_font;
};

// The middle of the road, x = 0, falls at 190 + 4.4 * 34 = 339.6, and the left road edge, x = -3,
// at 237.6.
float px(float x) {
    return kLeft + (x + kViewHalf) * kAcross;
}
// Larger z is higher up, so the runner moves up the picture: z = 160 gives 96, just below the
// legend, and z = 0 gives 1456.
float py(float z) {
    return kLegend + (kZMax - z) * kAlong;
}

std::string signOf(TeamCountChangeEnum type) {
    switch (type) {
    case TeamCountChangeEnum::Jia:
        return "+";
    case TeamCountChangeEnum::Jian:
        return "-";
    case TeamCountChangeEnum::Cheng:
        return "x";
    case TeamCountChangeEnum::Chu:
        return "/";
    }
    return "?";
}

// The shape of each kind, at pixel position p.
void diamond(Canvas& c, Vec2 p) {
    c.polygon({{p.x, p.y - 7}, {p.x + 5, p.y}, {p.x, p.y + 7}, {p.x - 5, p.y}}, kDiamond);
}
void kiss(Canvas& c, Vec2 p) {
    c.ellipse(p, 9, 9, kKiss);
    c.text("K", p.x - 4, p.y + 4, 11, {255, 255, 255});
}
void wear(Canvas& c, Vec2 p, PartEnum slot) {
    // Indexed by the slot's enum value, so the letters must stay in the order of PartEnum. A value
    // outside 0 to 3 is shown as a question mark.
    static const char* kLetters[] = {"H", "C", "P", "S"};
    int s = static_cast<int>(slot);
    c.rect(p.x - 9, p.y - 9, p.x + 9, p.y + 9, kWear);
    c.text(s >= 0 && s < 4 ? kLetters[s] : "?", p.x - 4, p.y + 5, 12, {255, 255, 255});
}
void hazard(Canvas& c, Vec2 p, const PartFixedObstacleConfig& r) {
    // Tested before the resource name, so a record that takes 7 or more is drawn as an eater
    // whatever its ResName.
    if (r.ChangeProperty <= -7) { // swallows the runner
        c.rect(p.x - 9, p.y - 9, p.x + 9, p.y + 9, kEater);
        c.line({p.x - 6, p.y - 6}, {p.x + 6, p.y + 6}, 3, {255, 255, 255});
        c.line({p.x - 6, p.y + 6}, {p.x + 6, p.y - 6}, 3, {255, 255, 255});
    } else if (r.ResName == "obs_3") { // a puddle that stays
        c.ellipse(p, 13, 7, kMud);
    } else {
        c.polygon({{p.x, p.y - 10}, {p.x + 10, p.y + 8}, {p.x - 10, p.y + 8}}, kHazard);
    }
}
void snake(Canvas& c, Vec2 p, Vec2 trigger) {
    // The trigger line spans the whole road at the trigger's z. A thinner dashed line ties it to
    // its snake, and the body is painted afterwards so that it covers the line's end.
    c.line({px(-kRoadHalf), trigger.y}, {px(kRoadHalf), trigger.y}, 2, kTrigger, 6);
    c.line(trigger, p, 1.5f, kTrigger, 3);
    c.rect(p.x - 6, p.y - 4, p.x + 6, p.y + 26, kSnake);
    c.ellipse({p.x, p.y - 3}, 8, 7, kSnake);
}

// Record positions are relative to the middle of their group in z, but not in x. In a group from
// 20 to 50 the middle is 35, so a part with Pos.z of -10 stands at 25. Where a role needs its own
// record type, a record of another type is skipped.
void part(Canvas& c, PartRole role, const PartConfigBase& r, float middle) {
    Vec2 p{px(r.Pos.x), py(middle + r.Pos.z)};
    switch (role) {
    case PartRole::Diamond:
        diamond(c, p);
        break;
    case PartRole::Kiss:
        kiss(c, p);
        break;
    case PartRole::Wear:
        if (auto* w = dynamic_cast<const PartWearConfig*>(&r)) wear(c, p, w->PartType);
        break;
    case PartRole::Hazard:
        if (auto* h = dynamic_cast<const PartFixedObstacleConfig*>(&r)) hazard(c, p, *h);
        break;
    case PartRole::Snake:
        // The trigger position is relative to the group's middle as well, so it gets the same
        // shift as the snake.
        if (auto* s = dynamic_cast<const PartMoveConfig*>(&r))
            snake(c, p, {px(s->TriggerPos.x), py(middle + s->TriggerPos.z)});
        break;
    case PartRole::Gate:
        if (auto* g = dynamic_cast<const PartAdditionPropConfig*>(&r)) {
            c.rect(p.x - 40, p.y - 5, p.x + 40, p.y + 5, kGate);
            c.text(signOf(g->AddType) + std::to_string(g->Value), p.x - 12, p.y - 8, 13, kGate);
        }
        break;
    case PartRole::Goods:
        c.ellipse(p, 7, 7, kGoods);
        break;
    case PartRole::Step:
        c.rect(p.x - 30, p.y - 4, p.x + 30, p.y + 4, kStep);
        break;
    case PartRole::Lottery:
        c.polygon({{p.x, p.y - 10},
                   {p.x + 3, p.y - 3},
                   {p.x + 10, p.y - 3},
                   {p.x + 4, p.y + 2},
                   {p.x + 6, p.y + 10},
                   {p.x, p.y + 5},
                   {p.x - 6, p.y + 10},
                   {p.x - 4, p.y + 2},
                   {p.x - 10, p.y - 3},
                   {p.x - 3, p.y - 3}},
                  kLottery);
        break;
    case PartRole::Road:
    case PartRole::Finish:
        break; // drawn once for the whole course
    }
}

void legend(Canvas& c, const std::string& title) {
    c.rect(0, 0, float(c.image().width), kLegend, kPanel);
    c.text(title, 12, 24, 17, kText);
    float x = 12, y = 52;
    // Draws a symbol with the functions the course uses, so the key changes along with the shapes.
    // Each label's width moves x on for the next entry, and a new row begins once fewer than 90
    // pixels are left.
    auto entry = [&](auto draw, const char* label) {
        draw(Vec2{x + 12, y - 4});
        x += 30 + c.text(label, x + 28, y + 1, 12, kText) + 14;
        if (x > c.image().width - 90) x = 12, y += 26;
    };
    entry([&](Vec2 p) { diamond(c, p); }, "diamond");
    entry([&](Vec2 p) { kiss(c, p); }, "kiss");
    entry([&](Vec2 p) { wear(c, p, PartEnum::Hat); }, "garment (H C P S)");
    PartFixedObstacleConfig h;
    h.ChangeProperty = -1;
    entry([&](Vec2 p) { hazard(c, p, h); }, "hazard -1");
    h.ResName = "obs_3";
    entry([&](Vec2 p) { hazard(c, p, h); }, "mud -1");
    // ResName is still "obs_3" here, but hazard looks at ChangeProperty first and draws the eater.
    h.ChangeProperty = -100;
    entry([&](Vec2 p) { hazard(c, p, h); }, "eater");
    entry([&](Vec2 p) { c.rect(p.x - 6, p.y - 9, p.x + 6, p.y + 9, kSnake); }, "snake, its trigger dashed");
}

// The game's own font from its resources, as the UI draws it (none: the picture has no lettering).
std::shared_ptr<engine::Font> previewFont(engine::Scene& scene) {
    auto* ui = scene.service<engine::UiSystem>();
    return ui ? ui->defaultFont() : nullptr;
}

} // namespace

engine::Texture DrawCoursePreview(const LevelGroupConfigList& groups, const std::vector<std::string>& chosen,
                                  const std::string& title, std::shared_ptr<engine::Font> font) {
    // The view's right edge lies at 489 pixels and the lowest z at 1490, which with the margins
    // makes a picture of 501 by 1498.
    int width = int(px(kViewHalf)) + 12;
    Canvas c(width, int(py(kZMin)) + 8, std::move(font));
    c.rect(0, kLegend, float(width), float(c.image().height), kGrass);
    c.rect(px(-kRoadHalf), py(kZMax), px(kRoadHalf), py(kZMin), kRoad);
    c.rect(px(-kRoadHalf) - 5, py(kZMax), px(-kRoadHalf), py(kZMin), kBarrier);
    c.rect(px(kRoadHalf), py(kZMax), px(kRoadHalf) + 5, py(kZMin), kBarrier);
    for (float lane : {-0.7f, 0.7f})
        c.line({px(lane), py(kZMax)}, {px(lane), py(kZMin)}, 1, kLane, 8);
    // The finish section: a chequered band where the runner's course ends.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 2; ++j)
            c.rect(px(-4 + i * 0.5f), py(kFinishZ + 1 + j), px(-3.5f + i * 0.5f), py(kFinishZ + j),
                   (i + j) % 2 ? Rgb{20, 20, 20} : Rgb{255, 255, 255});
    c.text("finish", 8, py(kFinishZ) - 2, 13, {255, 255, 255});

    // Where the next group begins, in units of z. The groups follow one another without gaps, so
    // each one's Length moves all later ones.
    float start = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const LevelGroupConfig* g = groups.GetConfig(chosen[i]);
        // A name missing from the list takes up no length, and the groups after it move down to
        // fill the place. Their printed numbers still count it, because they come from i.
        if (!g) continue;
        float top = start + g->Length;
        c.rect(0, py(top), px(-kViewHalf) - 2, py(start), i % 2 ? kBandA : kBandB);
        c.line({0, py(start)}, {px(kViewHalf), py(start)}, 1.5f, kBoundary);
        // The label sits in the middle of its band, but never lower than 4 pixels above the
        // group's start line. A group of length 15 gets the middle; one of length 1 is only 8.5
        // pixels high, where the limit applies.
        float labelY = std::min(py(start) - 4, (py(start) + py(top)) * 0.5f + 5);
        c.text(std::to_string(i + 1) + " " + g->GroupName, 8, labelY, 12, kText);
        float middle = start + g->Length * 0.5f;
        // Goes through the record lists by kind, so a new kind placed from groups is visited
        // without a change here; its look comes from the switch in part.
        ForEachPartKind([&](const auto& kind) {
            if (!kind.placedFromGroups) return;
            for (const auto& r : g->*kind.records)
                part(c, kind.role, r, middle);
        });
        start = top;
    }
    // Painted after the parts so that none of them hides the runner; the triangle points the way
    // the course runs.
    Vec2 runner{px(GameLevelMgr::BirthPos.x), py(GameLevelMgr::BirthPos.z)};
    c.polygon({{runner.x, runner.y - 11}, {runner.x + 8, runner.y + 7}, {runner.x - 8, runner.y + 7}},
              kStart);
    c.text("start", px(kRoadHalf) + 8, runner.y + 4, 12, {255, 255, 255});
    legend(c, title);
    // image() returns a reference, so without the move the whole pixel buffer would be copied.
    return std::move(c.image());
}

bool PreviewLevel(const std::vector<std::string>& sceneFiles, const std::string& levelTableFile, int levelID,
                  std::uint32_t seed, const std::string& out, engine::Scene& scene,
                  AuthoringFindings& errors) {
    AuthoringScenes scenes(scene);
    // The caller's list may already hold findings, so only growth counts as failure. All files are
    // loaded before the check, and one call thus reports the faults of every scene.
    std::size_t before = errors.size();
    for (const std::string& file : sceneFiles)
        scenes.loadFile(file, errors);
    if (errors.size() != before) return false;
    std::optional<std::string> text = ReadToolFile(scene, levelTableFile);
    std::optional<TableList<LevelTable>> rows;
    if (text) rows = ParseTableList<LevelTable>(*text, "LevelTable");
    // Points into `rows`, which must stay alive and unchanged while the row is in use. If several
    // rows have the same ID, the last one is taken.
    const LevelTable* row = nullptr;
    if (rows)
        for (const LevelTable& r : rows->tables)
            if (r.ID == levelID) row = &r;
    // Also reached when the table could not be read or parsed, as there is no row then either.
    if (!row) {
        errors.push_back({levelTableFile, "", "", "no row for level " + std::to_string(levelID)});
        return false;
    }
    // The seed alone decides the choice for a given row, so the same seed gives the same groups
    // again; the title names it for that reason.
    engine::Random random(seed);
    std::vector<std::string> chosen = GameLevelMgr::ChooseGroups(*row, random);
    engine::Texture picture = DrawCoursePreview(
        MergeScenes(scenes.exportAll()), chosen,
        "Level " + std::to_string(levelID) + ", seed " + std::to_string(seed), previewFont(scene));
    // The picture goes through the scene's file system, so a scene without that service ends in
    // the same finding as a failed write.
    auto* fs = scene.service<engine::FileSystem>();
    if (!fs || !engine::writePng(*fs, picture, out)) {
        errors.push_back({out, "", "", "the picture cannot be written (see the line above)"});
        return false;
    }
    return true;
}

} // namespace game

// Layout of rect transforms under a scaled canvas: anchors, pivots, stretching, screen sizes.

#include "ui_fixture.h"

#include <functional>

using namespace engine;

namespace {

// Checks where rect transforms land, and how much layout work a change costs, on a canvas scaled
// by the fixture to a height of 1334 units. Elements get anchors, pivot, position and size and are
// read back as rectangles around their pivot in canvas units, or as corners in screen pixels; the
// scale factor links the two. The table of cases gives the expected rectangle as a function of the
// canvas size, so a case holds at several screens. The second fixture reads the UI's layout
// counter, so its tests must start from a tree already laid out.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // Expected rectangle in canvas units from the canvas's bottom left, for a canvas of size `c`.
    std::function<Rect(Vec2 c)> expected;
};

// The size is the span between the anchors plus sizeDelta. The position places the pivot, measured
// from the point that the pivot's fraction marks between the anchors; the lower left corner then
// lies the pivot's fraction of the size below and left of it.
const LayoutCase kLayoutCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 60},
     [](Vec2 c) {
         return Rect{c.x / 2 - 50, c.y / 2 - 30, 100, 60};
     }},
    {"top left corner, pivot top left",
     {0, 1},
     {0, 1},
     {0, 1},
     {20, -30},
     {200, 80},
     [](Vec2 c) {
         // The pivot is the top left corner, at (20, c.y - 30); the bottom edge lies 80 further
         // down, at c.y - 110.
         return Rect{20, c.y - 110, 200, 80};
     }},
    {"bottom right corner, pivot centre",
     {1, 0},
     {1, 0},
     {0.5f, 0.5f},
     {-60, 40},
     {100, 50},
     [](Vec2 c) {
         // The pivot is at (c.x - 60, 40); taking off half the size, 50 and 25, gives the lower
         // left (c.x - 110, 15).
         return Rect{c.x - 110, 15, 100, 50};
     }},
    {"stretched across, inset 20 each side",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0.5f},
     {0, 100},
     {-40, 90},
     [](Vec2 c) {
         // The width is the canvas's less 40, centred, which leaves 20 a side. In y the anchors
         // meet, so 90 is the height itself and the bottom lies 100 - 45 = 55 above the middle.
         return Rect{20, c.y / 2 + 55, c.x - 40, 90};
     }},
    {"stretched over the whole canvas",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     [](Vec2 c) {
         return Rect{0, 0, c.x, c.y};
     }},
    {"stretched, pivot off centre, shifted",
     {0, 0},
     {1, 1},
     {0, 0},
     {10, 5},
     {-20, -10},
     [](Vec2 c) {
         // With the pivot at the lower left, the position is that corner itself; the negative
         // delta then leaves 10 free on the right and 5 at the top.
         return Rect{10, 5, c.x - 20, c.y - 10};
     }},
};

struct Screen {
    Vec2 size;
    float scale; // screen pixels per canvas unit: height / 1334
};
// Two tall screens of one shape, which give the same canvas size, and a wide one, whose canvas is
// 1920 * 1334 / 1080, about 2371.6 units wide.
const Screen kScreens[] = {
    {{540, 960}, 960.f / 1334}, {{1080, 1920}, 1920.f / 1334}, {{1920, 1080}, 1080.f / 1334}};

class RectTransformLayout : public test::UiFixture {};

// Screen-space bounds of an element's corners.
Rect screenBounds(const RectTransform& rt) {
    Vec2 c[4];
    rt.screenCorners(c);
    // Corner 0 is the bottom left and corner 2 the top right, so this holds for elements that are
    // not turned; after a quarter turn counter-clockwise the width would come out negative.
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

void expectRectNear(const Rect& got, const Rect& want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.width, want.width, tolerance) << what;
    EXPECT_NEAR(got.height, want.height, tolerance) << what;
}

} // namespace

TEST_F(RectTransformLayout, AnchorsPivotAndStretchAtSeveralScreenSizes) {
    for (const Screen& screen : kScreens) {
        ui.setScreenSize(screen.size);
        // Done before the scale factor is read and the elements are made, so that both see the new
        // screen.
        ui.buildDrawLists(screen.size);
        EXPECT_NEAR(canvas->scaleFactor(), screen.scale, 1e-5f);
        // For the first screen, 540 / (960 / 1334) gives a width of 750.375 units.
        Vec2 canvasSize = screen.size / screen.scale;
        EXPECT_NEAR(canvasSize.y, 1334, 1e-2f) << "the height always matches the reference";
        for (const LayoutCase& c : kLayoutCases) {
            Object& o = scene.createObject(c.name, canvasObject);
            auto& rt = o.addComponent<RectTransform>();
            rt.setAnchors(c.anchorMin, c.anchorMax);
            rt.setPivot(c.pivot);
            rt.setAnchoredPosition(c.position);
            rt.setSizeDelta(c.sizeDelta);
            // No layout pass is asked for between the setters and the checks, so the reads below
            // must give the new rectangle by themselves.
            Rect want = c.expected(canvasSize);
            std::string what = std::string(c.name) + " at " + std::to_string(int(screen.size.x)) + "x" +
                               std::to_string(int(screen.size.y));
            // rect() counts from the pivot and the table from the canvas's corner, so just the
            // sizes are compared here; the place is checked in pixels, through the corners.
            EXPECT_NEAR(rt.rect().width, want.width, 1e-2f) << what;
            EXPECT_NEAR(rt.rect().height, want.height, 1e-2f) << what;
            Rect pixels{want.x * screen.scale, want.y * screen.scale, want.width * screen.scale,
                        want.height * screen.scale};
            expectRectNear(screenBounds(rt), pixels, 0.05f, what);
            // Removed at once, as no frame runs here that could finish a delayed destruction.
            scene.destroyImmediate(&o);
        }
    }
}

TEST_F(RectTransformLayout, ChildLaysOutInItsParentsRectangle) {
    Object& panel = element("Panel", nullptr, {0, 0}, {400, 300});
    panel.getComponent<RectTransform>()->setPivot({0, 0}); // lower left at the canvas centre
    Object& child = element("Child", &panel, {0, 0}, {-20, -20});
    auto& rt = *child.getComponent<RectTransform>();
    rt.setAnchors({0, 0}, {1, 1});
    // The size is 400 - 20 by 300 - 20, and rect() counts from the child's centred pivot, hence
    // -190 and -140.
    EXPECT_EQ(rt.rect(), (Rect{-190, -140, 380, 280}));
    float s = canvas->scaleFactor();
    // The child starts 10 units in from the panel's lower left on both axes, half of the 20 taken
    // off its size.
    expectRectNear(screenBounds(rt), {kCentre.x + 10 * s, kCentre.y + 10 * s, 380 * s, 280 * s}, 0.05f,
                   "child");
}

TEST_F(RectTransformLayout, ScaleAndRotationOfTheTransformApply) {
    Object& o = element("Spinner", nullptr, {0, 0}, {100, 100});
    o.transform().setLocalScale({2, 2, 1});
    float s = canvas->scaleFactor();
    // The scale works around the centred pivot: 100 units become 200, reaching 100 to either side.
    expectRectNear(screenBounds(*o.getComponent<RectTransform>()),
                   {kCentre.x - 100 * s, kCentre.y - 100 * s, 200 * s, 200 * s}, 0.05f, "scaled");
    // The scale goes back to 1 so that the turn is measured alone.
    o.transform().setLocalScale({1, 1, 1});
    o.transform().setLocalEulerAngles({0, 0, 90});
    Vec2 c[4];
    o.getComponent<RectTransform>()->screenCorners(c);
    // A quarter turn counter-clockwise: the bottom-left corner goes to the bottom right.
    EXPECT_NEAR(c[0].x, kCentre.x + 50 * s, 0.05f);
    EXPECT_NEAR(c[0].y, kCentre.y - 50 * s, 0.05f);
}

TEST_F(RectTransformLayout, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    Object& o = element("Finger", nullptr, {30, 40}, {50, 50});
    auto& rt = *o.getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 30);
    Vec3 p = o.transform().localPosition();
    o.transform().setLocalPosition({p.x - 240, p.y, p.z}); // what a tween of local X does
    // 30 - 240 = -210: with the anchors at the canvas's centre, local and anchored position are
    // the same numbers.
    EXPECT_EQ(rt.anchoredPosition(), Vec2(-210, 40));
    // The anchors then keep the element in place across a screen change.
    rt.setAnchors({1, 1}, {1, 1});
    ui.buildDrawLists({1080, 1920});
    Rect c = canvas->rect();
    // The anchors now sit at the top right, so -210 counts from the right edge: on a canvas
    // 750.375 wide, 375.1875 - 210 = 165.1875.
    EXPECT_NEAR(o.transform().localPosition().x, c.x + c.width - 210, 1e-3f);
    EXPECT_EQ(rt.anchoredPosition(), Vec2(-210, 40));
}

TEST_F(RectTransformLayout, SetSizeHonoursStretchedAnchors) {
    Object& o = element("Bar", nullptr, {0, 0}, {0, 0});
    auto& rt = *o.getComponent<RectTransform>();
    rt.setAnchors({0, 0.5f}, {1, 0.5f});
    rt.setSize({300, 20});
    EXPECT_NEAR(rt.rect().width, 300, 1e-3f);
    // Under stretched anchors sizeDelta holds the difference from the span, here 300 - 750.375 =
    // -450.375; a plain 300 in it would make the bar 1050.375 wide.
    EXPECT_NEAR(rt.sizeDelta().x, 300 - canvas->rect().width, 1e-3f);
}

TEST_F(RectTransformLayout, ScreenPointsMapToCanvasPoints) {
    float s = canvas->scaleFactor();
    EXPECT_EQ(canvas->screenToCanvas(kCentre), Vec2(0, 0));
    // The top left of the screen: y grows upwards, so 480 pixels above the centre are 480 / s =
    // 667 units.
    Vec2 p = canvas->screenToCanvas({0, 960});
    EXPECT_NEAR(p.x, -270 / s, 1e-3f);
    EXPECT_NEAR(p.y, 667, 1e-3f);
    Object& o = element("Box", nullptr, {100, 0}, {50, 50});
    Vec2 local;
    ASSERT_TRUE(
        o.getComponent<RectTransform>()->screenToLocal({kCentre.x + 100 * s, kCentre.y + 10 * s}, local));
    // The local point counts from the element's pivot, 100 units right of the centre, so the
    // sideways offset cancels and 10 units up remain.
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
}

namespace {

// A panel with a stretched child and a corner badge on it, and a sibling panel elsewhere.
class LayoutOnChange : public test::UiFixture {
public: // the cases below change the fixture through a reference to it
    using UiFixture::canvasObject;
    using UiFixture::element;

    void SetUp() override {
        UiFixture::SetUp();
        panel = &element("Panel", nullptr, {-100, 0}, {400, 300});
        child = &element("Child", panel, {0, 0}, {-40, -40});
        child->getComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
        badge = &element("Badge", child, {-10, -10}, {30, 30});
        badge->getComponent<RectTransform>()->setAnchors({1, 1}, {1, 1});
        other = &element("Other", nullptr, {200, 300}, {100, 100});
        // Settles the tree, so that the tests count just what their own changes cause.
        ui.layOut(kScreen);
    }

    // Every element sits where laying the whole canvas out from the top would put it.
    void expectPlacedFromTheirParents() {
        for (Object* o : {panel, child, badge, other}) {
            const RectTransform& rt = *o->getComponent<RectTransform>();
            rt.anchoredPosition(); // takes in a direct move of the transform, as a layout does
            Vec2 want = rt.localPositionIn(uiRectOf(o->parent()));
            // Compared exactly, without a tolerance: laying out a part of the tree has to give the
            // same numbers as laying out the whole.
            EXPECT_EQ(Vec2(o->transform().localPosition()), want) << o->name();
        }
    }

    // The counter runs on from pass to pass, so the difference is the work of this one. The call
    // also settles the tree, which is why a second call without a change in between must return 0.
    std::size_t layoutsOfNextPass() {
        std::size_t before = ui.layoutCount();
        ui.layOut(kScreen);
        return ui.layoutCount() - before;
    }

    static constexpr Vec2 kScreen{540, 960};
    Object* panel = nullptr;
    Object* child = nullptr;
    Object* badge = nullptr;
    Object* other = nullptr;
};

} // namespace

TEST_F(LayoutOnChange, AStillTreeIsNotLaidOutAgain) {
    expectPlacedFromTheirParents();
    EXPECT_EQ(layoutsOfNextPass(), 0u);
    ui.raycast(kCentre);
    EXPECT_EQ(layoutsOfNextPass(), 0u) << "looking for pointer targets lays nothing out either";
    // Moving an element moves it at once and leaves the rectangle its children lay out in alone.
    panel->getComponent<RectTransform>()->setAnchoredPosition({-120, 10});
    EXPECT_EQ(layoutsOfNextPass(), 0u);
    badge->transform().setLocalPosition({0, 0, 0}); // a tween of the local position
    EXPECT_EQ(layoutsOfNextPass(), 0u);
    expectPlacedFromTheirParents();
}

TEST_F(LayoutOnChange, AChangeLaysOutTheElementAndWhatLaysOutInIt) {
    struct Case {
        const char* name;
        std::function<void(LayoutOnChange&)> change;
        std::size_t layouts; // elements laid out by the next pass
    };
    // In turn, on the same tree.
    const Case cases[] = {
        {"the panel grows",
         [](LayoutOnChange& f) {
             // The panel, the child and the badge make 3; the other panel is not below this one
             // and stays out.
             f.panel->getComponent<RectTransform>()->setSizeDelta({600, 320});
         },
         3},
        {"the panel's pivot moves",
         [](LayoutOnChange& f) {
             // The rectangle counts from the pivot, so moving the pivot shifts what the child lays
             // out in, although the size stays the same.
             f.panel->getComponent<RectTransform>()->setPivot({0, 0});
         },
         3},
        {"the child's anchors change",
         [](LayoutOnChange& f) {
             // The child and the badge on it make 2; the panel above them is left alone.
             f.child->getComponent<RectTransform>()->setAnchors({0, 0}, {0.5f, 1});
         },
         2},
        {"the badge's size changes",
         [](LayoutOnChange& f) {
             // Nothing lies below the badge, so it alone is laid out.
             f.badge->getComponent<RectTransform>()->setSizeDelta({50, 20});
         },
         1},
        {"the panel is shown again after growing while hidden",
         [](LayoutOnChange& f) {
             // The size changes while the panel is hidden and the pass in between skips it, so the
             // pending work must be kept until the panel is active again.
             f.panel->setActive(false);
             f.panel->getComponent<RectTransform>()->setSizeDelta({200, 200});
             EXPECT_EQ(f.layoutsOfNextPass(), 0u) << "a hidden subtree waits";
             f.panel->setActive(true);
         },
         3},
        {"the canvas scaler matches the width",
         [](LayoutOnChange& f) { f.canvasObject->getComponent<CanvasScaler>()->setMatchWidthOrHeight(0); },
         4},
        {"an element is added to the child",
         [](LayoutOnChange& f) {
             // Stands after the scaler case, which counts the fixture's four elements; placed
             // before it, the new element would raise that count to 5.
             f.element("New", f.child, {5, 5}, {10, 10});
         },
         1},
        {"the badge moves to the other panel", [](LayoutOnChange& f) { f.badge->setParent(f.other, false); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        // An exact count guards both sides: too few layouts would leave something stale, too many
        // would be needless work.
        EXPECT_EQ(layoutsOfNextPass(), c.layouts);
        expectPlacedFromTheirParents();
        EXPECT_EQ(layoutsOfNextPass(), 0u) << "laid out once, then still";
    }
}

TEST_F(LayoutOnChange, ANewScreenSizeLaysEverythingOut) {
    ui.layOut({1080, 1920});
    expectPlacedFromTheirParents();
    // Read after the first pass, so the cost of that one is not part of the 4 below.
    std::size_t before = ui.layoutCount();
    ui.layOut({1920, 1080});
    // All four elements of the fixture, since the canvas they lie in changes its width; the canvas
    // itself is not counted.
    EXPECT_EQ(ui.layoutCount() - before, 4u);
    expectPlacedFromTheirParents();
    Rect c = canvas->rect();
    EXPECT_NEAR(other->transform().localPosition().x, 200, 1e-3f) << "anchored at the centre";
    EXPECT_NEAR(c.width, 1920 * 1334.f / 1080, 0.05f);
}

// Layout of rect transforms under a scaled canvas: anchors, pivots, stretching, screen sizes.

#include "ui_fixture.h"

#include <functional>

using namespace engine;

namespace {

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // Expected rectangle in canvas units from the canvas's bottom left, for a canvas of size `c`.
    std::function<Rect(Vec2 c)> expected;
};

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
         return Rect{20, c.y - 110, 200, 80};
     }},
    {"bottom right corner, pivot centre",
     {1, 0},
     {1, 0},
     {0.5f, 0.5f},
     {-60, 40},
     {100, 50},
     [](Vec2 c) {
         return Rect{c.x - 110, 15, 100, 50};
     }},
    {"stretched across, inset 20 each side",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0.5f},
     {0, 100},
     {-40, 90},
     [](Vec2 c) {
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
         return Rect{10, 5, c.x - 20, c.y - 10};
     }},
};

struct Screen {
    Vec2 size;
    float scale; // screen pixels per canvas unit: height / 1334
};
const Screen kScreens[] = {
    {{540, 960}, 960.f / 1334}, {{1080, 1920}, 1920.f / 1334}, {{1920, 1080}, 1080.f / 1334}};

class RectTransformLayout : public test::UiFixture {};

// Screen-space bounds of an element's corners.
Rect screenBounds(const RectTransform& rt) {
    Vec2 c[4];
    rt.screenCorners(c);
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
        ui.buildDrawLists(screen.size);
        EXPECT_NEAR(canvas->scaleFactor(), screen.scale, 1e-5f);
        Vec2 canvasSize = screen.size / screen.scale;
        EXPECT_NEAR(canvasSize.y, 1334, 1e-2f) << "the height always matches the reference";
        for (const LayoutCase& c : kLayoutCases) {
            Object& o = scene.createObject(c.name, canvasObject);
            auto& rt = o.addComponent<RectTransform>();
            rt.setAnchors(c.anchorMin, c.anchorMax);
            rt.setPivot(c.pivot);
            rt.setAnchoredPosition(c.position);
            rt.setSizeDelta(c.sizeDelta);
            Rect want = c.expected(canvasSize);
            std::string what = std::string(c.name) + " at " + std::to_string(int(screen.size.x)) + "x" +
                               std::to_string(int(screen.size.y));
            EXPECT_NEAR(rt.rect().width, want.width, 1e-2f) << what;
            EXPECT_NEAR(rt.rect().height, want.height, 1e-2f) << what;
            Rect pixels{want.x * screen.scale, want.y * screen.scale, want.width * screen.scale,
                        want.height * screen.scale};
            expectRectNear(screenBounds(rt), pixels, 0.05f, what);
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
    EXPECT_EQ(rt.rect(), (Rect{-190, -140, 380, 280}));
    float s = canvas->scaleFactor();
    expectRectNear(screenBounds(rt), {kCentre.x + 10 * s, kCentre.y + 10 * s, 380 * s, 280 * s}, 0.05f,
                   "child");
}

TEST_F(RectTransformLayout, ScaleAndRotationOfTheTransformApply) {
    Object& o = element("Spinner", nullptr, {0, 0}, {100, 100});
    o.transform().setLocalScale({2, 2, 1});
    float s = canvas->scaleFactor();
    expectRectNear(screenBounds(*o.getComponent<RectTransform>()),
                   {kCentre.x - 100 * s, kCentre.y - 100 * s, 200 * s, 200 * s}, 0.05f, "scaled");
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
    EXPECT_EQ(rt.anchoredPosition(), Vec2(-210, 40));
    // The anchors then keep the element in place across a screen change.
    rt.setAnchors({1, 1}, {1, 1});
    ui.buildDrawLists({1080, 1920});
    Rect c = canvas->rect();
    EXPECT_NEAR(o.transform().localPosition().x, c.x + c.width - 210, 1e-3f);
    EXPECT_EQ(rt.anchoredPosition(), Vec2(-210, 40));
}

TEST_F(RectTransformLayout, SetSizeHonoursStretchedAnchors) {
    Object& o = element("Bar", nullptr, {0, 0}, {0, 0});
    auto& rt = *o.getComponent<RectTransform>();
    rt.setAnchors({0, 0.5f}, {1, 0.5f});
    rt.setSize({300, 20});
    EXPECT_NEAR(rt.rect().width, 300, 1e-3f);
    EXPECT_NEAR(rt.sizeDelta().x, 300 - canvas->rect().width, 1e-3f);
}

TEST_F(RectTransformLayout, ScreenPointsMapToCanvasPoints) {
    float s = canvas->scaleFactor();
    EXPECT_EQ(canvas->screenToCanvas(kCentre), Vec2(0, 0));
    Vec2 p = canvas->screenToCanvas({0, 960});
    EXPECT_NEAR(p.x, -270 / s, 1e-3f);
    EXPECT_NEAR(p.y, 667, 1e-3f);
    Object& o = element("Box", nullptr, {100, 0}, {50, 50});
    Vec2 local;
    ASSERT_TRUE(
        o.getComponent<RectTransform>()->screenToLocal({kCentre.x + 100 * s, kCentre.y + 10 * s}, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
}

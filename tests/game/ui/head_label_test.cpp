// Head-up labels over a camera's view: the label that follows its target on the canvas and pops signed
// numbers, and the number label left at a spot of the world; both with targets that move, pass behind the
// camera or are destroyed with their level.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/motion/tweens.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ui/head_num_ui.h"
#include "game/ui/head_ui.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <string>

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

// Steps a hand-built scene of one camera, one root canvas and one target, with no templates, and
// compares where a label is drawn with where the camera sees a world point. headLabel and
// numberLabel make the two kinds of label, frame and run move time on, and seen and onScreen give
// both sides of the comparison in screen pixels for expectNear. The camera stays at the origin
// looking along +z, so a target at z 10 is in view and one at z -5 is behind it. Destroyed objects
// go at the end of a frame, so tests allow a label a second frame to notice.
class HeadLabelTest : public ::testing::Test {
protected:
    HeadLabelTest() {
        // The UI system is attached before the canvas and its elements are created, so they are
        // laid out on its 540 x 960 screen.
        ui.attach(scene);
        root = &scene.createObject("UIRoot");
        root->addComponent<engine::Canvas>();
        root->addComponent<engine::CanvasScaler>();
        screen = &element("Screen", root);
        cameraObject = &scene.createObject("Main Camera");
        // No test hands a camera to a label, so the tag is what marks the one to use.
        cameraObject->setTag("MainCamera");
        camera = &cameraObject->addComponent<engine::Camera>();
        target = &scene.createObject("Frog");
        target->transform().setPosition({0, 0, 10});
    }

    // An object made for the canvas: the rect transform goes on at once, since the labels and
    // their children are placed through it.
    engine::Object& element(const std::string& name, engine::Object* parent) {
        engine::Object& o = scene.createObject(name, parent);
        o.addComponent<engine::RectTransform>();
        return o;
    }
    // Builds the children the label looks for. The texts start out filled, so that the creation
    // test can see them being cleared.
    HeadUI& headLabel() {
        engine::Object& o = element("HeadUI", screen);
        o.setActive(false); // built like a template copy: children first, then it wakes
        element("Text", &o).addComponent<engine::Text>().setText("main");
        // Two children are called "Text"; only the Buff parent tells this one from the main text.
        element("Text", &element("Buff", &o)).addComponent<engine::Text>().setText("buff");
        element("TipsText", &o).addComponent<engine::Text>().setText("tips");
        element("FillImg", &o).addComponent<engine::Image>();
        HeadUI& label = o.addComponent<HeadUI>();
        o.setActive(true);
        return label;
    }
    HeadNumUI& numberLabel() {
        engine::Object& o = element("HeadNumUI", screen);
        // The 100 units of width are what the sign-size check measures.
        o.getComponent<engine::RectTransform>()->setSizeDelta({100, 40});
        o.setActive(false);
        element("Text", &o).addComponent<engine::Text>();
        HeadNumUI& label = o.addComponent<HeadNumUI>();
        o.setActive(true);
        return label;
    }

    // One engine frame in fixed order: time, starts, updates, sequences and timers, tweens, late
    // updates, then destruction. An object destroyed between frames is still there during the next
    // one and is gone for the one after.
    void frame(float dt = 1.0f / 60) {
        scene.time().advance(dt);
        scene.runPendingStarts();
        scene.runUpdates();
        tweens.stepSequencesAndTimers();
        tweens.stepTweens();
        scene.runLateUpdates();
        scene.destroyPending();
    }
    // Rounds to whole frames of 1/60 s, so 0.3 s is 18 frames and 0.35 s is 21, even if the float
    // product falls slightly short.
    void run(float seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i)
            frame();
    }

    // Where the camera shows a world point, and where a label's centre is, in screen pixels.
    Vec2 seen(const Vec3& world) const {
        Vec3 p = camera->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    static Vec2 onScreen(const engine::Component& label) {
        return label.object().getComponent<engine::RectTransform>()->localToScreen({0, 0});
    }
    // Neither builder adds a canvas group, so this relies on the label having one of its own.
    static float alpha(const engine::Component& label) {
        return label.object().getComponent<engine::CanvasGroup>()->alpha();
    }

    // Members are destroyed in reverse order: the tweens go before the scene they refer to, and
    // the UI system outlives the scene attached to it.
    engine::UiSystem ui{{540, 960}};
    engine::Scene scene;
    engine::Tweens tweens{scene};
    engine::Object* root = nullptr;
    engine::Object* screen = nullptr;
    engine::Object* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::Object* target = nullptr;
};

// The default of a hundredth of a pixel suits labels placed at once; callers pass 0.05 where a
// label has been trailing its target.
void expectNear(Vec2 a, Vec2 b, float tolerance = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

} // namespace

TEST_F(HeadLabelTest, CreationClearsTheTextsAndDrawsOnItsOwnCanvas) {
    HeadUI& label = headLabel();
    EXPECT_EQ(label.MainText()->text(), "");
    EXPECT_EQ(label.BuffText()->text(), "");
    EXPECT_EQ(label.TipsText()->text(), "");
    EXPECT_FLOAT_EQ(label.FillImage()->fillAmount(), 0);
    // The builder adds no canvas to the label's object, so one found here was added by the label.
    auto* canvas = label.object().getComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());

    label.Show();
    EXPECT_TRUE(label.object().activeSelf()) << "Show on a shown label changes nothing";
    label.Hide();
    // A second Hide must be harmless, just as Show is on a shown label.
    label.Hide();
    EXPECT_FALSE(label.object().activeSelf());
    label.Show();
    EXPECT_TRUE(label.object().activeSelf());
}

TEST_F(HeadLabelTest, OffsetZIsNeverNegative) {
    HeadUI& label = headLabel();
    // Negative depths are raised to 0 and others kept; the height of 0.6 is untouched either way.
    const std::pair<float, float> cases[] = {{-2, 0}, {0, 0}, {0.5f, 0.5f}, {3, 3}};
    for (auto [given, kept] : cases) {
        label.SetOffestZ(given);
        EXPECT_FLOAT_EQ(label.Offest().z, kept) << given;
        EXPECT_FLOAT_EQ(label.Offest().y, 0.6f);
    }
}

TEST_F(HeadLabelTest, FollowsItsTargetOnTheScreenAndTrailsItWhenItMoves) {
    HeadUI& label = headLabel();
    // No frame runs before the first check, so FlowTarget itself has to place the label.
    label.FlowTarget(target);
    // At once over the target, raised by the offset.
    expectNear(onScreen(label), seen({0, 0.6f, 10}));

    target->transform().setPosition({3, 0, 10});
    Vec2 from = onScreen(label), to = seen({3, 0.6f, 10});
    frame();
    // The target moved sideways only, so the share of the way covered can be read from x alone.
    float moved = (onScreen(label).x - from.x) / (to.x - from.x);
    EXPECT_NEAR(moved, 16.0f / 60, 1e-3) << "a frame closes delta time x 16 of the distance";
    // Each frame leaves 44/60 of the distance, so after 60 frames practically nothing remains.
    run(1);
    expectNear(onScreen(label), to, 0.05f);
}

TEST_F(HeadLabelTest, BehindTheCameraTheLabelIsNotDrawn) {
    HeadUI& label = headLabel();
    label.FlowTarget(target);
    frame();
    Vec2 before = onScreen(label);
    target->transform().setPosition({0, 0, -5});
    frame();
    EXPECT_FALSE(label.InView());
    EXPECT_FLOAT_EQ(alpha(label), 0);
    // The label keeps its last place while it is invisible.
    expectNear(onScreen(label), before);
    target->transform().setPosition({0, 0, 12});
    // Back in view, the label trails from that old place, so it gets a second to catch up.
    run(1);
    EXPECT_TRUE(label.InView());
    EXPECT_FLOAT_EQ(alpha(label), 1);
    expectNear(onScreen(label), seen({0, 0.6f, 12}), 0.05f);
}

TEST_F(HeadLabelTest, ATargetDestroyedWithItsLevelHidesTheLabel) {
    HeadUI& label = headLabel();
    label.FlowTarget(target);
    frame();
    scene.destroy(target);
    // The target is removed at the end of this frame; the label can find it gone only in the next.
    frame();
    frame();
    EXPECT_EQ(label.Target(), nullptr);
    EXPECT_FALSE(label.object().activeSelf()) << "no label over nothing";

    engine::Object& next = scene.createObject("Next");
    next.transform().setPosition({-2, 0, 8});
    // The label hid itself, and it is shown again before it gets its new target.
    label.Show();
    label.FlowTarget(&next);
    frame();
    EXPECT_TRUE(label.object().activeSelf());
    expectNear(onScreen(label), seen({-2, 0.6f, 8}), 0.05f);
}

TEST_F(HeadLabelTest, WithoutATargetOrACameraItStaysPut) {
    HeadUI& label = headLabel();
    Vec3 start = label.transform().position();
    run(0.2f);
    EXPECT_EQ(label.transform().position(), start);
    // Removed at once, so that there is already no camera when FlowTarget is called.
    scene.destroyImmediate(cameraObject);
    test::LogCapture log;
    label.FlowTarget(target);
    run(0.2f);
    EXPECT_EQ(label.transform().position(), start);
    // FlowTarget and the 12 frames after it leave a single message between them.
    EXPECT_EQ(log.errors().size(), 1u) << "reported once, not every frame";
}

TEST_F(HeadLabelTest, FlyNumPopsASignedNumberThatRisesAndClears) {
    HeadUI& label = headLabel();
    struct Case {
        int value;
        const char* shown;
        bool green;
    };
    // Zero counts as a gain: it gets a plus sign and the green colour.
    const Case cases[] = {{-3, "-3", false}, {3, "+3", true}, {0, "+0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        label.FlyNum(c.value);
        engine::Text* tips = label.TipsText();
        auto* rt = tips->object().getComponent<engine::RectTransform>();
        EXPECT_EQ(tips->text(), c.shown);
        // Compares two channels, so the exact shades may change without breaking the test.
        EXPECT_EQ(tips->color().g > tips->color().r, c.green);
        // The label is reused, so each pop has to start again from height 0 after the last one
        // ended at 50.
        EXPECT_EQ(rt->anchoredPosition(), Vec2(150, 0));
        run(0.3f);
        float y = tips->transform().localPosition().y;
        EXPECT_GT(y, 0);
        EXPECT_LT(y, 50);
        EXPECT_EQ(tips->text(), c.shown);
        // 0.65 s in all, by which time the rise is over.
        run(0.35f);
        EXPECT_FLOAT_EQ(tips->transform().localPosition().y, 50);
        EXPECT_EQ(tips->text(), "") << "cleared when it has risen";
    }
}

TEST_F(HeadLabelTest, ANewPopCutsTheRunningOneShort) {
    HeadUI& label = headLabel();
    engine::Text* tips = label.TipsText();
    label.FlyNum(2);
    run(0.4f);
    label.FlyNum(-1);
    EXPECT_EQ(tips->text(), "-1");
    EXPECT_EQ(tips->object().getComponent<engine::RectTransform>()->anchoredPosition(), Vec2(150, 0));
    // 0.7 s after the first pop began, past the time at which it would have cleared the text by
    // itself.
    run(0.3f);
    EXPECT_EQ(tips->text(), "-1") << "the first pop's end does not clear the second";
    run(0.35f);
    EXPECT_EQ(tips->text(), "");
}

TEST_F(HeadLabelTest, StatusLineTakesItsTextAndColour) {
    HeadUI& label = headLabel();
    label.SetTxtContent("Lv 3", {0.2f, 0.4f, 0.6f, 1});
    EXPECT_EQ(label.BuffText()->text(), "Lv 3");
    EXPECT_FLOAT_EQ(label.BuffText()->color().b, 0.6f);
}

TEST_F(HeadLabelTest, NumberLabelStaysAtItsSpotOfTheWorldAtASignsSize) {
    HeadNumUI& label = numberLabel();
    label.SetNum(-7);
    EXPECT_EQ(label.Txt()->text(), "-7");
    // The offset is added to the target's position: (0, 0, 10) + (1, 2, 0) = (1, 2, 10).
    label.FlowTarget(target, {1, 2, 0});
    EXPECT_EQ(label.object().parent(), root) << "out of its screen, onto the root canvas";
    EXPECT_EQ(label.WorldPosition(), Vec3(1, 2, 10));
    expectNear(onScreen(label), seen({1, 2, 10}));
    // 100 canvas units of label span 2.5 world units at the spot's depth, as a sign of 0.025 per unit would.
    Vec2 corners[4];
    label.object().getComponent<engine::RectTransform>()->screenCorners(corners);
    // The span is centred on the spot's x of 1: from -0.25 to 2.25 is 2.5 world units, or 100 x
    // 0.025.
    float signWidth = seen({2.25f, 2, 10}).x - seen({-0.25f, 2, 10}).x;
    EXPECT_NEAR(corners[1].x - corners[0].x, signWidth, 0.05f);

    screen->setActive(false);
    target->transform().setPosition({-4, 0, 20});
    run(0.5f);
    EXPECT_TRUE(label.object().activeInHierarchy()) << "hiding its old screen does not take it along";
    expectNear(onScreen(label), seen({1, 2, 10})); // it does not follow the target

    // The camera moves past the spot, from z 0 to z 15, while the spot stays at z 10.
    cameraObject->transform().setPosition({0, 0, 15});
    frame();
    EXPECT_FALSE(label.InView()) << "the spot is now behind the camera";
    EXPECT_FLOAT_EQ(alpha(label), 0);
}

TEST_F(HeadLabelTest, NumberLabelGoesWithTheLevelOfItsTarget) {
    HeadNumUI& label = numberLabel();
    // The handle turns empty when the label is destroyed; the plain reference must not be used
    // after that.
    engine::Handle<HeadNumUI> handle(&label);
    label.FlowTarget(target, {0, 1, 0});
    frame();
    scene.destroy(target);
    frame();
    // The first frame removes the target, the second lets the label notice and go too.
    frame();
    EXPECT_FALSE(handle) << "destroyed once the object that placed it is";
}

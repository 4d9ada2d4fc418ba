// Hit testing, pointer event delivery and draw-list order of the UI system.

#include "engine/ui/button.h"
#include "ui_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Drives a UI system with made-up pointer frames and checks which object is hit, who hears which
// event, and in what order the draw lists come. Listener components add object.event strings to
// this shared log, so delivery order can be compared as plain text; it is emptied before each
// UiEvents test and again between gestures. Points are given in screen pixels as offsets from the
// centre, some of them multiplied by the canvas scale. Hits and drawing follow one order: what
// draws last is hit first.
std::vector<std::string> events;

// Records every pointer event its object hears.
struct Listener : Component,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler,
                  PointerEnterHandler,
                  PointerExitHandler {
    // Every Listener adds its own entry, so several on one object show up as repeated strings that
    // can be counted.
    void note(const char* what) { events.push_back(object().name() + "." + what); }
    void onPointerDown(const PointerEventData&) override { note("down"); }
    void onPointerUp(const PointerEventData&) override { note("up"); }
    void onPointerClick(const PointerEventData&) override { note("click"); }
    void onPointerEnter(const PointerEventData&) override { note("enter"); }
    void onPointerExit(const PointerEventData&) override { note("exit"); }
};

class UiEvents : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The log lives as long as the program, so entries of an earlier test would otherwise show
        // up in this one.
        events.clear();
    }
    // Turns the null of a miss into the word none, so hits and misses compare alike and read well
    // in a failure.
    std::string hitName(Vec2 p) {
        Object* o = ui.raycast(p);
        return o ? o->name() : "none";
    }
};

} // namespace

TEST_F(UiEvents, RaycastPicksTheTopmostTargetAndSkipsInactiveAndNonTargets) {
    imageAt("Back", nullptr, {0, 0}, {400, 400});
    Image& middle = imageAt("Middle", nullptr, {0, 0}, {200, 200});
    Image& front = imageAt("Front", &middle.object(), {0, 0}, {100, 100});
    EXPECT_EQ(hitName(kCentre), "Front") << "a child draws over its parent";
    // At 0.72 pixels per unit Front reaches 36 pixels from the centre, Middle 72 and Back 144. So
    // 60 lies beyond Front only, and 130 beyond Front and Middle.
    EXPECT_EQ(hitName(kCentre + Vec2(60, 0)), "Middle");
    EXPECT_EQ(hitName(kCentre + Vec2(130, 0)), "Back");
    EXPECT_EQ(hitName({5, 5}), "none");

    front.setRaycastTarget(false);
    EXPECT_EQ(hitName(kCentre), "Middle") << "a graphic that is no raycast target lets the pointer through";
    front.setRaycastTarget(true);
    front.object().setActive(false);
    EXPECT_EQ(hitName(kCentre), "Middle") << "inactive objects are skipped";
    middle.object().setActive(false);
    EXPECT_EQ(hitName(kCentre), "Back") << "and so is the subtree of an inactive object";
    middle.object().setActive(true);
    // This disables the component while its object stays active. Front is still inactive, so Back
    // is the only target left.
    middle.setEnabled(false);
    EXPECT_EQ(hitName(kCentre + Vec2(60, 0)), "Back") << "a disabled graphic is no target";
}

TEST_F(UiEvents, LaterSiblingWinsAndCanvasGroupCanLetThrough) {
    imageAt("First", nullptr, {0, 0}, {100, 100});
    Image& second = imageAt("Second", nullptr, {0, 0}, {100, 100});
    EXPECT_EQ(hitName(kCentre), "Second");
    second.object().setAsFirstSibling();
    EXPECT_EQ(hitName(kCentre), "First");
    // Second goes back on top first; after that, First can only win because the group lets the
    // pointer through.
    second.object().setAsLastSibling();
    second.object().addComponent<CanvasGroup>().setBlocksRaycasts(false);
    EXPECT_EQ(hitName(kCentre), "First");
}

TEST_F(UiEvents, NestedCanvasWithHigherSortingOrderWinsTheHitAndDrawsLast) {
    Object& popup = element("Popup", nullptr, {0, 0}, {300, 300});
    Canvas& popupCanvas = popup.addComponent<Canvas>();
    popupCanvas.setOverrideSorting(true);
    popupCanvas.setSortingOrder(10);
    Image& warning = popup.addComponent<Image>();
    warning.setColor({1, 0, 0, 1});
    // Hud is larger than the popup and comes after it, so by hierarchy alone it would cover the
    // popup completely.
    Image& hud = imageAt("Hud", nullptr, {0, 0}, {500, 500}); // later in the hierarchy
    hud.setColor({0, 1, 0, 1});

    EXPECT_EQ(hitName(kCentre), "Popup");
    const auto& lists = ui.buildDrawLists({540, 960});
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(ui.drawListOrders(), (std::vector<int>{0, 10}));
    ASSERT_EQ(lists[0].quads.size(), 1u);
    ASSERT_EQ(lists[1].quads.size(), 1u);
    EXPECT_EQ(lists[0].quads[0].color, hud.color());
    EXPECT_EQ(lists[1].quads[0].color, warning.color()) << "the popup's list draws last";

    popupCanvas.setOverrideSorting(false);
    EXPECT_EQ(hitName(kCentre), "Hud") << "without overriding, hierarchy order decides";
    // A nested canvas that does not override sorting adds its quads to the list of its parent
    // canvas, so one list remains.
    EXPECT_EQ(ui.buildDrawLists({540, 960}).size(), 1u);
}

TEST_F(UiEvents, RootCanvasesDrawBySortingOrder) {
    imageAt("Low", nullptr, {0, 0}, {100, 100});
    // Without a parent object this canvas is a root of its own and gets its own draw list.
    Object& overlay = scene.createObject("Overlay");
    Canvas& overlayCanvas = overlay.addComponent<Canvas>();
    // The first canvas has order 0, so -5 puts Overlay beneath it although Overlay was created
    // later.
    overlayCanvas.setSortingOrder(-5);
    Image& under = imageAt("Under", &overlay, {0, 0}, {100, 100});
    EXPECT_EQ(hitName(kCentre), "Low");
    EXPECT_EQ(ui.buildDrawLists({540, 960}).size(), 2u);
    EXPECT_EQ(ui.drawListOrders(), (std::vector<int>{-5, 0}));
    overlayCanvas.setSortingOrder(5);
    EXPECT_EQ(hitName(kCentre), "Under");
    overlay.setActive(false);
    EXPECT_EQ(ui.buildDrawLists({540, 960}).size(), 1u) << "an inactive canvas draws nothing";
    (void)under;
}

TEST_F(UiEvents, ClickOnlyWhenDownAndUpLandOnTheSameTarget) {
    imageAt("A", nullptr, {-100, 0}, {100, 100}).object().addComponent<Listener>();
    imageAt("B", nullptr, {100, 0}, {100, 100}).object().addComponent<Listener>();
    // Elements are placed in canvas units but pointer events come in screen pixels, so 100 units
    // become 100 x 0.72 = 72 pixels.
    float s = canvas->scaleFactor();
    Vec2 a = kCentre + Vec2(-100 * s, 0), b = kCentre + Vec2(100 * s, 0);

    tap(a);
    // The release also ends the hover, so an exit follows the click although the pointer never
    // moved.
    EXPECT_EQ(events, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));

    events.clear();
    press(a);
    move(b);
    release(b);
    // Enter and exit follow the pointer, while down and up belong to the pressed object. That is
    // why A hears the up while B is hovered.
    EXPECT_EQ(events, (std::vector<std::string>{"A.enter", "A.down", "A.exit", "B.enter", "A.up", "B.exit"}))
        << "the up goes to the pressed object; no click anywhere";

    events.clear();
    press(a);
    move(b);
    move(a);
    release(a);
    EXPECT_EQ(events.back(), "A.exit");
    // B hears an enter and an exit on the way, and the last event is the exit of A, so the click
    // is searched for in the log.
    EXPECT_NE(std::find(events.begin(), events.end(), "A.click"), events.end()) << "back on A before release";

    events.clear();
    // Both events are applied before the single input step, which then finds the pointer already
    // up and still has to deliver the whole sequence.
    pointerFrame({{0, PointerEvent::Type::Down, b}, {0, PointerEvent::Type::Up, b}});
    EXPECT_EQ(events, (std::vector<std::string>{"B.enter", "B.down", "B.up", "B.click", "B.exit"}))
        << "down and up within one frame still click";
}

TEST_F(UiEvents, EventsBubbleToTheNearestHandlerAndSkipInactiveHandlers) {
    Object& button = imageAt("Button", nullptr, {0, 0}, {200, 100}).object();
    Listener& listener = button.addComponent<Listener>();
    imageAt("Icon", &button, {0, 0}, {50, 50}); // the icon is hit; its parent hears it
    tap(kCentre);
    EXPECT_EQ(events, (std::vector<std::string>{"Button.enter", "Button.down", "Button.up", "Button.click",
                                                "Button.exit"}));
    events.clear();
    // The icon is still hit, but the only handler above it is disabled, so the event ends unheard.
    listener.setEnabled(false);
    tap(kCentre);
    EXPECT_TRUE(events.empty());
}

TEST_F(UiEvents, EveryHandlerOfAnObjectHearsTheEventHoweverMany) {
    // A few are held on the stack; more than that must still all be told, each once.
    for (int count : {1, 8, 9, 20}) {
        SCOPED_TRACE(count);
        events.clear();
        Object& crowd = imageAt("Crowd" + std::to_string(count), nullptr, {0, 0}, {100, 100}).object();
        for (int i = 0; i < count; ++i)
            crowd.addComponent<Listener>();
        tap(kCentre);
        EXPECT_EQ(std::count(events.begin(), events.end(), crowd.name() + ".click"), count);
        EXPECT_EQ(std::count(events.begin(), events.end(), crowd.name() + ".down"), count);
        // All crowds occupy the same place, so this one is taken out of the way before the next is
        // made.
        crowd.setActive(false);
    }
}

TEST_F(UiEvents, PressedObjectDeactivatedBeforeReleaseGetsNoClick) {
    Object& target = imageAt("Target", nullptr, {0, 0}, {100, 100}).object();
    target.addComponent<Listener>();
    press(kCentre);
    // The press is already recorded when the target goes inactive. The release must look at its
    // state again, and then delivers no up, click or exit.
    target.setActive(false);
    release(kCentre);
    EXPECT_EQ(events, (std::vector<std::string>{"Target.enter", "Target.down"}));
}

TEST_F(UiEvents, ButtonClicksTintsAndHonoursInteractable) {
    Image& image = imageAt("Btn", nullptr, {0, 0}, {200, 100});
    Button& button = image.object().addComponent<Button>();
    int clicks = 0;
    button.onClick().addListener([&] { ++clicks; });

    // Press and release are separate frames here, because the pressed tint can only be seen
    // between them.
    press(kCentre);
    EXPECT_EQ(image.tint(), button.colors().pressed);
    const auto& lists = ui.buildDrawLists({540, 960});
    EXPECT_EQ(lists[0].quads[0].color, button.colors().pressed) << "the tint reaches the draw list";
    release(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.tint(), button.colors().normal);

    button.setInteractable(false);
    EXPECT_EQ(image.tint(), button.colors().disabled);
    tap(kCentre);
    EXPECT_EQ(clicks, 1);

    button.setInteractable(true);
    // The button itself is interactable again, so only the group can be holding the click back.
    image.object().addComponent<CanvasGroup>().setInteractable(false);
    tap(kCentre);
    EXPECT_EQ(clicks, 1) << "a canvas group that forbids interaction";

    // One obstacle is lifted before the next is set, so each unchanged count has a single cause.
    image.object().getComponent<CanvasGroup>()->setInteractable(true);
    button.setEnabled(false);
    tap(kCentre);
    EXPECT_EQ(clicks, 1) << "a disabled button component hears nothing";
    button.setEnabled(true);
    // The listener added at the start is still connected after all the blocking, so the count goes
    // from 1 to 2.
    tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, ClickListenersMayChangeTheListWhileCalled) {
    Button& button = imageAt("Btn", nullptr, {0, 0}, {200, 100}).object().addComponent<Button>();
    std::vector<int> calls;
    ClickEvent::Id second = 0;
    // second is captured by reference, so this listener removes the id that is assigned only after
    // it was added.
    button.onClick().addListener([&] {
        calls.push_back(1);
        button.onClick().removeListener(second);
    });
    second = button.onClick().addListener([&] { calls.push_back(2); });
    tap(kCentre);
    tap(kCentre);
    // A removal during a call does not touch the round under way: the first tap calls 1 and 2, the
    // second only 1. Removing the same id again then has no effect.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST_F(UiEvents, DestroyedPressTargetIsForgotten) {
    Object& target = imageAt("Target", nullptr, {0, 0}, {100, 100}).object();
    target.addComponent<Listener>();
    press(kCentre);
    // The object goes away between press and release, while it is both pressed and hovered. The
    // system must have let go of it in both roles before the release is processed.
    scene.destroyImmediate(&target);
    release(kCentre);
    EXPECT_EQ(events, (std::vector<std::string>{"Target.enter", "Target.down"}));
}

TEST_F(UiEvents, CanvasWithoutUiSystemStillLaysOut) {
    Scene bare;
    Object& root = bare.createObject("Canvas");
    root.addComponent<Canvas>();
    Object& child = bare.createObject("Child", &root);
    auto& rt = child.addComponent<RectTransform>();
    // Anchors from corner to corner with no extra size make the child as large as its parent, so
    // its rectangle shows the size of the canvas.
    rt.setAnchors({0, 0}, {1, 1});
    rt.setSizeDelta({0, 0});
    EXPECT_EQ(rt.rect().size(), Vec2(540, 960)) << "no scaler: one unit per pixel of the default screen";
}

TEST_F(UiEvents, ChangingTheButtonsTargetMovesTheTint) {
    Image& own = imageAt("Btn", nullptr, {0, 0}, {200, 100});
    Image& icon = imageAt("Icon", &own.object(), {0, 0}, {50, 50});
    Button& button = own.object().addComponent<Button>();
    button.setInteractable(false);
    EXPECT_EQ(own.tint(), button.colors().disabled);
    // The old graphic goes back to white and the new one takes the tint of the current state at
    // once, without waiting for the state to change.
    button.setTargetGraphic(&icon);
    EXPECT_EQ(own.tint(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(icon.tint(), button.colors().disabled);
}

TEST(UiSystemAttach, TakesInCanvasesThatExistedBefore) {
    // Declared before the scene and so destroyed after it, as in the fixture.
    UiSystem ui({540, 960});
    Scene scene;
    Object& root = scene.createObject("Canvas");
    root.addComponent<Canvas>();
    Object& hidden = scene.createObject("Hidden");
    hidden.addComponent<Canvas>();
    // Inactive when the system attaches, so this canvas must not count until it is activated
    // below.
    hidden.setActive(false);
    Object& box = scene.createObject("Box", &root);
    box.addComponent<RectTransform>();
    box.addComponent<Image>();
    EXPECT_TRUE(ui.buildDrawLists({540, 960}).empty()) << "not attached yet";
    ui.attach(scene);
    EXPECT_EQ(ui.buildDrawLists({540, 960}).size(), 1u);
    EXPECT_EQ(ui.raycast({270, 480}), &box);
    hidden.setActive(true);
    EXPECT_EQ(ui.buildDrawLists({540, 960}).size(), 2u) << "enabled later, registered then";
}

// The pointer targets are kept between raycasts: whatever moves, goes or comes must be seen.
TEST_F(UiEvents, KeptTargetsFollowWhatMovesGoesAndComes) {
    Image& back = imageAt("Back", nullptr, {0, 0}, {400, 400});
    Image& box = imageAt("Box", nullptr, {0, 0}, {100, 100});
    // This first raycast collects the targets. Each later step changes one thing and asks again,
    // so an outdated target would show up as a wrong name.
    EXPECT_EQ(hitName(kCentre), "Box");
    float s = canvas->scaleFactor();

    // This goes through the plain transform and not through the RectTransform's own setters, and
    // must be noticed all the same.
    box.transform().setLocalPosition({150, 0, 0}); // a tween of the local position
    EXPECT_EQ(hitName(kCentre), "Back");
    EXPECT_EQ(hitName(kCentre + Vec2(150 * s, 0)), "Box");
    // Back now reaches 100 units from the centre and no longer 200, so 150 above the centre is
    // empty, while Box still covers 150 to the right.
    back.transform().setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(hitName(kCentre + Vec2(150 * s, 0)), "Box");
    EXPECT_EQ(hitName(kCentre + Vec2(0, 150 * s)), "none") << "the back shrank to half";

    box.object().getComponent<RectTransform>()->setSizeDelta({400, 400});
    EXPECT_EQ(hitName(kCentre), "Box") << "grown over the centre";

    // destroy only queues the object, yet it must stop being a target at once, before
    // destroyPending removes it.
    scene.destroy(&box.object());
    EXPECT_EQ(hitName(kCentre), "Back") << "a target being destroyed is none any more";
    scene.destroyPending();
    EXPECT_EQ(hitName(kCentre), "Back");

    Object& overlay = scene.createObject("Overlay");
    overlay.addComponent<Canvas>().setSortingOrder(3);
    Image& cover = imageAt("Cover", &overlay, {0, 0}, {50, 50});
    EXPECT_EQ(hitName(kCentre), "Cover") << "a new canvas over the old one";
    // Nothing about Cover itself changes here or in the next step, only its place in the
    // hierarchy, so the kept order has to follow parents and siblings too.
    cover.object().setParent(canvasObject, false);
    EXPECT_EQ(hitName(kCentre), "Cover") << "moved to the end of the first canvas";
    cover.object().setAsFirstSibling();
    EXPECT_EQ(hitName(kCentre), "Back") << "and then under the back";
}

// The engine's frame: fixed steps, input before updates, late updates after updates, destruction last.

#include "engine/runtime/engine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> steps;

struct Probe : Component {
    void start() override {
        steps.push_back("start");
        scene().service<Tweens>()->after(
            0.0f, [] { steps.push_back("timer"); }, &object());
        scene().service<Tweens>()->fromTo(
            0.0f, 1.0f, 1.0f, [](float) { steps.push_back("tween"); }, &object());
    }
    void update() override {
        const Pointer* p = scene().service<Pointer>();
        steps.push_back(p && p->wentDown() ? "update(down)" : "update");
    }
    void lateUpdate() override { steps.push_back("late"); }
    void onDestroy() override { steps.push_back("destroy"); }
};

struct ClosingDisplay : Display {
    int polls = 0;
    bool pollEvents(Pointer&, double) override { return ++polls < 3; }
    void present() override { steps.push_back("present"); }
    Vec2 size() const override { return {540, 960}; }
    bool headless() const override { return true; }
};

} // namespace

TEST(Engine, FrameRunsItsStepsInOrder) {
    steps.clear();
    Engine engine(std::make_unique<ClosingDisplay>(), {});
    engine.setScriptedInput(ScriptedInput({{0.0, PointerEvent::Type::Down, {10, 10}}}));
    Object& o = engine.scene().createObject("probe");
    o.addComponent<Probe>();
    engine.frame();
    engine.scene().destroy(&o);
    engine.frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "update(down)", "timer", "tween", "late", "present",
                                               "update", "late", "destroy", "present"}));
    // The tween's owner was marked for destruction before the second frame, so it stopped silently.
}

// A display whose keyboard has F2 pressed before the given frames (counted from 1).
struct KeyDisplay : Display {
    std::vector<int> pressAt;
    int polls = 0;
    bool pollEvents(Pointer&, double) override {
        ++polls;
        return true;
    }
    void present() override {}
    Vec2 size() const override { return {540, 960}; }
    bool headless() const override { return true; }
    void takeKeys(Keyboard& keyboard) override {
        if (std::find(pressAt.begin(), pressAt.end(), polls) != pressAt.end()) keyboard.press(Key::F2);
    }
};

struct KeyProbe : Component {
    std::vector<bool> seen;
    void update() override { seen.push_back(scene().service<Keyboard>()->wentDown(Key::F2)); }
};

TEST(Engine, AKeyPressedIsSeenInItsFrameOnly) {
    auto display = std::make_unique<KeyDisplay>();
    display->pressAt = {2, 4};
    Engine engine(std::move(display), {});
    auto& probe = engine.scene().createObject("probe").addComponent<KeyProbe>();
    for (int i = 0; i < 5; ++i)
        engine.frame();
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true, false, true, false}));
}

TEST(Engine, FixedStepAdvancesGameAndRealTimeAlikeAndStopsWhenTheDisplayCloses) {
    EngineOptions options;
    options.fixedDt = 0.25;
    Engine engine(std::make_unique<ClosingDisplay>(), options);
    engine.scene().time().setTimeScale(0.5f);
    int frames = 0;
    while (engine.running() && frames < 10) {
        engine.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_DOUBLE_EQ(engine.scene().time().realtimeSinceStartup(), 0.75);
    EXPECT_DOUBLE_EQ(engine.scene().time().time(), 0.375);
}

namespace {

// Presses in its second frame and releases in its third, whatever time it is handed.
struct PressingSource : PointerSource {
    int frames = 0;
    std::vector<bool> heldBefore;
    void emit(double, const Pointer& pointer, std::vector<PointerEvent>& out) override {
        heldBefore.push_back(pointer.held());
        ++frames;
        if (frames == 2) out.push_back({99.0, PointerEvent::Type::Down, {30, 40}});
        if (frames == 3) out.push_back({0.0, PointerEvent::Type::Up, {30, 40}});
    }
};

} // namespace

TEST(Engine, APointerSourceActsInTheInputStepAndIsRecordedAtTheFramesTime) {
    steps.clear();
    EngineOptions options;
    options.fixedDt = 0.25;
    Engine engine(std::make_unique<HeadlessDisplay>(), options);
    auto owned = std::make_unique<PressingSource>();
    PressingSource* source = owned.get();
    engine.setPointerSource(std::move(owned));
    engine.recordInput();
    engine.scene().createObject("probe").addComponent<Probe>();
    for (int i = 0; i < 3; ++i)
        engine.frame();

    EXPECT_EQ(source->heldBefore, (std::vector<bool>{false, false, true}));
    std::vector<std::string> updates;
    for (const std::string& s : steps)
        if (s.rfind("update", 0) == 0) updates.push_back(s);
    EXPECT_EQ(updates, (std::vector<std::string>{"update", "update(down)", "update"}));
    const std::vector<PointerEvent>& recorded = engine.pointer().recorded();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_DOUBLE_EQ(recorded[0].time, 0.5); // the frame's real time, not the source's own stamp
    EXPECT_DOUBLE_EQ(recorded[1].time, 0.75);
    EXPECT_EQ(recorded[1].type, PointerEvent::Type::Up);
    EXPECT_EQ(recorded[1].position, Vec2(30, 40));
}

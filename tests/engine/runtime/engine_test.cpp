// The engine's frame: fixed steps, input before updates, late updates after updates, destruction last.

#include "engine/runtime/engine.h"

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

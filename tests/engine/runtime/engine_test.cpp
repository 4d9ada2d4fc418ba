// The engine's frame: fixed steps whatever the frame time, input before updates, late updates after
// updates, destruction last.

#include "engine/runtime/engine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs small engines on displays that draw nothing and checks what a frame did by the traces it
// leaves: some probes and the closing display append words to the shared log below, while others
// keep their own lists. A test builds an engine, hangs a probe on a scene object, calls frame() a
// number of times and compares the whole trace, so a step that moves, repeats or goes missing
// shows up. The log outlives a single test, so a test that reads it has to clear it before its
// engine runs.
std::vector<std::string> steps;

struct Probe : Component {
    void start() override {
        steps.push_back("start");
        // A zero delay still goes through the tween service: the timer fires in the same frame,
        // after update and before lateUpdate, not inside this call.
        scene().service<Tweens>()->after(
            0.0f, [] { steps.push_back("timer"); }, &object());
        // The tween lasts a full second, so it would log again in the second frame if its owner
        // were not on its way out by then.
        scene().service<Tweens>()->fromTo(
            0.0f, 1.0f, 1.0f, [](float) { steps.push_back("tween"); }, &object());
    }
    void update() override {
        const Pointer* p = scene().service<Pointer>();
        // The null check lets the probe run in a scene without a Pointer service; it then logs a
        // plain update.
        steps.push_back(p && p->wentDown() ? "update(down)" : "update");
    }
    void lateUpdate() override { steps.push_back("late"); }
    void onDestroy() override { steps.push_back("destroy"); }
};

struct ClosingDisplay : Display {
    int polls = 0;
    // The first two polls keep the display open and the third reports it closed, so an engine on
    // this display stops after three frames.
    bool pollEvents(Pointer&, double) override { return ++polls < 3; }
    void present() override { steps.push_back("present"); }
    Vec2 size() const override { return {540, 960}; }
    bool headless() const override { return true; }
};

} // namespace

TEST(Engine, FrameRunsItsStepsInOrder) {
    steps.clear();
    Engine engine(std::make_unique<ClosingDisplay>(), {});
    // Stamped 0.0, the press is already due in the first step, so the first update must see it.
    engine.setScriptedInput(ScriptedInput({{0.0, PointerEvent::Type::Down, {10, 10}}}));
    Object& o = engine.scene().createObject("probe");
    o.addComponent<Probe>();
    engine.frame();
    // destroy() just marks the object: in the next frame it still gets update and lateUpdate, and
    // onDestroy runs after those and before present.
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
        // pollEvents raises the count that is read here, so keys have to be taken after the poll
        // of the same frame; taken before it, a press meant for frame 2 would arrive in frame 3.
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
    // The frames after a press must read false again, although nothing here releases the key.
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true, false, true, false}));
}

TEST(Engine, StepsAdvanceGameAndRealTimeAlikeAndStopWhenTheDisplayCloses) {
    Engine engine(std::make_unique<ClosingDisplay>(), {});
    // Half speed tells the two clocks apart: three frames make 3 steps of real time but 1.5 steps
    // of game time.
    engine.scene().time().setTimeScale(0.5f);
    int frames = 0;
    // The limit of 10 ends the loop if running() stays true, so a failure shows as a wrong count
    // and not as a hang.
    while (engine.running() && frames < 10) {
        engine.frame();
        ++frames;
    }
    // The third frame, whose poll closes the display, still runs its step to the end, which is why
    // real time reaches three steps.
    EXPECT_EQ(frames, 3);
    EXPECT_DOUBLE_EQ(engine.scene().time().realtimeSinceStartup(), 3 * kSimulationStep);
    EXPECT_NEAR(engine.scene().time().time(), 1.5 * kSimulationStep, 1e-6);
}

// How many steps frames of a given time run: whole steps, the rest carried to the next frame.
TEST(Engine, AFrameRunsTheWholeStepsItsTimeHolds) {
    struct Case {
        double frameTime;
        std::vector<int> steps;
    };
    // With steps of 1/60 s, a frame of 1/50 s holds 1.2 steps: the rest grows by 0.2 a frame until
    // the fifth frame holds 2.0 and runs two. A frame of 1/144 s holds about 0.42, so the sums
    // 0.42, 0.83 and 1.25 give 0, 0 and 1. Several rows land exactly on a whole step, so rounding
    // in the carried time must not lose one.
    const Case cases[] = {
        {1.0 / 60, {1, 1, 1, 1, 1, 1}},
        {1.0 / 30, {2, 2, 2}},
        {1.0 / 120, {0, 1, 0, 1, 0, 1}},
        {1.0 / 50, {1, 1, 1, 1, 2, 1}},
        {1.0 / 144, {0, 0, 1, 0, 1, 0}},
        {0.25, {15, 15}},
        {0.0, {0, 0}},
    };
    for (const Case& c : cases) {
        EngineOptions options;
        options.frameTime = c.frameTime;
        Engine engine(std::make_unique<HeadlessDisplay>(), options);
        // This local list of counts hides the shared log of the same name.
        std::vector<int> steps;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            engine.frame();
            steps.push_back(engine.stepsOfLastFrame());
        }
        EXPECT_EQ(steps, c.steps) << "frame time " << c.frameTime;
        int total = 0;
        for (int n : c.steps)
            total += n;
        // frameCount() counts simulation steps, not calls of frame(), so it equals the sum even
        // where a frame ran none or several.
        EXPECT_EQ(engine.scene().time().frameCount(), total) << "frame time " << c.frameTime;
    }
}

namespace {

// Writes down, each step, what a game component can see of time, input and its motions.
struct StepLog : Component {
    // Not owned. It is null until the test sets it, which has to happen before the first step, as
    // update writes through it unchecked.
    std::vector<std::string>* lines = nullptr;
    float tweened = 0;
    void start() override {
        Tweens& tweens = *scene().service<Tweens>();
        tweens.after(
            0.3f, [this] { lines->push_back("timer"); }, &object());
        tweens.fromTo(
            0.0f, 1.0f, 0.45f, [this](float v) { tweened = v; }, &object());
    }
    void update() override {
        const GameTime& t = scene().time();
        const Pointer& p = *scene().service<Pointer>();
        // to_string writes six decimals, so two sessions match when their values agree to that
        // precision, and the first line that differs names the step where they part.
        lines->push_back(std::to_string(t.frameCount()) + " " + std::to_string(t.time()) + " " +
                         std::to_string(t.deltaTime()) + " " + (p.wentDown() ? "down " : "") +
                         (p.wentUp() ? "up " : "") + std::to_string(p.position().x) + " " +
                         std::to_string(tweened));
    }
};

} // namespace

TEST(Engine, TheSameInputGivesTheSameStepsAtAnyFrameRate) {
    auto session = [](double frameTime) {
        // Declared before the engine, so the list outlives the component that points to it.
        std::vector<std::string> lines;
        EngineOptions options;
        options.frameTime = frameTime;
        Engine engine(std::make_unique<HeadlessDisplay>(), options);
        engine.scene().time().setTimeScale(0.7f);
        engine.setScriptedInput(ScriptedInput({{0.1, PointerEvent::Type::Down, {10, 10}},
                                               {0.2, PointerEvent::Type::Move, {50, 10}},
                                               {0.21, PointerEvent::Type::Move, {60, 10}},
                                               {0.5, PointerEvent::Type::Up, {60, 10}}}));
        engine.scene().createObject("log").addComponent<StepLog>().lines = &lines;
        // The frame times used here reach step 60 exactly at the end of a frame: 0.1 s, for
        // example, runs 6 steps ten times. One that ran 7 steps a frame would stop at 63 and leave
        // extra lines.
        while (engine.scene().time().frameCount() < 60)
            engine.frame();
        return lines;
    };
    const std::vector<std::string> at60 = session(1.0 / 60);
    ASSERT_EQ(at60.size(), 60u + 1); // 60 steps and the timer
    for (double frameTime : {1.0 / 30, 1.0 / 120, 1.0 / 50, 1.0 / 144, 0.1})
        EXPECT_EQ(session(frameTime), at60) << "frame time " << frameTime;
}

namespace {

// Presses in its second frame and releases in its third, whatever time it is handed.
struct PressingSource : PointerSource {
    int frames = 0;
    std::vector<bool> heldBefore;
    void emit(double, const Pointer& pointer, std::vector<PointerEvent>& out) override {
        // Taken before this step's events are applied, so the press emitted in the second call
        // shows as held in the third.
        heldBefore.push_back(pointer.held());
        ++frames;
        // The stamps 99.0 and 0.0 differ from the time of their steps, so the recording shows
        // whose time is kept.
        if (frames == 2) out.push_back({99.0, PointerEvent::Type::Down, {30, 40}});
        if (frames == 3) out.push_back({0.0, PointerEvent::Type::Up, {30, 40}});
    }
};

} // namespace

TEST(Engine, APointerSourceActsInTheInputStepAndIsRecordedAtTheStepsTime) {
    steps.clear();
    Engine engine(std::make_unique<HeadlessDisplay>(), {});
    auto owned = std::make_unique<PressingSource>();
    // Ownership moves to the engine below; this pointer is kept to read the source's notes while
    // the engine still lives.
    PressingSource* source = owned.get();
    engine.setPointerSource(std::move(owned));
    engine.recordInput();
    engine.scene().createObject("probe").addComponent<Probe>();
    for (int i = 0; i < 3; ++i)
        engine.frame();

    EXPECT_EQ(source->heldBefore, (std::vector<bool>{false, false, true}));
    std::vector<std::string> updates;
    // rfind from position 0 is a prefix test: it keeps both forms of update and drops the start,
    // timer, tween and late entries.
    for (const std::string& s : steps)
        if (s.rfind("update", 0) == 0) updates.push_back(s);
    EXPECT_EQ(updates, (std::vector<std::string>{"update", "update(down)", "update"}));
    const std::vector<PointerEvent>& recorded = engine.pointer().recorded();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_DOUBLE_EQ(recorded[0].time, 2 * kSimulationStep); // the step's real time, not the source's stamp
    EXPECT_DOUBLE_EQ(recorded[1].time, 3 * kSimulationStep);
    EXPECT_EQ(recorded[1].type, PointerEvent::Type::Up);
    EXPECT_EQ(recorded[1].position, Vec2(30, 40));
}

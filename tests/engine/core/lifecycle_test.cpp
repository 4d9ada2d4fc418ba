// Component lifecycle order and the frame steps of the scene.

#include "engine/core/scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Drives a scene by hand and compares the exact order of the callbacks its components receive.
// Recorder appends its id and the callback's name to this shared list, and frame() runs the
// scene's steps in order. The list outlives each test, so the fixture empties it first, and tests
// clear it again before the step they look at. The last test leaves the list alone and compares
// the isActiveAndEnabled flag with the same answer worked out afresh.
std::vector<std::string> calls;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string name) : id(std::move(name)) {}
    void awake() override { calls.push_back(id + ".awake"); }
    void onEnable() override { calls.push_back(id + ".enable"); }
    void start() override { calls.push_back(id + ".start"); }
    void update() override { calls.push_back(id + ".update"); }
    void lateUpdate() override { calls.push_back(id + ".late"); }
    void onDisable() override { calls.push_back(id + ".disable"); }
    void onDestroy() override { calls.push_back(id + ".destroy"); }
};

// Overrides no callback, so overridesUpdate is false for it and adding it to an object leaves the
// calls list untouched.
struct Quiet : Component {};

// The order matters to the expectations below: pending starts run first so that a component starts
// before its first update, and destruction runs last so that an object marked during the frame
// still finishes it.
void frame(Scene& scene) {
    scene.runPendingStarts();
    scene.runUpdates();
    scene.runLateUpdates();
    scene.destroyPending();
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Scene scene;
};

} // namespace

TEST_F(Lifecycle, AwakeAndEnableAtAddStartBeforeFirstUpdateLateAfterAllUpdates) {
    Object& a = scene.createObject("a");
    Object& b = scene.createObject("b");
    a.addComponent<Recorder>("a");
    b.addComponent<Recorder>("b");
    // Both callbacks run inside addComponent, so a's pair is complete before b is added, with no
    // frame run yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
    calls.clear();
    frame(scene);
    // Each step goes through all the objects before the next one begins, so b.update comes before
    // a.late. Start does not come again in the second frame.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
    calls.clear();
    frame(scene);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(Lifecycle, InactiveObjectGetsNothingUntilActivated) {
    Object& parent = scene.createObject("parent");
    // The parent is switched off before the child exists, so the component is added under an
    // inactive hierarchy and even its awake is held back.
    parent.setActive(false);
    Object& child = scene.createObject("child", &parent);
    child.addComponent<Recorder>("c");
    frame(scene);
    EXPECT_TRUE(calls.empty());
    // The child's own switch stays on. Only the answer that takes the parent into account is
    // false, which is why activating the parent alone is enough below.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.awake", "c.enable"}));
    calls.clear();
    frame(scene);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.start", "c.update", "c.late"}));
    calls.clear();
    parent.setActive(false);
    frame(scene);
    // The single call comes from setActive itself; the frame after it adds no update.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.disable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void update() override {
            // Without this guard the second frame would add another Recorder, and its awake and
            // enable would appear in the list compared below.
            if (done) return;
            done = true;
            // This frame's pending starts have already run, so the new component awakes and is
            // enabled within this call but waits for the next frame to start and update.
            object().addComponent<Recorder>("late");
        }
    };
    scene.createObject("s").addComponent<Spawner>();
    frame(scene);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.awake", "late.enable"}));
    calls.clear();
    frame(scene);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.start", "late.update", "late.late"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsStartUntilEnabled) {
    Object& o = scene.createObject("o");
    auto& r = o.addComponent<Recorder>("r");
    r.setEnabled(false);
    calls.clear();
    frame(scene);
    EXPECT_TRUE(calls.empty());
    r.setEnabled(true);
    frame(scene);
    // The first enable was cleared from the list above, so this one comes from setEnabled(true).
    // Start had not run yet and was only postponed, so it follows in the next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(Lifecycle, DestroyWaitsForEndOfFrameThenHandlesReadEmpty) {
    Object& o = scene.createObject("o");
    Object& child = scene.createObject("child", &o);
    auto& r = o.addComponent<Recorder>("r");
    child.addComponent<Recorder>("k");
    Handle<Object> ho(&o), hc(&child);
    Handle<Recorder> hr(&r);
    frame(scene);
    calls.clear();

    scene.destroy(&o);
    // destroy only marks the object and its children. The handle reads true and the reference o
    // stays usable until destroyPending runs.
    EXPECT_TRUE(ho);
    EXPECT_TRUE(o.isDestroying());
    EXPECT_TRUE(child.isDestroying());
    scene.runUpdates();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.update", "k.update"}));
    calls.clear();
    scene.destroyPending();
    // The child is taken down before its parent, and each component gets its disable directly
    // before its destroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"k.disable", "k.destroy", "r.disable", "r.destroy"}));
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(Lifecycle, DestroyImmediateRunsAtOnce) {
    Object& o = scene.createObject("dup");
    o.addComponent<Recorder>("d");
    calls.clear();
    Handle<Object> h(&o);
    // The handle is empty and both callbacks have run when this call returns, with no
    // destroyPending. The reference o must not be used after it.
    scene.destroyImmediate(&o);
    EXPECT_FALSE(h);
    EXPECT_EQ(calls, (std::vector<std::string>{"d.disable", "d.destroy"}));
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
    Object& o = scene.createObject("o");
    auto& r = o.addComponent<Recorder>("r");
    o.addComponent<Quiet>();
    Handle<Recorder> h(&r);
    scene.destroy(&r);
    // A marked component is already skipped by the lookup, before destroyPending removes it. The
    // one component left at the end is Quiet.
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    scene.destroyPending();
    EXPECT_FALSE(h);
    EXPECT_EQ(o.components().size(), 1u);
}

TEST_F(Lifecycle, OnlyOverridingComponentsAreVisited) {
    // These are settled at compile time, so a wrong answer stops the build and the running test
    // has nothing left to check.
    static_assert(!overridesUpdate<Quiet>());
    static_assert(overridesUpdate<Recorder>());
    static_assert(overridesLateUpdate<Recorder>());
    SUCCEED();
}

// isActiveAndEnabled is kept as a flag: it must follow every way the enabling, the destruction and the
// activity of the object or one above it can change, and be right inside the callbacks those changes run.
TEST_F(Lifecycle, ActiveAndEnabledFollowsEveryChange) {
    Object& top = scene.createObject("top");
    Object& mid = scene.createObject("mid", &top);
    Object& other = scene.createObject("other");
    Object& leaf = scene.createObject("leaf", &mid);
    struct Watcher : Component {
        Component* sibling = nullptr;
        bool siblingActiveAtEnable = false;
        // The sibling is still null when the watcher is added, so that first call records false.
        // Each later onEnable overwrites the value.
        void onEnable() override { siblingActiveAtEnable = sibling && sibling->isActiveAndEnabled(); }
    };
    auto& watcher = leaf.addComponent<Watcher>();
    auto& quiet = leaf.addComponent<Quiet>();
    watcher.sibling = &quiet;
    // Works the answer out from the three conditions on every call, as the reference that the kept
    // flag must match.
    auto expected = [&](const Component& c) {
        return c.enabled() && !c.isDestroying() && c.object().activeInHierarchy();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool active;
    };
    // The cases build on each other: each change starts from the state the one before it left, so
    // their order cannot be altered freely.
    const Case cases[] = {
        {"added to an active object", [] {}, true},
        {"a grandparent deactivated", [&] { top.setActive(false); }, false},
        {"disabled while inactive", [&] { quiet.setEnabled(false); }, false},
        {"the grandparent activated, still disabled", [&] { top.setActive(true); }, false},
        {"enabled", [&] { quiet.setEnabled(true); }, true},
        {"moved under an inactive parent",
         [&] {
             // The new parent is switched off first, while it has no children, so it is the move
             // alone that makes the leaf inactive.
             other.setActive(false);
             mid.setParent(&other);
         },
         false},
        {"that parent activated", [&] { other.setActive(true); }, true},
        {"asked to be destroyed", [&] { scene.destroy(&quiet); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(quiet.isActiveAndEnabled(), c.active);
        EXPECT_EQ(quiet.isActiveAndEnabled(), expected(quiet));
        EXPECT_EQ(watcher.isActiveAndEnabled(), expected(watcher));
    }
    // The value comes from the case that activated the other parent. When the grandparent was
    // activated, quiet was still disabled and the watcher recorded false. The watcher was added
    // before quiet, so the flags of both must be right before the first onEnable runs.
    EXPECT_TRUE(watcher.siblingActiveAtEnable) << "a sibling is active when onEnable runs on reactivation";
    Object& late = scene.createObject("late");
    late.setActive(false);
    auto& added = late.addComponent<Quiet>();
    EXPECT_FALSE(added.isActiveAndEnabled()) << "added to an inactive object";
    late.setActive(true);
    EXPECT_TRUE(added.isActiveAndEnabled());
}

// The Animator: cross-fades, trigger and exit-time transitions, not restarting what already plays,
// speed, the clip information of layer 0, and the AnimationSystem's step.

#include "engine/core/scene.h"
#include "engine/core/view_frustum.h"
#include "engine/io/component_registry.h"
#include "engine/io/file_system.h"
#include "engine/io/resources.h"
#include "engine/motion/animation_components.h"
#include "engine/motion/animation_system.h"
#include "engine/motion/animator.h"
#include "tests/support/log_capture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;

namespace {

// Body moves up a unit a second in Run_1 and stands at x 10 in Walk_1, whose head turns 90 degrees.
const char* kController = R"({
  "name": "player",
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"name": "Idle", "loop": true, "length": 1,
      "curves": [{"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}]}]}},
    {"name": "Run_1", "clip": {"name": "Run_1", "loop": true,
      "curves": [{"path": "Body", "property": "localPosition",
                  "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 1, 0]}]}]}},
    {"name": "Walk_1", "speed": 1, "clip": {"name": "Walk_1", "loop": true,
      "curves": [{"path": "Body", "property": "localPosition",
                  "keys": [{"t": 0, "v": [10, 0, 0]}, {"t": 2, "v": [10, 2, 0]}]},
                 {"path": "Body/Head", "property": "localRotation", "keys": [{"t": 0, "v": [0, 90, 0]}]}]}},
    {"name": "Attack", "clip": {"name": "Attack", "length": 0.5,
      "curves": [{"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [5, 5, 5]}]},
                 {"path": "Body/Hat", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.25, "v": false}]}]}},
    {"name": "Empty"}
  ],
  "transitions": [
    {"from": "*", "to": "Attack", "trigger": "Attack"},
    {"from": "Attack", "to": "Idle", "exitTime": 1}
  ]
})";

// The tree matches the paths in the controller, which start below the animator's object: "Body",
// "Body/Head" and "Body/Hat" under model. Each test gets a fresh scene with the animator already
// in its default state.
class AnimatorTest : public ::testing::Test {
protected:
    // The order of the members matters: they are built from the top and destroyed from the bottom,
    // so the scene is there before the system and the objects that use it, and outlives them.
    Scene scene;
    AnimationSystem system{scene};
    Object& model = scene.createObject("model");
    Object& body = scene.createObject("Body", &model);
    Object& head = scene.createObject("Head", &body);
    Object& hat = scene.createObject("Hat", &body);
    Animator& animator = model.addComponent<Animator>();

    void SetUp() override {
        auto controller = parseAnimatorController(kController, "test/player");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // controller.
        ASSERT_TRUE(controller);
        animator.setController(controller);
    }
    void run(float seconds, float dt = 0.01f) {
        // t is a sum of rounded floats and may end just short of seconds. The margin of 1e-4 stops
        // that from adding a step: 0.5 s at 0.01 is 50 steps, not 51.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            // Time moves first, because the step animates by the time that has just passed.
            scene.time().advance(dt);
            system.step();
        }
    }
    Vec3 bodyAt() const { return body.transform().localPosition(); }
    std::string currentClip() const {
        auto info = animator.currentClipInfo();
        return info ? info->clip->name() : "none";
    }
};

// The distance between the points must be under a thousandth of a unit, which leaves room for the
// rounding that builds up over many small steps.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-3f;
}

// No step has run yet: setting the controller is enough to enter the default state.
TEST_F(AnimatorTest, StartsInTheDefaultState) {
    EXPECT_TRUE(animator.isName("Idle"));
    EXPECT_EQ(currentClip(), "Idle");
}

TEST_F(AnimatorTest, CrossFadeFromRunToWalkReachesTheNewPose) {
    animator.play("Run_1");
    run(0.5f);
    EXPECT_THAT(bodyAt(), Near(Vec3(0, 0.5f, 0)));
    ASSERT_TRUE(animator.crossFade("Walk_1", 0.1f)); // a tenth of Walk_1's 2 s: 0.2 s
    run(0.1f);
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_EQ(currentClip(), "Run_1"); // the source stays current until the fade completes
    ASSERT_TRUE(animator.nextClipInfo());
    EXPECT_EQ(animator.nextClipInfo()->clip->name(), "Walk_1");
    // Half way: Run_1 at 0.6 s (y 0.6) and Walk_1 at 0.1 s (10, 0.1) blend evenly.
    EXPECT_THAT(bodyAt(), Near(Vec3(5, 0.35f, 0)));
    run(0.1f);
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_EQ(currentClip(), "Walk_1");
    // The fade is over and Walk_1 has played for 0.2 s. It climbs 2 units in 2 s, so y is 0.2; the
    // next 0.3 s bring it to 0.5.
    EXPECT_THAT(bodyAt(), Near(Vec3(10, 0.2f, 0)));
    // The head, animated only by Walk_1, has turned all the way from where it stood.
    EXPECT_NEAR(head.transform().localEulerAngles().y, 90, 0.01f);
    run(0.3f);
    EXPECT_THAT(bodyAt(), Near(Vec3(10, 0.5f, 0)));
}

TEST_F(AnimatorTest, InterruptedCrossFadeBlendsOnFromThePoseReached) {
    animator.play("Run_1");
    run(0.5f);
    animator.crossFade("Walk_1", 0.1f);
    run(0.1f);                         // half way, at (5, 0.35, 0)
    // The duration is again a fraction of the target's clip: 0.5 of Run_1's 1 s is 0.5 s, where
    // 0.1 of Walk_1's 2 s was 0.2 s. The pose reached so far stands still as the source, so the
    // expected mean below is (2.5, 0.3, 0).
    animator.crossFade("Run_1", 0.5f); // back, from its start, over 0.5 s
    run(0.25f);
    // Half way from the pose reached to Run_1 at 0.25 s.
    EXPECT_THAT(bodyAt(), Near(0.5f * (Vec3(5, 0.35f, 0) + Vec3(0, 0.25f, 0))));
    run(0.25f);
    EXPECT_TRUE(animator.isName("Run_1"));
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_THAT(bodyAt(), Near(Vec3(0, 0.5f, 0)));
}

TEST_F(AnimatorTest, AskingForTheStateAlreadyPlayingDoesNotRestartIt) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> ask;
        float normalizedAfter;
    };
    // Without a time, a request for the playing state changes nothing and it stays at 0.5. With
    // one, even 0, it jumps there, so a time left out must not be treated as 0.
    const Case cases[] = {
        {"crossFade", [](Animator& a) { a.crossFade("Run_1", 0.1f); }, 0.5f},
        {"play", [](Animator& a) { a.play("Run_1"); }, 0.5f},
        {"play at 0", [](Animator& a) { a.play("Run_1", 0.0f); }, 0.0f},
        {"crossFade with an offset", [](Animator& a) { a.crossFade("Run_1", 0.0f, 0.25f); }, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The explicit 0 matters: from the second row on Run_1 is already playing, and a plain
        // play would not take it back to the start.
        animator.play("Run_1", 0.0f);
        run(0.5f);
        c.ask(animator);
        EXPECT_FALSE(animator.isInTransition());
        EXPECT_NEAR(animator.normalizedTime(), c.normalizedAfter, 1e-3f);
    }
}

TEST_F(AnimatorTest, CrossFadeToTheStateAlreadyBeingFadedToKeepsTheFade) {
    animator.play("Run_1");
    animator.crossFade("Walk_1", 0.1f);
    run(0.1f);
    // Asked half way through a fade of 0.2 s. Had the fade begun again here, it would still be
    // running after the next 0.1 s.
    animator.crossFade("Walk_1", 0.1f);
    run(0.1f);
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_TRUE(animator.isName("Walk_1"));
}

TEST_F(AnimatorTest, TriggerTransitionPlaysItsStateAndExitTimeReturns) {
    animator.play("Run_1");
    animator.setTrigger("Attack");
    EXPECT_TRUE(animator.isTriggerSet("Attack"));
    // One step is enough: it uses up the trigger, and the transition gives no duration, so Attack
    // is the current state at once.
    run(0.01f);
    EXPECT_TRUE(animator.isName("Attack"));
    EXPECT_FALSE(animator.isTriggerSet("Attack")); // used up
    run(0.1f);
    EXPECT_THAT(bodyAt(), Near(Vec3(5, 5, 5)));
    EXPECT_TRUE(hat.activeSelf());
    // Attack has now played for about 0.31 s, past the hat's key at 0.25. The last run brings it
    // to about 0.51 s, past its length of 0.5, and exit time 1 means one whole pass.
    run(0.2f);
    EXPECT_FALSE(hat.activeSelf()); // the active flag is keyed off at 0.25 s
    run(0.2f);
    EXPECT_TRUE(animator.isName("Idle")); // the 0.5 s clip ran out
    EXPECT_THAT(bodyAt(), Near(Vec3(0, 0, 0)));
}

TEST_F(AnimatorTest, TriggerWaitsForAStateWithATransitionAndCanBeReset) {
    animator.play("Attack");
    animator.setTrigger("Attack"); // from any state, but not to itself
    run(0.1f);
    EXPECT_TRUE(animator.isName("Attack"));
    EXPECT_TRUE(animator.isTriggerSet("Attack"));
    // A trigger that finds no transition stays set. Without the reset it would fire as soon as
    // Attack gave way to Idle and send the animator straight back.
    animator.resetTrigger("Attack");
    run(0.5f);
    EXPECT_TRUE(animator.isName("Idle"));
}

TEST_F(AnimatorTest, SpeedScalesPlayback) {
    struct Case {
        float speed;
        float normalized;
    };
    // Run_1 lasts 1 s, so 0.3 s of steps make 0.3 of a pass at speed 1 and 0.6 at speed 2. Speed 0
    // holds it at the start.
    for (Case c : {Case{1, 0.3f}, Case{2, 0.6f}, Case{0, 0}}) {
        SCOPED_TRACE(c.speed);
        animator.play("Run_1", 0.0f);
        animator.setSpeed(c.speed);
        run(0.3f);
        EXPECT_NEAR(animator.normalizedTime(), c.normalized, 1e-3f);
    }
}

TEST_F(AnimatorTest, UnknownStatesAndTriggersAreErrorLines) {
    test::LogCapture log;
    EXPECT_FALSE(animator.play("Fly"));
    EXPECT_FALSE(animator.crossFade("Fly", 0.1f));
    animator.setTrigger("Jump");
    EXPECT_TRUE(log.hasError("no state \"Fly\""));
    EXPECT_TRUE(log.hasError("no trigger \"Jump\""));
    // A refused play or cross-fade leaves the current state as it was.
    EXPECT_TRUE(animator.isName("Idle"));
}

// Three ways to have no clip: a state without one, a controller without states and an animator
// without a controller. In the first the state is still current and answers to its name; in the
// second there is no state at all.
TEST_F(AnimatorTest, ClipInfoIsNoneWithoutAStateOrClip) {
    animator.play("Empty");
    EXPECT_FALSE(animator.currentClipInfo());
    EXPECT_TRUE(animator.isName("Empty"));
    animator.setController(parseAnimatorController(R"({"states": []})", "test/empty"));
    EXPECT_FALSE(animator.currentClipInfo());
    EXPECT_EQ(animator.currentState(), nullptr);
    Object& bare = scene.createObject("bare");
    EXPECT_FALSE(bare.addComponent<Animator>().currentClipInfo());
}

TEST_F(AnimatorTest, InactiveAnimatorDoesNotAdvance) {
    animator.play("Run_1");
    model.setActive(false);
    // An inactive animator leaves the system's list, so the steps below do not reach it. The time
    // missed is not made up: it goes on from 0 once shown again.
    EXPECT_EQ(system.animatorCount(), 0u);
    run(0.5f);
    model.setActive(true);
    EXPECT_NEAR(animator.normalizedTime(), 0, 1e-6f);
    run(0.5f);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-3f);
}

// An animator that hides the object of another animator while the step runs.
TEST_F(AnimatorTest, AnimatorsHiddenDuringTheStepAreSkippedSafely) {
    Object& other = scene.createObject("Hat2", &body);
    auto& second = other.addComponent<Animator>();
    second.setController(parseAnimatorController(kController, "test/player"));
    animator.play("Attack");
    run(0.3f);
    // Two count here: model's and Hat2's. Attack has hidden Hat at 0.25 s, so the third animator,
    // added to it next, does not count until Hat is shown.
    EXPECT_EQ(system.animatorCount(), 2u);
    Object& hatHolder = hat;
    auto& third = hatHolder.addComponent<Animator>();
    third.setController(parseAnimatorController(kController, "test/player"));
    // Attack is already playing, so the explicit 0 is needed to start it over. Its first key shows
    // Hat and brings the third animator in; the key at 0.25 s then hides Hat while the system is
    // going through its animators.
    animator.play("Attack", 0.0f);
    run(0.3f); // hides Hat, whose animator leaves during the step
    EXPECT_FALSE(hat.activeSelf());
    EXPECT_EQ(system.animatorCount(), 2u);
}

// Animators playing the same clip share its last samples: each still shows its own time, started
// together or apart, and one whose samples were shared poses the same after the system is gone.
TEST_F(AnimatorTest, AnimatorsOnOneClipEachShowTheirOwnTime) {
    std::vector<Object*> bodies;
    std::vector<Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        Object& root = scene.createObject("copy");
        bodies.push_back(&scene.createObject("Body", &root));
        animators.push_back(&root.addComponent<Animator>());
        // All four use the same controller object and so the same clips. Parsing the text again
        // would give each its own clips and nothing to share.
        animators.back()->setController(animator.controller());
    }
    animator.play("Run_1");
    animators[0]->play("Run_1");
    run(0.25f);
    animators[1]->play("Run_1"); // a quarter of a pass behind
    // The copies have a Body but no Head, so Walk_1's head curve has no object to turn here.
    animators[2]->play("Walk_1");
    run(0.5f);
    // The first two have run for 0.75 s and the third for 0.5 s. Walk_1 also climbs one unit a
    // second, so the last copy is at y 0.5 too, but at x 10.
    EXPECT_THAT(bodyAt(), Near(Vec3(0, 0.75f, 0)));
    EXPECT_THAT(bodies[0]->transform().localPosition(), Near(Vec3(0, 0.75f, 0)));
    EXPECT_THAT(bodies[1]->transform().localPosition(), Near(Vec3(0, 0.5f, 0)));
    EXPECT_THAT(bodies[2]->transform().localPosition(), Near(Vec3(10, 0.5f, 0)));
    // Exact equality, stricter than Near: two animators at the same time in the same clip must
    // show the same value.
    EXPECT_EQ(bodyAt(), bodies[0]->transform().localPosition()); // the same time, the same value

    Scene other;
    Object& alone = other.createObject("alone");
    Object& aloneBody = other.createObject("Body", &alone);
    auto& lone = alone.addComponent<Animator>();
    {
        // Lives only in this block. The animator outlasts it, and may then keep nothing that
        // belonged to the system.
        AnimationSystem passing(other);
        lone.setController(animator.controller());
        lone.play("Run_1");
        other.time().advance(0.25);
        passing.step();
    }
    // Driven directly, 0.25 s more on top of the step above: 0.5 s in all, so y is 0.5.
    lone.advance(0.25f); // no system now: sampled alone
    EXPECT_THAT(aloneBody.transform().localPosition(), Near(Vec3(0, 0.5f, 0)));
}

// A culling animator seen from a camera at the origin looking along +z (60 degrees, square view, 0.3 to
// 100): how many of 60 steps at 60 Hz write the pose, wherever the model stands.
TEST_F(AnimatorTest, CullingWritesThePoseByHowLargeItLooksAndNeverOutOfView) {
    const ViewFrustum view(Mat4(1.0f), 60, 1, 0.3f, 100);
    // The function refers to view, so view has to live for as long as the system is stepped.
    system.setViewSource([&] { return std::optional<ViewFrustum>(view); });
    struct Case {
        const char* where;
        Vec3 at;
        AnimatorCullingMode mode;
        int posed;
    };
    // In view the pose is written on each step, every second or every fourth as the model looks
    // smaller: 60, 30 or 15 of 60. Out of view only the first is written. At 5 m the view reaches
    // about 2.9 m to each side (5 times the tangent of 30 degrees), so a 1 m sphere at x 50 is
    // well outside.
    const Case cases[] = {
        {"near, in view", {0, 0, 5}, AnimatorCullingMode::CullUpdateTransforms, 60},
        {"small (a 1 m sphere at 40 m)", {0, 0, 40}, AnimatorCullingMode::CullUpdateTransforms, 30},
        {"tiny (at 80 m)", {0, 0, 80}, AnimatorCullingMode::CullUpdateTransforms, 15},
        {"behind the camera: the first pose only", {0, 0, -10}, AnimatorCullingMode::CullUpdateTransforms, 1},
        {"beyond the far plane", {0, 0, 150}, AnimatorCullingMode::CullUpdateTransforms, 1},
        {"off to the side", {50, 0, 5}, AnimatorCullingMode::CullUpdateTransforms, 1},
        {"behind, but always animated", {0, 0, -10}, AnimatorCullingMode::AlwaysAnimate, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Object& o = scene.createObject("npc");
        scene.createObject("Body", &o);
        auto& a = o.addComponent<Animator>();
        a.setController(parseAnimatorController(kController, "test/player"));
        a.setCullingMode(c.mode);
        a.setCullingBounds({0, 0, 0}, 1);
        o.transform().setPosition(c.at);
        int posed = 0;
        for (int i = 0; i < 60; ++i) {
            scene.time().advance(1.0 / 60);
            system.step();
            // A bool adds 0 or 1, so this counts the steps that wrote a pose.
            posed += a.posedLastStep();
        }
        EXPECT_EQ(posed, c.posed);
        // Destroyed at once, so that no earlier model is left in the scene for the next row; o and
        // a must not be used after this.
        scene.destroyImmediate(&o);
    }
}

TEST_F(AnimatorTest, ACulledAnimatorKeepsItsTimeAndShowsTheRightPoseWhenSeenAgain) {
    const ViewFrustum view(Mat4(1.0f), 60, 1, 0.3f, 100);
    system.setViewSource([&] { return std::optional<ViewFrustum>(view); });
    animator.setCullingMode(AnimatorCullingMode::CullUpdateTransforms);
    model.transform().setPosition({0, 0, -10});
    animator.play("Run_1");
    run(0.4f, 1.0f / 60);
    // Whatever height the last pose written left. The next 0.2 s must not change it at all, hence
    // the exact comparison.
    float culledAt = bodyAt().y;
    run(0.2f, 1.0f / 60);
    EXPECT_EQ(bodyAt().y, culledAt) << "nothing written out of view";
    model.transform().setPosition({0, 0, 5});
    run(0.1f, 1.0f / 60); // within a look's interval it is seen
    EXPECT_TRUE(animator.posedLastStep());
    EXPECT_NEAR(bodyAt().y, animator.normalizedTime(), 1e-3f) << "Run_1 rises a unit over its second";
    // 0.4, 0.2 and 0.1 s add up to 0.7: the time ran on while nothing was written, so the model
    // comes back at the right point and not where it was last seen.
    EXPECT_NEAR(animator.normalizedTime(), 0.7f, 1e-3f);
}

// Hidden objects are not posed until shown; an animated active flag is written all the same.
TEST_F(AnimatorTest, HiddenObjectsArePosedWhenShownAndActiveFlagsAlwaysWritten) {
    animator.play("Walk_1");
    head.setActive(false);
    run(0.1f);
    // Walk_1 keys the head at 90 degrees throughout, so an angle of 0 means that nothing was
    // written while it was hidden.
    EXPECT_NEAR(head.transform().localEulerAngles().y, 0, 1e-3f);
    head.setActive(true);
    run(0.01f);
    EXPECT_NEAR(head.transform().localEulerAngles().y, 90, 0.01f);

    hat.setActive(false);
    animator.play("Attack");
    // The flag has to be written to a hidden object too, since it is what shows it: if hidden
    // objects were skipped entirely, a clip could never bring one back.
    run(0.01f);
    EXPECT_TRUE(hat.activeSelf()) << "Attack shows the hat from its start";
}

// Whatever hides or shows an animated object between steps, the next step poses what shows: its own
// flag, a parent's, a move under a hidden parent outside the animated model and back.
TEST_F(AnimatorTest, APoseReachesWhatShowsAfterAnyChangeOfShowing) {
    Object& shelf = scene.createObject("shelf"); // outside the model
    animator.play("Walk_1");
    auto headTurn = [&] { return head.transform().localEulerAngles().y; };
    auto step = [&] {
        // Quat takes w first, so this is no turn at all. Walk_1's one head key gives 90 at any
        // time, so afterwards 90 means posed and 0 means left alone.
        head.transform().setLocalRotation(Quat(1, 0, 0, 0)); // undone by a pose
        run(0.01f);
    };
    step();
    EXPECT_NEAR(headTurn(), 90, 0.01f);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool posed;
    };
    // The rows build on one another, each starting from where the last one left the tree, so their
    // order matters. On the shelf the head is no longer below the model but is still posed: the
    // animator keeps to the object it found, and only whether it shows counts.
    const Case cases[] = {
        {"the head hidden", [&] { head.setActive(false); }, false},
        {"the head shown", [&] { head.setActive(true); }, true},
        {"its parent hidden", [&] { body.setActive(false); }, false},
        {"its parent shown", [&] { body.setActive(true); }, true},
        {"moved onto a shelf outside the model", [&] { head.setParent(&shelf, false); }, true},
        {"the shelf hidden", [&] { shelf.setActive(false); }, false},
        {"the shelf shown", [&] { shelf.setActive(true); }, true},
        {"back under the body", [&] { head.setParent(&body, false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        step();
        EXPECT_NEAR(headTurn(), c.posed ? 90 : 0, 0.01f);
        // A second step catches a change that is noticed once and then forgotten, or noticed only
        // late.
        step(); // and the step after, with nothing changed
        EXPECT_NEAR(headTurn(), c.posed ? 90 : 0, 0.01f);
    }
}

// The culling sphere follows the animator's object when a parent moves it.
TEST_F(AnimatorTest, ACulledAnimatorMovedByItsParentIsSeenWhereItIs) {
    const ViewFrustum view(Mat4(1.0f), 60, 1, 0.3f, 100);
    system.setViewSource([&] { return std::optional<ViewFrustum>(view); });
    Object& carrier = scene.createObject("carrier");
    model.setParent(&carrier, false);
    animator.setCullingMode(AnimatorCullingMode::CullUpdateTransforms);
    animator.setCullingBounds({0, 0, 0}, 1);
    animator.play("Run_1");
    // Only the carrier moves; the model's own local position stays as it is. A sphere worked out
    // from that alone would never leave the view.
    carrier.transform().setPosition({0, 0, 5});
    int posed = 0;
    auto steps = [&](int n) {
        // Reset on each call, so posed counts only the latest run of steps.
        posed = 0;
        for (int i = 0; i < n; ++i) {
            scene.time().advance(1.0 / 60);
            system.step();
            posed += animator.posedLastStep();
        }
    };
    steps(30);
    EXPECT_EQ(posed, 30) << "in view";
    carrier.transform().setPosition({0, 0, -10});
    steps(30);
    // Whether the model is in view is looked at only every few steps, so up to 4 poses may still
    // be written after it leaves. In the same way up to 4 of the 30 may be missing when it
    // returns, which gives the 26 below.
    EXPECT_LE(posed, 4) << "behind the camera: at most until the next look";
    carrier.transform().setPosition({0, 0, 5});
    steps(30);
    EXPECT_GE(posed, 26) << "in view again from the next look";
}

TEST(AnimationSystemAssets, LoadsControllersAndClipsByPathOnce) {
    Scene scene;
    AnimationSystem system(scene);
    int reads = 0;
    system.setTextSource([&](std::string_view path) -> std::optional<std::string> {
        // Counts each request for a text, found or not; the checks below rest on this count.
        ++reads;
        if (path == "Player/Anim/player")
            return R"({"states": [{"name": "Idle", "clip": "Player/Anim/Idle"}]})";
        if (path == "Player/Anim/Idle")
            return R"({"loop": true, "curves": [{"path": "", "property": "localScale",
                       "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [2, 2, 2]}]}]})";
        return std::nullopt;
    });
    Object& model = scene.createObject("model");
    // Inactive while the path is set, so the controller is loaded when the object is switched on,
    // with the path already known.
    model.setActive(false);
    auto& animator = model.addComponent<Animator>();
    animator.setControllerPath("Player/Anim/player");
    model.setActive(true);
    ASSERT_TRUE(animator.controller());
    EXPECT_EQ(animator.currentClipInfo()->clip->name(), "Idle");
    EXPECT_TRUE(animator.currentClipInfo()->clip->loop());
    scene.time().advance(0.5);
    system.step();
    // Half way from scale 1 to 2. The empty path in the curve stands for the animator's own
    // object.
    EXPECT_NEAR(model.transform().localScale().x, 1.5f, 1e-4f);

    Object& second = scene.createObject("second");
    second.setActive(false);
    second.addComponent<Animator>().setControllerPath("Player/Anim/player");
    second.setActive(true);
    EXPECT_EQ(second.getComponent<Animator>()->controller(), animator.controller());
    // One read for the controller and one for its clip. The second animator gets the same
    // controller without reading anything.
    EXPECT_EQ(reads, 2);

    test::LogCapture log;
    EXPECT_FALSE(system.controller("Player/Anim/missing"));
    EXPECT_FALSE(system.controller("Player/Anim/missing"));
    // Two requests for the missing controller add only one read: a failure is remembered as well,
    // so a bad path is not read again each time.
    EXPECT_EQ(reads, 3);
}

} // namespace

namespace {

TEST(AnimationComponents, TemplateNamesTheControllerAndSpeed) {
    ComponentRegistry registry;
    registerAnimationComponents(registry);
    const ComponentType* type = registry.find("Animator");
    ASSERT_NE(type, nullptr);
    Scene scene;
    Object& o = scene.createObject("npc");
    o.setActive(false); // as a template copy is made: fields first, then enabled
    Component& c = type->addTo(o);
    Json fields = Json::parse(R"({"controller": "Npc/npc", "speed": 2, "cullingMode": "CullUpdateTransforms",
                                  "cullingCentre": [0, 0.9, 0], "cullingRadius": 1.3})");
    // Each value goes the way a template's does: the field found by name decodes the JSON into a
    // FieldValue, which is then applied to the component.
    for (const auto& [name, value] : fields.items()) {
        FieldValue field;
        std::string error;
        ASSERT_TRUE(type->field(name)->decodeTree(value, field, error)) << error;
        field.apply(c, {});
    }
    auto& animator = static_cast<Animator&>(c);
    EXPECT_EQ(animator.controllerPath(), "Npc/npc");
    EXPECT_FLOAT_EQ(animator.speed(), 2);
    EXPECT_EQ(animator.cullingMode(), AnimatorCullingMode::CullUpdateTransforms);
    EXPECT_EQ(animator.cullingCentre(), Vec3(0, 0.9f, 0));
    EXPECT_FLOAT_EQ(animator.cullingRadius(), 1.3f);
    test::LogCapture log;
    // The refused call must leave the radius of 1.3 set from the fields and say so in an error
    // line.
    animator.setCullingBounds({0, 0, 0}, -1);
    EXPECT_FLOAT_EQ(animator.cullingRadius(), 1.3f) << "a negative radius is refused";
    EXPECT_TRUE(log.hasError("culling bounds"));
}

} // namespace

namespace {

TEST(AnimationSystemAssets, LoadsFromTheResourcesFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("frog_anim_" + std::to_string(::getpid()));
    fs::create_directories(root / "Npc");
    // The stream is a temporary, destroyed at the end of the statement, so the file is written out
    // and closed before anything reads it.
    std::ofstream(root / "Npc" / "npc.json") << R"({"states": [{"name": "Idle_1", "clip": "Npc/Idle_1"}]})";
    std::ofstream(root / "Npc" / "Idle_1.json") << R"({"loop": true, "length": 2})";
    PosixFileSystem files;
    Resources resources(files, root.string());
    Scene scene;
    AnimationSystem system(scene);
    system.useResources(resources);
    // Asset paths are relative to the resources folder and leave off the extension: "Npc/npc" is
    // Npc/npc.json. Loading it also loads the clip its state names.
    auto controller = system.controller("Npc/npc");
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->states()[0].clip);
    EXPECT_FLOAT_EQ(controller->states()[0].clip->length(), 2);
    test::LogCapture log;
    // A path that climbs out of the resources folder gives no clip and an error line.
    EXPECT_FALSE(system.clip("../outside"));
    EXPECT_FALSE(log.errors().empty());
    fs::remove_all(root);
}

} // namespace

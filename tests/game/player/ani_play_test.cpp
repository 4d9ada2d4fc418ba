// The baked-animation player: one child shown at a time, loops wrapping by modulo over long frames,
// one-shots holding their end pose, children it cannot play left out; and the Bezier point.

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/ani_play.h"
#include "game/player/bezier_tool.h"
#include "tests/support/log_capture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace game;

namespace {

// An owner whose children "wave" (2 s) and "flap" (0.5 s) are baked animations.
class AniPlayTest : public ::testing::Test {
protected:
    // With nested set, the renderer sits one level below the named child, so the name belongs to
    // the child while the shown object is the holder.
    engine::MeshRenderer& addAnimation(const char* name, float animLen, bool nested = false) {
        engine::Object& child = scene.createObject(name, &owner);
        engine::Object& holder = nested ? scene.createObject("model", &child) : child;
        // Each animation has a material of its own, because its length is read from there and must
        // not be shared.
        auto material = std::make_shared<engine::Material>(name, engine::ShaderKind::VertexAnimation);
        material->setFloat("_AnimLen", animLen);
        return holder.addComponent<engine::MeshRenderer>(nullptr, material);
    }
    void SetUp() override {
        wave = &addAnimation("wave", 2.0f);
        flap = &addAnimation("flap", 0.5f, true);
    }
    // Frames of `dt` seconds of game time, each followed by the owner's Update.
    void run(AniPlay& play, int frames, double dt) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before Update, and Update itself is given 0, so any progress seen
            // must come from the scene's game time.
            scene.time().advance(dt);
            play.Update(0);
        }
    }
    static float progressOf(const engine::MeshRenderer& r) {
        // The start value lies outside the 0 to 1 range of progress, so it cannot be taken for a
        // real phase.
        float p = -1;
        r.propertyBlock().getFloat("_Progress", p);
        return p;
    }

    // The scene is declared before the owner because the owner is created in it while the members
    // are initialised.
    engine::Scene scene{7};
    engine::Object& owner = scene.createObject("flag");
    engine::MeshRenderer* wave = nullptr;
    engine::MeshRenderer* flap = nullptr;
};

} // namespace

TEST_F(AniPlayTest, ShowsOnlyThePlayingChild) {
    AniPlay play(owner);
    EXPECT_EQ(play.AnimationCount(), 2u);
    // Creating the player already hides every animation it can play; nothing is shown until the
    // first Play.
    EXPECT_FALSE(wave->object().activeSelf());
    EXPECT_FALSE(flap->object().activeSelf()) << "the renderer's own object is hidden";
    play.Play("wave", true);
    EXPECT_TRUE(wave->object().activeSelf());
    play.Play("flap", false);
    EXPECT_TRUE(flap->object().activeSelf());
    // Starting the second animation must hide the first, or both would be drawn together.
    EXPECT_FALSE(wave->object().activeSelf());
    EXPECT_TRUE(play.IsCheckHide());
    play.SetCheckHide(false);
    EXPECT_FALSE(play.IsCheckHide());
}

TEST_F(AniPlayTest, ProgressWrapsLoopsAndHoldsTheEndOfOneShots) {
    struct Case {
        const char* name;
        bool loop;
        int frames;
        double dt;
        float expected; // progress after the frames, from the start phase 0
        bool playedOnce;
    } cases[] = {
        {"2 s loop after 5 s of frames", true, 300, 1.0 / 60, 0.5f, true},
        {"2 s loop, one 5 s frame", true, 1, 5.0, 0.5f, true},
        {"2 s loop, one 9.5 s frame", true, 1, 9.5, 0.75f, true},
        {"2 s loop, before its end", true, 3, 0.5, 0.75f, false},
        {"0.5 s one-shot after 0.25 s", false, 15, 1.0 / 60, 0.5f, false},
        {"0.5 s one-shot, one 3 s frame", false, 1, 3.0, 1.0f, true},
        {"0.5 s one-shot after 2 s of frames", false, 120, 1.0 / 60, 1.0f, true},
    };
    for (const Case& c : cases) {
        AniPlay play(owner);
        const char* animation = c.loop ? "wave" : "flap";
        const engine::MeshRenderer& renderer = c.loop ? *wave : *flap;
        play.Play(animation, c.loop);
        // Read before any frame runs, since the expected end depends on where the loop began.
        float start = play.Progress(); // a loop may begin at a random phase
        if (!c.loop) {
            EXPECT_EQ(start, 0.0f) << c.name << ": a one-shot starts at its start";
        }
        run(play, c.frames, c.dt);
        // The start phase shifts a loop's result and may carry it over the end: an expected 0.75
        // with a start of 0.3 becomes 1.05 and wraps to 0.05.
        float expected = c.loop ? std::fmod(c.expected + start, 1.0f) : c.expected;
        EXPECT_NEAR(progressOf(renderer), expected, 1e-3f) << c.name;
        EXPECT_GE(progressOf(renderer), 0.0f) << c.name;
        EXPECT_LE(progressOf(renderer), 1.0f) << c.name;
        // A loop that began part way reaches its end sooner, so the table's playedOnce holds only
        // for a start of 0.
        if (start == 0) {
            EXPECT_EQ(play.PlayedOnce(), c.playedOnce) << c.name;
        }
    }
}

TEST_F(AniPlayTest, AFinishedOneShotStaysAtItsEndPose) {
    AniPlay play(owner);
    play.Play("flap", false);
    // 40 frames are about 0.67 s, already beyond the 0.5 s length, and the second run goes on well
    // past it.
    run(play, 40, 1.0 / 60);
    ASSERT_FLOAT_EQ(progressOf(*flap), 1.0f);
    run(play, 40, 1.0 / 60);
    EXPECT_FLOAT_EQ(progressOf(*flap), 1.0f) << "no wrap back to the start pose";
}

TEST_F(AniPlayTest, SomeLoopsStartAtARandomPhaseAndOneShotsNever) {
    int randomStarts = 0;
    for (int i = 0; i < 200; ++i) {
        // A new player is needed in each round, because asking one player for the same name again
        // does not restart it and would draw no new phase.
        AniPlay play(owner);
        play.Play("wave", true);
        if (play.Progress() > 0) ++randomStarts;
        AniPlay once(owner);
        once.Play("flap", false);
        EXPECT_EQ(once.Progress(), 0.0f);
    }
    // About 80 random starts are expected, and the limits leave 40 on either side, so the test
    // checks the rough share and not an exact draw.
    EXPECT_GT(randomStarts, 40); // four in ten of 200
    EXPECT_LT(randomStarts, 120);
}

TEST_F(AniPlayTest, PlayingTheSameNameAgainDoesNotRestart) {
    AniPlay play(owner);
    play.Play("flap", false);
    run(play, 12, 1.0 / 60); // 0.2 s of 0.5
    play.Play("flap", false);
    run(play, 1, 1.0 / 60);
    // 13 frames are 13/60 s, which is 13/30 of the 0.5 s length, about 0.433. A restart at the
    // second Play would leave only 1/30.
    EXPECT_NEAR(progressOf(*flap), 13.0f / 30, 1e-3f);
}

TEST_F(AniPlayTest, AnUnknownNameKeepsThePlayingAnimationAndIsAnError) {
    AniPlay play(owner);
    play.Play("flap", false);
    test::LogCapture log;
    play.Play("jump", true);
    EXPECT_TRUE(log.hasError("没有这个动作 jump"));
    EXPECT_TRUE(flap->object().activeSelf());
    // The current name is the one last asked for, even when no child has it, so it does not tell
    // which animation is being shown.
    EXPECT_EQ(play.CurAniName(), "jump");
    run(play, 6, 1.0 / 60);
    // Six frames are 0.1 s, a fifth of the 0.5 s length, counted from the first Play and
    // undisturbed by the failed one.
    EXPECT_NEAR(progressOf(*flap), 0.2f, 1e-3f) << "the one-shot plays on";
}

TEST_F(AniPlayTest, ChildrenWithoutARendererOrALengthAreLeftOut) {
    scene.createObject("label", &owner); // no renderer
    // Progress is time divided by length, so a length of 0 gives nothing to play.
    engine::MeshRenderer& still = addAnimation("still", 0.0f);
    engine::MeshRenderer& bare = scene.createObject("bare", &owner).addComponent<engine::MeshRenderer>();
    // The capture starts before the player is created, because the children are examined, and
    // those it cannot use reported, during construction.
    test::LogCapture log;
    AniPlay play(owner);
    // Only wave and flap are counted; the three children added here are left out, each with an
    // error that names owner and child.
    EXPECT_EQ(play.AnimationCount(), 2u);
    EXPECT_TRUE(log.hasError("flag/label"));
    EXPECT_TRUE(log.hasError("flag/still"));
    EXPECT_TRUE(log.hasError("flag/bare"));
    EXPECT_TRUE(still.object().activeSelf()) << "what it cannot play it leaves alone";
    play.Play("still", true);
    // A child that was left out is treated like a name that does not exist, although an object of
    // that name is there.
    EXPECT_TRUE(log.hasError("没有这个动作 still"));
    run(play, 3, 1.0 / 60);
    EXPECT_FALSE(still.propertyBlock().hasFloat("_Progress"));
    EXPECT_FALSE(bare.propertyBlock().hasFloat("_Progress"));
}

TEST_F(AniPlayTest, UpdateBeforeAnyPlayAndAfterTheRendererIsGoneDoesNothing) {
    AniPlay play(owner);
    run(play, 2, 1.0 / 60);
    // Without a Play there is no current animation, so Update writes no progress into any
    // renderer.
    EXPECT_FALSE(wave->propertyBlock().hasFloat("_Progress"));
    play.Play("wave", true);
    // The object goes at once, while it is the one being played. The fixture's wave pointer must
    // not be used after this line.
    scene.destroyImmediate(&wave->object());
    run(play, 2, 1.0 / 60); // no crash, nothing to write into
    EXPECT_EQ(owner.children().size(), 1u);
}

TEST_F(AniPlayTest, ColoursReachTheRendererWithTheNextUpdate) {
    AniPlay play(owner);
    play.Play("wave", true);
    play.SetColor({1, 0.5f, 0, 1}, {0.2f, 0.2f, 0.2f, 1}, 0.6f);
    // SetColor only keeps the values; the renderer's block is untouched until the next Update
    // writes them.
    EXPECT_FALSE(wave->propertyBlock().hasColor("_Color"));
    run(play, 1, 1.0 / 60);
    EXPECT_EQ(wave->effectiveColor("_Color"), (engine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(wave->effectiveColor("_SpecularColor"), (engine::Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_FLOAT_EQ(wave->effectiveFloat("_Gloss"), 0.6f);
}

TEST(BezierTool, PointsRunFromStartThroughTheControlPullToEnd) {
    const engine::Vec3 start{0, 0, 0}, center{2, 4, 0}, end{4, 0, 8};
    // The weights are (1-t)², 2t(1-t) and t². At t 0.25 they are 0.5625, 0.375 and 0.0625, which
    // gives the point (1, 1.5, 0.5). At 0 and 1 only one weight is left, so the curve meets start
    // and end exactly, while the center only pulls it.
    struct Case {
        float t;
        engine::Vec3 expected;
    } cases[] = {
        {0, start},
        {1, end},
        {0.5f, start * 0.25f + center * 0.5f + end * 0.25f}, // (2, 2, 2)
        {0.25f, start * 0.5625f + center * 0.375f + end * 0.0625f},
    };
    for (const Case& c : cases) {
        engine::Vec3 p = BezierTool::GetBezierPoint(c.t, start, center, end);
        EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-5f) << "t = " << c.t;
    }
}

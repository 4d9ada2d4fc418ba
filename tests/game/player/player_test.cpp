// The runner: steering through the camera's projection, the transformation level with its body parts
// and flashes, diamonds and their message, the animation switch, and the result once per run.

#include "game/core/event_msg.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "tests/game/player/inbox.h"
#include "tests/game/player/runner_world.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace game;
using test::RunnerWorld;

namespace {

using test::Inbox;

// Each test gets its own world with a run that is set up but not started, so a test can look at
// the standing frog or press before the start. Tests that need a running frog call start().
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        data = world.newRun();
        world.frame();
    }
    // GameStart is followed by one frame, so the runner has already moved one step forward when
    // this returns.
    void start() {
        world.player->GameStart();
        world.frame();
    }
    // The sideways offset the runner's drag gives a finger at `x` for a drag begun at `startX`, with the
    // camera and runner where they stand now.
    float offsetFor(float startX, float x, float y) const {
        // The z of the screen point is the runner's distance from the camera. Both finger
        // positions are projected back at that depth, so their difference is measured where the
        // runner stands.
        float depth = world.camera->worldToScreenPoint(world.runner->transform().position()).z;
        float finger = world.camera->screenToWorldPoint(engine::Vec3(x, y, depth)).x;
        float begin = world.camera->screenToWorldPoint(engine::Vec3(startX, y, depth)).x;
        // The factor has to match the runner's own steering, or the expected positions no longer
        // fit: a world distance of 0.5 gives an offset of 0.85.
        return (finger - begin) * 1.7f;
    }
    // Works on a copy, so the caller's list keeps its order. Comparisons go through it because
    // only the set of parts matters there.
    std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    RunnerWorld world;
    std::shared_ptr<UnitData> data;
};

TEST_F(PlayerTest, NewRunIsTheFrogStandingAtTheStart) {
    EXPECT_EQ(world.runner->transform().position(), engine::Vec3(0, 0, 25));
    EXPECT_EQ(world.runner->tag(), "Player");
    EXPECT_EQ(sorted(world.shownParts()), sorted(world.player->PartList(1)));
    EXPECT_FALSE(world.runner->find("frog_prince")->activeSelf());
    EXPECT_TRUE(world.animator->isName("Idle"));
    EXPECT_FLOAT_EQ(world.cc->slopeLimit(), 60);
    EXPECT_FLOAT_EQ(world.cc->height(), 1.8f);
    start();
    EXPECT_EQ(data->State, PlayerState::Move);
    EXPECT_EQ(world.player->OldAniName(), "Run_1");
    // One frame at 6.5 units a second is about 0.108, so the runner stands near z 25.108.
    EXPECT_NEAR(world.runner->transform().position().z, 25 + 6.5f / 60, 1e-4);
}

TEST_F(PlayerTest, SteeringFollowsTheChangeOfTheDragOffset) {
    start();
    // Frame 1: the press; no steering on the first frame of a drag.
    world.frame({RunnerWorld::down(270, 300)});
    EXPECT_TRUE(world.player->IsMouseDown());
    EXPECT_EQ(world.player->Dir().x, 0);
    // Frame 2: the finger moved 100 px right: the runner moves by the whole offset.
    float x0 = world.runner->transform().position().x;
    // Worked out before the frame, because offsetFor reads the camera and runner where they stand
    // now and the frame moves both.
    float expected = offsetFor(270, 370, 300);
    world.frame({RunnerWorld::move(370, 300)});
    // Checks the test itself: with an offset near zero the next expectation would pass even if the
    // steering did nothing.
    EXPECT_GT(expected, 0.5f);
    EXPECT_NEAR(world.runner->transform().position().x - x0, expected, 1e-3);
    // Dir is a speed, the offset divided by the frame time. That division enlarges small errors as
    // well, hence the wider tolerance than for the position.
    EXPECT_NEAR(world.player->Dir().x, expected / RunnerWorld::kDt, 0.1f);
    // A finger held still steers nothing (up to the camera's drift sideways, which is small).
    world.frame();
    // Turned back into a distance per frame, so the tolerance is in world units.
    EXPECT_NEAR(world.player->Dir().x * RunnerWorld::kDt, 0, 0.05f);
    // The release stops the steering in its own frame, even when the finger moved on.
    world.frame({RunnerWorld::move(500, 300), RunnerWorld::up(500, 300)});
    EXPECT_FALSE(world.player->IsMouseDown());
    EXPECT_EQ(world.player->Dir().x, 0);
    // A second press starts a new drag where it lands: no jump towards it.
    world.frame({RunnerWorld::down(60, 300)});
    EXPECT_EQ(world.player->Dir().x, 0);
    EXPECT_TRUE(world.player->IsMouseDown());
}

TEST_F(PlayerTest, PressAndReleaseInOneFrameLeaveNoDrag) {
    start();
    // The release comes after the press in the same frame and wins, so the move in the next frame
    // has no drag to steer with.
    world.frame({RunnerWorld::down(270, 300), RunnerWorld::up(270, 300)});
    EXPECT_FALSE(world.player->IsMouseDown());
    world.frame({RunnerWorld::move(400, 300)});
    EXPECT_EQ(world.player->Dir().x, 0);
}

TEST_F(PlayerTest, ThePressThatStartsTheRunAlsoBeginsTheDrag) {
    world.frame({RunnerWorld::down(270, 300)}); // the HUD's start press, before the run starts
    world.player->GameStart();
    // The drag still counts from the press at 270, although GameStart came after it, so the first
    // running frame already steers by the 60 px to 330.
    float expected = offsetFor(270, 330, 300);
    float x0 = world.runner->transform().position().x;
    world.frame({RunnerWorld::move(330, 300)});
    EXPECT_NEAR(world.runner->transform().position().x - x0, expected, 1e-3);
}

TEST_F(PlayerTest, PropertyIsClampedAndPicksTheAnimation) {
    struct Case {
        int from, change, level;
        const char* animation;
    };
    // The sum is held between 0 and 7: 1 - 100 gives 0, 7 + 1 stays 7, and 3 + 2 gives 5 without
    // touching a limit.
    for (const Case& c : {Case{1, -100, 0, "Dead"}, Case{7, 1, 7, "Walk_3"}, Case{3, 2, 5, "Walk_2"},
                          Case{2, -1, 1, "Run_1"}, Case{6, 1, 7, "Walk_3"}, Case{1, 3, 4, "Walk_1"}}) {
        SCOPED_TRACE(std::to_string(c.from) + " + " + std::to_string(c.change));
        // Each case needs a fresh run, since the case that reaches level 0 leaves its runner dead
        // and a dead frog takes no further changes.
        data = world.newRun();
        start();
        // Written straight into the record, so no animation is played for the starting level. The
        // name checked below therefore comes from the SetProperty call under test, also for 7 + 1,
        // where the level does not change.
        data->Property = c.from;
        test::LogCapture log;
        world.player->SetProperty(c.change);
        EXPECT_EQ(data->Property, c.level);
        EXPECT_EQ(world.player->OldAniName(), c.animation);
        // The trace carries the level after the limits are applied, so 7 + 1 logs 7 and 1 - 100
        // logs 0.
        EXPECT_TRUE(log.hasTrace("获得属性  " + std::to_string(c.level)));
        EXPECT_EQ(data->State, c.level == 0 ? PlayerState::None : PlayerState::Move);
    }
}

TEST_F(PlayerTest, EachLevelShowsItsStageOfBodyParts) {
    // Row level - 1 belongs to a level. The regions turn human in the order f, e, d, b, c. Level 6
    // shows region a in both versions, which makes seven parts, and level 7 drops the frog's.
    const std::vector<std::vector<std::string>> stages = {
        {"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c", "FP_Animal_01d", "FP_Animal_01e",
         "FP_Animal_01f"},
        {"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c", "FP_Animal_01d", "FP_Animal_01e", "FP_Man_01f"},
        {"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c", "FP_Animal_01d", "FP_Man_01e", "FP_Man_01f"},
        {"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"},
        {"FP_Animal_01a", "FP_Man_01b", "FP_Animal_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"},
        {"FP_Animal_01a", "FP_Man_01a", "FP_Man_01b", "FP_Man_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"},
        {"FP_Man_01a", "FP_Man_01b", "FP_Man_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"}};
    start();
    // The stage is checked before the level is raised. After the check at level 7 the last
    // SetProperty is held at 7 and changes nothing.
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(world.player->PartList(level), stages[level - 1]);
        EXPECT_EQ(sorted(world.shownParts()), sorted(stages[level - 1]));
        world.player->SetProperty(1);
        // Outlasts both halves of the flash, 0.3 s out and 0.3 s in, so the next check sees a
        // settled body.
        world.seconds(0.7f);
    }
}

TEST_F(PlayerTest, ChangingPartsFlashOutThenTheirReplacementsFlashIn) {
    start();
    world.player->SetProperty(1); // f turns human
    world.frames(9);              // 0.15 s: the frog leg glows up, the human one waits
    const PlayerBodyPart& leaving = world.player->AllParts().at("FP_Animal_01f");
    engine::Color glow;
    leaving.renderers[0]->propertyBlock().getColor("_EmissionColor", glow);
    EXPECT_GT(glow.r, 0.2f);
    EXPECT_LT(glow.r, 1.0f);
    // A plain 0.5 would give 127.5 and fail here, while 128/255 passes.
    EXPECT_FLOAT_EQ(glow.r * 255, std::round(glow.r * 255)); // kept 8 bits per channel
    EXPECT_TRUE(world.shown("FP_Animal_01f"));
    EXPECT_FALSE(world.shown("FP_Man_01f"));
    world.seconds(0.2f); // past 0.3 s: swapped, the arriving leg glowing
    EXPECT_FALSE(world.shown("FP_Animal_01f"));
    EXPECT_TRUE(world.shown("FP_Man_01f"));
    // Now 0.75 s after the change, past the 0.6 s of both halves, so the glow must be back to zero
    // in all four channels.
    world.seconds(0.4f);
    world.player->AllParts().at("FP_Man_01f").renderers[0]->propertyBlock().getColor("_EmissionColor", glow);
    EXPECT_EQ(glow, (engine::Color{0, 0, 0, 0}));
}

TEST_F(PlayerTest, ShowPartWithTheShownListStartsNoFlash) {
    start();
    // Compared with the count before the call and not with zero, so tweens that already run do not
    // disturb the check.
    int before = world.tweens.activeCount();
    world.player->ShowPart(world.player->PartList(1));
    EXPECT_EQ(world.tweens.activeCount(), before);
}

TEST_F(PlayerTest, QuickChangesBackEndOnTheLastLevelsBody) {
    struct Case {
        int from;
        std::vector<int> changes;
        int level;
    };
    // The first case goes 4, 5, 4 and the last 3, 4, 5, 4. Each reverses a change whose parts are
    // still flashing, so an older flash that finished late would leave the wrong parts shown.
    for (const Case& c : {Case{4, {1, -1}, 4}, Case{5, {-1, 1}, 5}, Case{3, {1, 1, -1}, 4}}) {
        SCOPED_TRACE(c.from);
        data = world.newRun();
        start();
        // A run begins at level 1, so adding from - 1 reaches the starting level.
        world.player->SetProperty(c.from - 1);
        world.seconds(0.7f);
        for (int change : c.changes) {
            world.player->SetProperty(change);
            world.frames(4); // well inside the 0.3 s flash
        }
        // Longer than a whole flash of 0.6 s, counted from the last change.
        world.seconds(0.8f);
        EXPECT_EQ(sorted(world.shownParts()), sorted(world.player->PartList(c.level)));
    }
}

TEST_F(PlayerTest, FrogPrinceShowsOnlyAtTheFullHuman) {
    start();
    engine::Object* prince = world.runner->find("frog_prince");
    // The levels go 6, 7, 6. The prince is checked with no frame in between, as he switches at
    // once and does not wait for the flash.
    world.player->SetProperty(5);
    EXPECT_FALSE(prince->activeSelf());
    world.player->SetProperty(1);
    EXPECT_TRUE(prince->activeSelf());
    world.player->SetProperty(-1);
    EXPECT_FALSE(prince->activeSelf());
}

TEST_F(PlayerTest, ClothesShowTheVersionOfTheLevel) {
    start();
    world.player->SetProperty(1); // level 2
    world.player->AddDecorate(PartEnum::Shoe, 2);
    world.player->AddDecorate(PartEnum::Hat, 1);
    world.player->AddDecorate(PartEnum::Hat, 2); // replaces hat 1
    // Level 2 is the mixed one for shoes: the left shoe is already human while the right is still
    // the frog's.
    EXPECT_TRUE(world.shown("people_shoeL_2"));
    EXPECT_TRUE(world.shown("animal_shoeR_2"));
    EXPECT_TRUE(world.shown("animal_hat_2"));
    EXPECT_FALSE(world.shown("animal_hat_1"));
    world.player->SetProperty(5); // level 7: SetAni brings the clothes along
    EXPECT_TRUE(world.shown("people_hat_2"));
    EXPECT_FALSE(world.shown("animal_hat_2"));
    EXPECT_TRUE(world.shown("people_shoeR_2"));
    // Garments are kept by slot, so two hats and one pair of shoes make two entries.
    EXPECT_EQ(world.player->Decorates().size(), 2u);
}

TEST_F(PlayerTest, DiamondsSendTheBalanceWithTheRunsDiamonds) {
    // Has to exist before the diamonds change, since it collects the messages sent from then on.
    Inbox inbox(world.scene);
    User::Instance(world.scene).Data().money = 120;
    data->Diamond = 4;
    world.player->SetDiamond(1, true);
    // The balance of 120 plus the run's 4 + 1 diamonds. The message carries the sum, while the
    // run's own count stays separate.
    EXPECT_EQ(inbox.money, std::vector<int>{125});
    // With false the diamonds are counted, 5 + 2 = 7, but no second message goes out.
    world.player->SetDiamond(2, false);
    EXPECT_EQ(data->Diamond, 7);
    EXPECT_EQ(inbox.money.size(), 1u);
}

TEST_F(PlayerTest, AskingForThePlayingAnimationNeitherRestartsNorRecords) {
    // The run is not started, so Idle is playing and has some progress that a restart would throw
    // away.
    world.seconds(0.5f);
    float passed = world.animator->normalizedTime();
    world.player->SetAni("Idle", true);
    // The name stays empty because a request for the playing animation returns before it is
    // recorded.
    EXPECT_EQ(world.player->OldAniName(), "");
    EXPECT_FALSE(world.animator->isInTransition());
    world.frame();
    EXPECT_GT(world.animator->normalizedTime(), passed);
}

TEST_F(PlayerTest, MissingClipInformationIsAnErrorAndChangesNothing) {
    // Without a controller there is no clip information to look up, which makes SetAni take its
    // error path.
    world.animator->setController(nullptr);
    test::LogCapture log;
    world.player->SetAni("Run_2", true);
    EXPECT_TRUE(log.hasError(" 请检查动作文件 Run_2"));
    EXPECT_EQ(world.player->OldAniName(), "");
}

TEST_F(PlayerTest, DeathSendsOneLostResultASecondLater) {
    Inbox inbox(world.scene);
    start();
    world.player->SetProperty(-100);
    EXPECT_EQ(data->State, PlayerState::None);
    world.seconds(0.5f);
    world.player->SetProperty(-100); // a snake reaching the frog that already died
    world.player->SetProperty(1);    // a kiss's late +1
    EXPECT_EQ(data->Property, 0);
    // Asks for the result again while the first is still waiting; this must neither send one now
    // nor add a second.
    world.player->OpenResultUI();
    EXPECT_TRUE(inbox.results.empty());
    // 1.05 s after the death, just past the one second wait.
    world.seconds(0.55f);
    EXPECT_EQ(inbox.results, std::vector<std::string>{"lost 0 0"});
    world.seconds(2);
    EXPECT_EQ(inbox.results.size(), 1u);
}

TEST_F(PlayerTest, ClearStopsThePendingResult) {
    Inbox inbox(world.scene);
    start();
    world.player->SetProperty(-100);
    world.seconds(0.5f);
    // Halfway through the wait, so the result is still pending when the run is dropped.
    world.player->Clear();
    EXPECT_EQ(world.player->Data(), nullptr);
    world.seconds(2);
    EXPECT_TRUE(inbox.results.empty());
    // The next run has its own result.
    data = world.newRun();
    start();
    world.player->SetProperty(-100);
    world.seconds(1.1f);
    EXPECT_EQ(inbox.results, std::vector<std::string>{"lost 0 0"});
}

TEST_F(PlayerTest, FallingOffTheRoadIsDeath) {
    Inbox inbox(world.scene);
    start();
    // No property change is made by the test; the runner's own frame has to notice the height and
    // bring the level to 0.
    world.runner->transform().setPosition(engine::Vec3(3, -6, 60));
    world.frame();
    EXPECT_EQ(data->Property, 0);
    EXPECT_EQ(data->State, PlayerState::None);
    world.seconds(1.1f);
    EXPECT_EQ(inbox.results, std::vector<std::string>{"lost 0 0"});
}

} // namespace

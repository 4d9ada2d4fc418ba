// The finish: the hand-over, the multiplier and its character, the two endings, the banked diamonds
// and the result messages, and what may no longer change a finished run.

#include "game/assets/effect_param.h"
#include "game/assets/pool.h"
#include "game/audio/sound_extension.h"
#include "game/core/event_msg.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "tests/game/level/level_assets.h"
#include "tests/game/player/inbox.h"
#include "tests/game/player/runner_world.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace game;
using test::RunnerWorld;

namespace {

// The sounds asked for, by name, in order.
struct RecordedSounds : SoundPort {
    std::vector<std::string> names;
    void PlaySound(std::string_view name) override { names.emplace_back(name); }
};

class PlayerEndingTest : public ::testing::Test {
protected:
    PlayerEndingTest() {
        world.scene.setService<SoundPort>(&sounds);
        assets.registry.define<EffectParam>("EffectParam").field("Duration", &EffectParam::Duration);
        for (const char* effect : {"effect_kiss2", "effect_victory"})
            assets.text(std::string("Effect/") + effect,
                        R"({"components":[{"type":"EffectParam","Duration":1.5}]})");
        User::Instance(world.scene).Data().money = 120;
        for (int k = 1; k <= 11; ++k) {
            engine::Object& npc = world.scene.createObject("npc_" + std::to_string(k));
            npc.transform().setPosition(engine::Vec3(1.5f, 0, 152 + 2.0f * k));
            auto& animator = npc.addComponent<engine::Animator>();
            animator.setController(test::controllerOf({"Idle", "kiss_1", "kiss_2", "kiss_3", "Result_1"},
                                                      {"Result_2", "Result_3"}));
            npcs[k] = &animator;
        }
        data = world.newRun();
        world.player->GameStart();
        world.frame();
    }
    // The runner at the finish floor with this level and these garments.
    void finish(int level, int garments, int diamonds) {
        data->Property = level;
        for (int slot = 0; slot < garments; ++slot)
            world.player->AddDecorate(static_cast<PartEnum>(slot), 1);
        data->Diamond = diamonds;
        world.runner->transform().setPosition(engine::Vec3(0.8f, 0, 148));
        world.player->MoveEnd(npcs);
    }

    // Frames until the runner's animation is `name`; false when it never comes.
    bool stepUntilAnimation(const std::string& name, int most = 600) {
        for (int i = 0; i < most && world.player->OldAniName() != name; ++i)
            world.frame();
        return world.player->OldAniName() == name;
    }

    RunnerWorld world;
    RecordedSounds sounds;
    test::LevelAssets assets{world.scene};
    FinishCharacters npcs;
    std::shared_ptr<UnitData> data;
    test::Inbox inbox{world.scene};
};

TEST_F(PlayerEndingTest, TheMultiplierPicksTheCharacterAndMultipliesTheDiamonds) {
    finish(3, 1, 13);
    EXPECT_TRUE(data->IsEnd);
    EXPECT_EQ(data->State, PlayerState::MoveEnd_1);
    EXPECT_FLOAT_EQ(data->Multiple, 4);
    EXPECT_EQ(world.player->EndNPCAni(), npcs[4].get());
    EXPECT_EQ(world.player->EndPos2(), engine::Vec3(0, 0, 160));
    EXPECT_FALSE(world.cc->enabled());
    EXPECT_TRUE(world.capsule->isTrigger());
    world.seconds(0.4f);
    EXPECT_EQ(data->State, PlayerState::MoveEnd_2);
    world.seconds(1.6f); // 10 units at 6.5 per second
    EXPECT_EQ(data->State, PlayerState::None);
    EXPECT_EQ(world.runner->transform().position(), engine::Vec3(0, 0, 160));
    test::LogCapture log;
    world.seconds(1.3f); // turn and side step
    EXPECT_EQ(world.player->OldAniName(), "Kiss");
    EXPECT_NEAR(world.runner->transform().position().x, 0.75f, 1e-4);
    EXPECT_TRUE(log.hasTrace(" GameOver  倍数  4"));
    EXPECT_EQ(User::Instance(world.scene).Data().money, 120 + 52);
    EXPECT_TRUE(inbox.results.empty());
    world.seconds(1.1f);
    EXPECT_TRUE(npcs[4]->isName("kiss_1"));
    EXPECT_EQ(inbox.results, std::vector<std::string>{"won 52 0"});
    EXPECT_EQ(inbox.money, std::vector<int>{172});
}

TEST_F(PlayerEndingTest, TheFullHumanInAllFourGarmentsPlaysTheTopEnding) {
    finish(7, 4, 10);
    EXPECT_FLOAT_EQ(data->Multiple, 11);
    world.seconds(4.6f); // the walk to 174
    EXPECT_EQ(data->State, PlayerState::None);
    EXPECT_EQ(world.player->OldAniName(), "Result_1");
    EXPECT_TRUE(npcs[11]->isName("Result_1"));
    world.seconds(4.2f);
    EXPECT_NEAR(world.runner->transform().position().z, 180, 1e-3);
    EXPECT_NEAR(npcs[11]->transform().position().z, 180, 1e-3);
    EXPECT_TRUE(inbox.results.empty());
    world.seconds(2.8f);
    EXPECT_EQ(inbox.results, std::vector<std::string>{"won 110 0"});
}

TEST_F(PlayerEndingTest, TheKissEndingIsStagedForTheCamera) {
    finish(3, 1, 13);
    world.seconds(2.0f); // at the character
    ASSERT_EQ(data->State, PlayerState::None);
    ASSERT_TRUE(stepUntilAnimation("Kiss"));
    // The runner has turned to face the character on its +x side, and the kiss fades in.
    EXPECT_NEAR(world.runner->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(world.animator->isInTransition());
    // The kiss effect stands on the ground a little to the runner's right.
    EffectParam* kiss = world.player->KissEffect();
    ASSERT_NE(kiss, nullptr);
    engine::Vec3 runner = world.runner->transform().position(), effect = kiss->transform().position();
    EXPECT_NEAR(effect.x, runner.x + 0.1f, 1e-4);
    EXPECT_NEAR(effect.y, 0, 1e-4);
    EXPECT_NEAR(effect.z, runner.z, 1e-4);
    EXPECT_EQ(std::count(sounds.names.begin(), sounds.names.end(), "win"), 0) << "a second before the result";
    // The camera has swung to the runner's left, looking at the pair from in front.
    world.seconds(1.0f);
    engine::Vec3 camera = world.cameraObject->transform().position();
    EXPECT_NEAR(camera.x, -1, 1e-3);
    EXPECT_NEAR(camera.y, 2.6f, 1e-3);
    world.seconds(1.0f);
    EXPECT_EQ(std::count(sounds.names.begin(), sounds.names.end(), "win"), 1);
}

TEST_F(PlayerEndingTest, TheTopEndingCutsToItsFirstScene) {
    finish(7, 4, 10);
    ASSERT_TRUE(stepUntilAnimation("Result_1"));
    EXPECT_TRUE(world.animator->isName("Result_1"));
    EXPECT_FALSE(world.animator->isInTransition());
}

TEST_F(PlayerEndingTest, NothingOnTheCourseChangesAFinishedRun) {
    finish(3, 0, 5);
    world.player->SetProperty(-100); // a hazard touched after the finish trigger
    world.player->SetProperty(1);    // a late kiss
    world.player->MoveEnd(npcs);     // the trigger again
    EXPECT_EQ(data->Property, 3);
    EXPECT_EQ(data->State, PlayerState::MoveEnd_1);
    world.seconds(6);
    EXPECT_EQ(inbox.results, std::vector<std::string>{"won 15 0"});
}

TEST_F(PlayerEndingTest, ClearDuringTheEndingLetsNothingReachTheNextRun) {
    finish(2, 0, 3);
    world.seconds(3.4f); // kiss done, result pending
    ASSERT_EQ(data->State, PlayerState::None);
    world.player->Clear();
    data = world.newRun();
    world.seconds(3);
    EXPECT_TRUE(inbox.results.empty());
    EXPECT_EQ(world.runner->transform().position(), engine::Vec3(0, 0, 25));
    EXPECT_TRUE(world.animator->isName("Idle"));
}

TEST_F(PlayerEndingTest, ClearTakesBackTheKissEffectOnlyWhileItIsOut) {
    const std::string path = "Effect/effect_kiss2";
    for (bool waitForItsEnd : {false, true}) {
        SCOPED_TRACE(waitForItsEnd ? "after its duration" : "while out");
        finish(2, 0, 3);
        world.seconds(3.4f); // the kiss: effect_kiss2 is out for 1.5 s
        EffectParam* effect = world.player->KissEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->object().activeSelf());
        if (waitForItsEnd) {
            world.seconds(1.6f);
            EXPECT_EQ(Pool::Instance(world.scene).ParkedCount(path), 1u);
            // Someone takes the parked effect again: the runner's Clear must leave it to them.
            engine::Object* again = Pool::Instance(world.scene).Get(path);
            ASSERT_EQ(again, &effect->object());
        }
        test::LogCapture log;
        world.player->Clear();
        EXPECT_EQ(world.player->KissEffect(), nullptr);
        EXPECT_EQ(effect->object().activeSelf(), waitForItsEnd);
        EXPECT_EQ(Pool::Instance(world.scene).ParkedCount(path), waitForItsEnd ? 0u : 1u);
        EXPECT_TRUE(log.errors().empty());
        if (waitForItsEnd) Pool::Instance(world.scene).Recycle(&effect->object());
        data = world.newRun();
        world.player->GameStart();
    }
}

} // namespace

namespace {

TEST_F(PlayerEndingTest, APrizeJoinsTheRunUntilItsResultOpensThenGoesToTheSavedBalance) {
    world.player->AddPrizeDiamonds(10); // running: the run's own, multiplied at the finish
    EXPECT_EQ(data->Diamond, 10);
    EXPECT_EQ(inbox.money.back(), 130);
    finish(3, 0, data->Diamond + 2);
    world.seconds(6);
    ASSERT_EQ(inbox.results, std::vector<std::string>{"won 36 0"});
    EXPECT_EQ(User::Instance(world.scene).Data().money, 156);
    world.player->AddPrizeDiamonds(15); // after the result: straight into the balance
    EXPECT_EQ(data->Diamond, 36);
    EXPECT_EQ(User::Instance(world.scene).Data().money, 171);
    EXPECT_EQ(inbox.money.back(), 171);
}

} // namespace

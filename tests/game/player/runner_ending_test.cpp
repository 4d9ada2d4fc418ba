// The runner's finish and ending on their own: a bare object with the characters' model, its look and
// purse, the finish characters and the flow controller's bus, the walk driven as the runner's frame
// drives it. The hand-over and its multiplier, the walk, the lost result, stopping, and endings
// without tweens.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/animation_system.h"
#include "engine/motion/animator.h"
#include "engine/motion/tweens.h"
#include "game/assets/effect_param.h"
#include "game/assets/pool.h"
#include "game/audio/sound_extension.h"
#include "game/core/user.h"
#include "game/player/runner_appearance.h"
#include "game/player/runner_ending.h"
#include "game/player/runner_purse.h"
#include "tests/game/level/level_assets.h"
#include "tests/game/player/inbox.h"
#include "tests/game/player/runner_world.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace game;

namespace {

struct Body : engine::Component {};

// Takes the place of the sound service and notes the names in the order they are asked for. Each
// is copied into a string, because a string_view does not own its text.
struct RecordedSounds : SoundPort {
    std::vector<std::string> names;
    void PlaySound(std::string_view name) override { names.emplace_back(name); }
    bool played(const std::string& name) const {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// Drives the ending without a Player: the test fills the run record, calls MoveEnd and steps the
// frames. Each test can also call newRun() again to check several cases with the same objects.
class RunnerEndingTest : public ::testing::Test {
protected:
    RunnerEndingTest() {
        scene.setService<SoundPort>(&sounds);
        assets.registry.define<EffectParam>("EffectParam").field("Duration", &EffectParam::Duration);
        // Both effects are given a duration of 1.5 s, which the pool test at the end waits out.
        for (const char* effect : {"effect_kiss2", "effect_victory"})
            assets.text(std::string("Effect/") + effect,
                        R"({"components":[{"type":"EffectParam","Duration":1.5}]})");
        assets.text("Project", R"({"Setting":{"GameName":"FrogRun"}})");
        // The starting balance against which the tests see whether a run was banked.
        User::Instance(scene).Data().money = 120;
        // Eleven characters cover the highest multiplier, level 7 plus four garments. Character k
        // stands at z 152 + 2k, so number 3 is at 158.
        for (int k = 1; k <= 11; ++k) {
            engine::Object& npc = scene.createObject("npc_" + std::to_string(k));
            npc.transform().setPosition(engine::Vec3(1.5f, 0, 152 + 2.0f * k));
            auto& animator = npc.addComponent<engine::Animator>();
            animator.setController(test::controllerOf({"Idle", "kiss_1", "kiss_2", "kiss_3", "Result_1"},
                                                      {"Result_2", "Result_3"}));
            npcs[k] = &animator;
        }
        runner = &scene.createObject("player_1");
        Body& body = runner->addComponent<Body>();
        engine::Animator* animator = test::addRunnerModel(scene, *runner);
        look = std::make_unique<RunnerAppearance>(body);
        purse = std::make_unique<RunnerPurse>(body, data);
        // The run record is still null when purse and ending are built. Both must see the one
        // newRun() puts into the same member later, so data has to be passed as the member itself.
        ending = std::make_unique<RunnerEnding>(body, data, *look, *purse);
        look->setAnimator(animator);
        look->InitPart();
        newRun();
    }
    // Stopped first, so nothing of the ending is still due while its objects go. The scene is
    // cleared while the tweens, pool assets and sounds still exist.
    ~RunnerEndingTest() override {
        ending->Stop();
        ending.reset();
        scene.clear();
    }

    // The state must be Move, the one state from which MoveEnd takes the runner over. He starts
    // off the middle and 2 units short of the finish, so the first leg of the walk is slanted.
    void newRun() {
        data = std::make_shared<UnitData>();
        data->State = PlayerState::Move;
        ending->Begin(engine::Vec3(0, 0, 150));
        runner->transform().setPosition(engine::Vec3(0.8f, 0, 148));
    }
    // One frame as the runner's own step drives the ending.
    void frame() {
        // Follows the order of a game frame: time, starts and updates, then the walk, then tweens
        // and animation.
        scene.time().advance(kDt);
        scene.runPendingStarts();
        scene.runUpdates();
        if (data && data->State == PlayerState::MoveEnd_1) ending->Update_MoveEnd_1();
        // A second if and not an else, so a walk that reaches the finish in the call above goes on
        // with the second leg in the same frame.
        if (data && data->State == PlayerState::MoveEnd_2) ending->Update_MoveEnd_2();
        tweens.stepSequencesAndTimers();
        tweens.stepTweens();
        animation.step();
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i)
            frame();
    }
    engine::Vec3 position() const { return runner->transform().position(); }

    static constexpr float kDt = 1.0f / 60.0f;
    engine::Scene scene;
    engine::Tweens tweens{scene};
    engine::AnimationSystem animation{scene};
    RecordedSounds sounds;
    test::LevelAssets assets{scene};
    test::Inbox inbox{scene};
    FinishCharacters npcs;
    engine::Object* runner = nullptr;
    std::shared_ptr<UnitData> data;
    std::unique_ptr<RunnerAppearance> look;
    std::unique_ptr<RunnerPurse> purse;
    std::unique_ptr<RunnerEnding> ending;
};

TEST_F(RunnerEndingTest, TheMultiplierIsTheGarmentsPlusTheLevelAndPicksItsCharacter) {
    struct Case {
        int level, garments, multiple;
    };
    // The level plus the number of garments: 3 + 1 = 4 and 7 + 4 = 11, the highest there is.
    for (const Case& c : {Case{1, 0, 1}, Case{3, 1, 4}, Case{5, 2, 7}, Case{7, 3, 10}, Case{7, 4, 11}}) {
        SCOPED_TRACE(std::to_string(c.level) + " + " + std::to_string(c.garments));
        newRun();
        // Takes off the garments of the previous case, which would otherwise be counted in this
        // multiplier.
        look->Forget();
        look->InitPart();
        for (int slot = 0; slot < c.garments; ++slot)
            look->AddDecorate(static_cast<PartEnum>(slot), 1, c.level);
        data->Property = c.level;
        sounds.names.clear();
        ASSERT_TRUE(ending->MoveEnd(npcs));
        EXPECT_FLOAT_EQ(data->Multiple, c.multiple);
        EXPECT_TRUE(data->IsEnd);
        EXPECT_FALSE(data->Touch);
        EXPECT_EQ(data->State, PlayerState::MoveEnd_1);
        EXPECT_EQ(ending->EndNPCAni(), npcs[c.multiple].get());
        // Only the character's z is used: he stands at x 1.5, while the walk ends in the middle of
        // the road. Multiplier 4 gives z 160.
        EXPECT_EQ(ending->EndPos2(), engine::Vec3(0, 0, 152 + 2.0f * c.multiple));
        EXPECT_TRUE(sounds.played(RunnerEnding::kFinishWalkSound));
    }
}

TEST_F(RunnerEndingTest, OnlyARunningFrogIsHandedOver) {
    // MoveEnd must refuse without changing the record, so a second hand-over cannot restart a walk
    // that is already under way.
    for (PlayerState state : {PlayerState::None, PlayerState::MoveEnd_1, PlayerState::MoveEnd_2}) {
        SCOPED_TRACE(static_cast<int>(state));
        newRun();
        data->State = state;
        EXPECT_FALSE(ending->MoveEnd(npcs));
        EXPECT_EQ(data->State, state);
        EXPECT_FALSE(data->IsEnd);
        EXPECT_FLOAT_EQ(data->Multiple, 1);
    }
    // The record is held here while the member is null and put back afterwards.
    std::shared_ptr<UnitData> kept = data;
    data.reset();
    EXPECT_FALSE(ending->MoveEnd(npcs)) << "no run record";
    data = kept;
}

TEST_F(RunnerEndingTest, AFinishWithoutItsCharacterEndsWhereTheWalkBegins) {
    data->Property = 2;
    // Level 2 without garments gives multiplier 2, exactly the character taken away.
    npcs.erase(2);
    test::LogCapture log;
    ASSERT_TRUE(ending->MoveEnd(npcs));
    EXPECT_TRUE(log.hasError("Player.MoveEnd: the finish has no character 2"));
    // The second leg has no length then, but the run must still go through to a won result.
    EXPECT_EQ(ending->EndPos2(), ending->EndPos1());
    seconds(6);
    EXPECT_EQ(inbox.results, std::vector<std::string>{"won 0 0"});
}

TEST_F(RunnerEndingTest, TheWalkGoesToTheFinishThenToTheCharacterAtRunningSpeed) {
    data->Property = 3;
    ending->MoveEnd(npcs); // character 3 at z 158
    seconds(0.2f);
    EXPECT_EQ(data->State, PlayerState::MoveEnd_1);
    // The distance from the start point grows by speed times time, 6.5 x 0.2 = 1.3, which is still
    // short of the first target.
    EXPECT_NEAR(glm::distance(position(), engine::Vec3(0.8f, 0, 148)), PlayerDefine::Speed * 0.2f, 1e-3);
    seconds(0.2f); // 2.16 units from the start point to (0, 0, 150)
    EXPECT_EQ(data->State, PlayerState::MoveEnd_2);
    EXPECT_EQ(position().x, 0);
    // The whole walk is about 2.15 + 8 = 10.15 units, or 1.56 s, and 1.7 s have passed by now.
    seconds(1.3f);
    EXPECT_EQ(data->State, PlayerState::None);
    EXPECT_EQ(position(), engine::Vec3(0, 0, 158));
    EXPECT_TRUE(sounds.played(RunnerEnding::kKissEndingSound));
}

TEST_F(RunnerEndingTest, ALostRunSendsOneResultASecondLaterAndBanksNothing) {
    data->State = PlayerState::None;
    data->Diamond = 9;
    // Called twice on purpose: the second call finds the result already opened and must not send
    // another.
    ending->OpenResultUI();
    ending->OpenResultUI();
    EXPECT_TRUE(ending->ResultOpened());
    seconds(0.95f);
    EXPECT_TRUE(inbox.results.empty());
    seconds(0.1f);
    // The nine diamonds do not appear in a lost result, and the balance stays at 120.
    EXPECT_EQ(inbox.results, std::vector<std::string>{"lost 0 0"});
    EXPECT_TRUE(inbox.money.empty());
    EXPECT_EQ(User::Instance(scene).Data().money, 120);
    EXPECT_FALSE(sounds.played("win"));
    seconds(2);
    EXPECT_EQ(inbox.results.size(), 1u);
    // Begin() inside newRun() clears the mark that a result was opened.
    newRun(); // the next run has a result of its own
    EXPECT_FALSE(ending->ResultOpened());
}

TEST_F(RunnerEndingTest, StopLeavesNothingOfTheEndingToAct) {
    // At the character 1.25 s after the hand-over; the side step ends at 2.45 s with the kiss and the
    // payout, the character's kiss waits 0.5 s on a timer and the result messages 1 s.
    for (float stopAt : {2.0f, 2.7f}) {
        SCOPED_TRACE(stopAt);
        newRun();
        data->Property = 2;
        data->Diamond = 3;
        // Puts the character back to Idle, so that the check below speaks about this pass alone.
        npcs[2]->play("Idle");
        ASSERT_TRUE(ending->MoveEnd(npcs));
        seconds(stopAt);
        ASSERT_EQ(data->State, PlayerState::None);
        engine::Vec3 standing = position();
        ending->Stop();
        // Outlasts all the waits, so anything still due would show in the checks below.
        seconds(4);
        EXPECT_EQ(position(), standing);
        EXPECT_TRUE(inbox.results.empty());
        EXPECT_TRUE(npcs[2]->isName("Idle")) << "the character's kiss was called";
        // Three diamonds times multiplier 2 are 6, so a stop after the payout leaves 126. Stopping
        // does not take back what was banked.
        EXPECT_EQ(User::Instance(scene).Data().money, stopAt < 2.45f ? 120 : 126);
    }
}

TEST_F(RunnerEndingTest, WithoutTweensEachEndingBanksAndSendsItsResultAtOnce) {
    scene.setService<engine::Tweens>(nullptr);
    // No garments give multiplier 7 and four give 11, so the two diamonds become 14 and 22.
    for (int garments : {0, 4}) {
        SCOPED_TRACE(garments);
        newRun();
        look->Forget();
        look->InitPart();
        for (int slot = 0; slot < garments; ++slot)
            look->AddDecorate(static_cast<PartEnum>(slot), 1, 7);
        data->Property = 7;
        data->Diamond = 2;
        inbox.results.clear();
        test::LogCapture log;
        ending->MoveEnd(npcs);
        // Bounded to 600 frames, 10 s, so a walk that does not end fails the test instead of
        // hanging it.
        for (int i = 0; i < 600 && data->State != PlayerState::None; ++i)
            frame();
        EXPECT_FALSE(log.errors().empty());
        // Checked with no further wait: without tweens there is no timer to hold the result back
        // for a second.
        EXPECT_EQ(inbox.results,
                  std::vector<std::string>{"won " + std::to_string(2 * (7 + garments)) + " 0"});
    }
    scene.setService<engine::Tweens>(&tweens);
}

TEST_F(RunnerEndingTest, TheKissEffectIsForgottenOnceItHasParkedItself) {
    ending->Kiss2Effect();
    EffectParam* effect = ending->KissEffect();
    ASSERT_NE(effect, nullptr);
    // The runner stands at x 0.8, so the effect appears 0.1 to his side.
    EXPECT_NEAR(effect->transform().position().x, 0.9f, 1e-5);
    // Called while the effect is still playing, this must keep the pointer; it is dropped only
    // once the effect is parked.
    ending->ForgetParkedKissEffect();
    EXPECT_EQ(ending->KissEffect(), effect) << "still out";
    seconds(1.6f); // past the effect's duration

    ending->ForgetParkedKissEffect();
    EXPECT_EQ(ending->KissEffect(), nullptr);
    // The effect went back to the pool under its path and was not destroyed, so the pointer had to
    // be let go before the pool hands it out again.
    EXPECT_EQ(Pool::Instance(scene).ParkedCount("Effect/effect_kiss2"), 1u);
}

} // namespace

// The runner's look on its own, on a bare object with the characters' model: the model's children
// sorted, each level's animation, body stage and prince, garments by version, the flash and its stop.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/animation_system.h"
#include "engine/motion/animator.h"
#include "engine/motion/tweens.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/runner_appearance.h"
#include "tests/game/player/runner_world.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace game;

namespace {

// The component the look serves: any component on the runner's object.
struct Body : engine::Component {};

// Tests the look without a Player. The level is handed in by the test, and time moves only through
// frame(), so the flashes can be stopped at a chosen moment.
class RunnerAppearanceTest : public ::testing::Test {
protected:
    // The animator must be set before InitPart, which sorts the children of the animator's model
    // and reports an error when there is none.
    RunnerAppearanceTest() {
        runner = &scene.createObject("player_1");
        animator = test::addRunnerModel(scene, *runner);
        model = &animator->object();
        look = std::make_unique<RunnerAppearance>(runner->addComponent<Body>());
        look->setAnimator(animator);
        look->FindPrince();
        look->InitPart();
        frame();
    }
    // The look refers to objects of the scene, so it goes first. The scene is then cleared while
    // the tweens and the animation system still exist.
    ~RunnerAppearanceTest() override {
        look.reset();
        scene.clear();
    }

    // Time advances first, so that the steps after it work with the new frame. Sequences and
    // timers run before the tweens, and the animation comes last.
    void frame() {
        scene.time().advance(kDt);
        tweens.stepSequencesAndTimers();
        tweens.stepTweens();
        animation.step();
    }
    // Adding 0.5 rounds to the nearest frame: 0.15 s is 9 frames even if the division comes out
    // slightly below 9.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i)
            frame();
    }
    // Looks at the child's own active flag; a name the model lacks counts as not shown.
    bool shown(const std::string& name) const {
        engine::Object* o = model->find(name);
        return o && o->activeSelf();
    }
    std::vector<std::string> shownParts() const {
        std::vector<std::string> out;
        for (const std::string& name : test::bodyPartNames())
            if (shown(name)) out.push_back(name);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> stage(int level) const {
        std::vector<std::string> names = look->PartList(level);
        std::sort(names.begin(), names.end());
        return names;
    }
    // Names come in the order of Clothes() and are compared unsorted, so the expected lists must
    // follow that order.
    std::vector<std::string> shownClothes() const {
        std::vector<std::string> out;
        for (const auto& [name, go] : look->Clothes())
            if (go->activeSelf()) out.push_back(name);
        return out;
    }
    // Reads the first renderer of the part. A name that InitPart did not keep makes at() throw,
    // which fails the test.
    engine::Color glowOf(const std::string& part) const {
        engine::Color c;
        look->AllParts().at(part).renderers[0]->propertyBlock().getColor(RunnerAppearance::kEmission, c);
        return c;
    }

    static constexpr float kDt = 1.0f / 60.0f;
    // Declared before the tweens and the animation system, which are built with a reference to it.
    engine::Scene scene;
    engine::Tweens tweens{scene};
    engine::AnimationSystem animation{scene};
    engine::Object* runner = nullptr;
    engine::Object* model = nullptr;
    engine::Animator* animator = nullptr;
    std::unique_ptr<RunnerAppearance> look;
};

TEST_F(RunnerAppearanceTest, SortsTheModelsChildrenIntoBodyPartsAndClothes) {
    EXPECT_EQ(look->AllParts().size(), 12u);
    EXPECT_EQ(look->Clothes().size(), 20u);
    EXPECT_EQ(shownParts(), stage(1));
    EXPECT_TRUE(shownClothes().empty());
    EXPECT_EQ(glowOf("FP_Man_01a"), (engine::Color{0, 0, 0, 0}));
    ASSERT_NE(look->FrogPrince(), nullptr);
    EXPECT_FALSE(look->FrogPrince()->activeSelf());

    // A body part without a mesh is left out with an error line; a child of neither kind is untouched.
    scene.createObject("FP_Man_01g", model);
    // Made active by hand, so that a later InitPart hiding it would be noticed.
    scene.createObject("tongue", model).setActive(true);
    // Empties what the first sorting found, so the next InitPart has to sort the changed model
    // from the start.
    look->Forget();
    EXPECT_TRUE(look->AllParts().empty());
    EXPECT_EQ(look->FrogPrince(), nullptr);
    test::LogCapture log;
    look->InitPart();
    EXPECT_TRUE(log.hasError("Player.InitPart: body part FP_Man_01g has no mesh"));
    EXPECT_EQ(look->AllParts().count("FP_Man_01g"), 0u);
    EXPECT_TRUE(shown("tongue"));

    // Without an animator there is no model to sort, and the error line names the runner's object.
    look->setAnimator(nullptr);
    look->InitPart();
    EXPECT_TRUE(log.hasError("Player.InitPart: player_1 has no model with an Animator"));
}

TEST_F(RunnerAppearanceTest, EachLevelPlaysItsAnimationShowsItsStageAndThePrinceAtSeven) {
    // Indexed by level from 0 to 7. Levels 6 and 7 share Walk_3, so going from 7 to 6 changes the
    // body and the prince but not the animation.
    const char* animations[] = {"Dead", "Run_1", "Run_2", "Run_3", "Walk_1", "Walk_2", "Walk_3", "Walk_3"};
    // The order jumps up and down, so a stage must be right whatever was shown before. Level 0
    // comes last and has to keep the stage of level 4.
    for (int level : {3, 7, 6, 1, 5, 2, 4, 0}) {
        SCOPED_TRACE(level);
        std::vector<std::string> before = shownParts();
        look->ShowLevel(level);
        seconds(0.7f); // past both halves of the flash
        EXPECT_EQ(look->OldAniName(), animations[level]);
        EXPECT_TRUE(animator->isName(animations[level]));
        EXPECT_EQ(shownParts(), level == 0 ? before : stage(level)); // death keeps the body it had
        EXPECT_EQ(look->FrogPrince()->activeSelf(), level == 7);
    }
}

TEST_F(RunnerAppearanceTest, AChangingPartGlowsOutThenItsReplacementGlowsIn) {
    // Stages 1 and 2 differ in region f alone, so exactly one pair of parts flashes.
    look->ShowPart(look->PartList(2)); // region f turns human
    seconds(0.15f);
    engine::Color glow = glowOf("FP_Animal_01f");
    EXPECT_GT(glow.r, 0.2f);
    EXPECT_LT(glow.r, 1.0f);
    EXPECT_FLOAT_EQ(glow.r * 255, std::round(glow.r * 255)); // kept 8 bits per channel
    EXPECT_TRUE(shown("FP_Animal_01f"));
    EXPECT_FALSE(shown("FP_Man_01f"));
    // 0.35 s after the change, past the swap at 0.3 s.
    seconds(0.2f);
    EXPECT_FALSE(shown("FP_Animal_01f"));
    EXPECT_TRUE(shown("FP_Man_01f"));
    seconds(0.4f);
    EXPECT_EQ(glowOf("FP_Man_01f"), (engine::Color{0, 0, 0, 0}));
    // The stage already shown starts nothing.
    int before = tweens.activeCount();
    look->ShowPart(look->PartList(2));
    EXPECT_EQ(tweens.activeCount(), before);
}

TEST_F(RunnerAppearanceTest, StoppedFlashesLeaveTheBodyAsItStands) {
    // Stage 3 changes regions e and f. The stop at 0.1 s falls in the outgoing half, before the
    // swap.
    look->ShowPart(look->PartList(3));
    seconds(0.1f);
    look->StopFlashes();
    EXPECT_EQ(tweens.activeCount(), 0);
    // Long enough for a whole flash, which shows that the swap was cancelled and not just delayed.
    seconds(1);
    EXPECT_EQ(shownParts(), stage(1)); // the frog parts had not yet vanished, the human ones not appeared
}

TEST_F(RunnerAppearanceTest, WithoutTweensAChangeIsImmediate) {
    // With no tweens service there is nothing to run a flash, so the parts are swapped inside the
    // call and checked without a frame.
    scene.setService<engine::Tweens>(nullptr);
    look->ShowPart(look->PartList(4));
    EXPECT_EQ(shownParts(), stage(4));
    scene.setService<engine::Tweens>(&tweens);
}

TEST_F(RunnerAppearanceTest, EachGarmentShowsItsHumanVersionFromItsSlotsLevel) {
    struct Case {
        PartEnum slot;
        int level;
        std::vector<std::string> shown;
    };
    // The cases stand on both sides of each change: the hat turns human at 7, the clothes at 6,
    // the left shoe at 2 and the right at 3. Pants are checked at 6.
    for (const Case& c : {
             Case{PartEnum::Hat, 6, {"animal_hat_2"}},
             Case{PartEnum::Hat, 7, {"people_hat_2"}},
             Case{PartEnum::Clothes, 5, {"animal_clothes_2"}},
             Case{PartEnum::Clothes, 6, {"people_clothes_2"}},
             Case{PartEnum::Pants, 6, {"people_pants_2"}},
             Case{PartEnum::Shoe, 1, {"animal_shoeL_2", "animal_shoeR_2"}},
             Case{PartEnum::Shoe, 2, {"animal_shoeR_2", "people_shoeL_2"}},
             Case{PartEnum::Shoe, 3, {"people_shoeL_2", "people_shoeR_2"}},
         }) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.slot)) + " at " + std::to_string(c.level));
        // Forgetting and sorting again clears the garments of the previous case, so one entry is
        // left per case.
        look->Forget();
        look->InitPart();
        look->AddDecorate(c.slot, 1, c.level);
        look->AddDecorate(c.slot, 2, c.level); // a later garment of the slot replaces the first
        EXPECT_EQ(look->Decorates().size(), 1u);
        EXPECT_EQ(shownClothes(), c.shown);
    }
}

TEST_F(RunnerAppearanceTest, AGarmentTheModelLacksIsAnErrorLine) {
    test::LogCapture log;
    // The model has garments 1 and 2, so id 9 is missing. At level 1 the frog's version is looked
    // up, which gives the name in the error line.
    look->AddDecorate(PartEnum::Pants, 9, 1);
    EXPECT_TRUE(log.hasError("Player.UpdateDecorate: the model has no animal_pants_9"));
    EXPECT_TRUE(shownClothes().empty());
}

TEST_F(RunnerAppearanceTest, SwitchingAnimationBringsTheClothesAlongAndSkipsWhatPlays) {
    look->AddDecorate(PartEnum::Hat, 1, 1);
    // The hat was put on at level 1 in the frog's version. The level passed here is the one the
    // garments are chosen by.
    look->SetAni("Walk_3", true, 7); // the level rose: the hat turns human with the animation
    EXPECT_EQ(shownClothes(), std::vector<std::string>{"people_hat_1"});
    EXPECT_EQ(look->OldAniName(), "Walk_3");
    EXPECT_TRUE(animator->isInTransition());
    // Lets the blend finish, so Walk_3 is what the animator plays when the second look asks for
    // it.
    seconds(0.5f);
    // The animation already playing is neither restarted nor recorded.
    look->Forget();
    // A second look on the same animator starts with an empty record. It shows that the request is
    // skipped by what the animator plays and not by the name the look remembers.
    RunnerAppearance other(*runner->getComponent<Body>());
    other.setAnimator(animator);
    float passed = animator->normalizedTime();
    other.SetAni("Walk_3", true, 1);
    EXPECT_EQ(other.OldAniName(), "");
    frame();
    // Progress has to go on rising; a restart would have set it back.
    EXPECT_GT(animator->normalizedTime(), passed);
    // A model without clip information is an error, and nothing is recorded.
    animator->setController(nullptr);
    test::LogCapture log;
    other.SetAni("Run_2", false, 1);
    EXPECT_TRUE(log.hasError(" 请检查动作文件 Run_2"));
    EXPECT_EQ(other.OldAniName(), "");
}

} // namespace

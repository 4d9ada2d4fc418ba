// The kiss: slow motion for 0.3 s of game time with the character at its own pace, one level up, and
// normal time back even when the kiss is cut short.

#include "engine/motion/animator.h"
#include "game/parts/part_npc.h"
#include "tests/game/parts/course_scene.h"

#include <gtest/gtest.h>

namespace {

struct Kiss : test::CourseScene {
    engine::Object& character = place("npc_1", {1.2f, 0, 5});
    game::PartNPC& npc = *character.getComponent<game::PartNPC>();

    Kiss() { frames(); }
    void touch() {
        moveRunner({0, 0, 5});
        frames();
    }
    float timeScale() { return scene().time().timeScale(); }
};

} // namespace

TEST(PartNPC, AKissSlowsTheGameForAThirdOfASecondOfGameTimeAndRaisesTheFrog) {
    Kiss kiss;
    engine::Animator* animator = kiss.npc.CharacterAnimator();
    ASSERT_NE(animator, nullptr);
    kiss.touch();
    EXPECT_FLOAT_EQ(kiss.timeScale(), 0.3f);
    EXPECT_NEAR(animator->speed(), 1 / 0.3f, 1e-4);
    EXPECT_EQ(kiss.data().Property, 1);

    kiss.seconds(0.5); // 0.15 s of game time: the kiss has landed
    EXPECT_EQ(kiss.data().Property, 2);
    EXPECT_FALSE(kiss.character.find("frog_love")->activeSelf());
    EXPECT_NE(kiss.runnerObject->find("effect_kiss"), nullptr);
    ASSERT_EQ(kiss.feedback.sounds.size(), 1u);
    EXPECT_EQ(kiss.feedback.sounds[0].substr(0, 4), "kiss");
    EXPECT_FLOAT_EQ(kiss.timeScale(), 0.3f);

    kiss.seconds(0.6); // past 0.3 s of game time
    EXPECT_FLOAT_EQ(kiss.timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
    EXPECT_FALSE(kiss.npc.Kissing());
}

TEST(PartNPC, AKissCutShortGivesBackNormalTimeAndTheCharactersPace) {
    enum class Cut { Destroy, LevelRootGone, Hidden };
    for (Cut cut : {Cut::Destroy, Cut::LevelRootGone, Cut::Hidden}) {
        SCOPED_TRACE(static_cast<int>(cut));
        Kiss kiss;
        engine::Object& root = kiss.scene().createObject("Level_1");
        kiss.character.setParent(&root);
        engine::Animator* animator = kiss.npc.CharacterAnimator();
        kiss.touch();
        ASSERT_FLOAT_EQ(kiss.timeScale(), 0.3f);
        if (cut == Cut::Destroy) {
            kiss.npc.Destroy();
            EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
        }
        if (cut == Cut::LevelRootGone) kiss.scene().destroy(&root);
        if (cut == Cut::Hidden) kiss.character.setActive(false);
        kiss.frames(2);
        if (cut == Cut::Hidden) kiss.seconds(1.2); // a hidden character's kiss still ends on time
        EXPECT_FLOAT_EQ(kiss.timeScale(), 1.0f);
        kiss.seconds(2);
        EXPECT_FLOAT_EQ(kiss.timeScale(), 1.0f);
    }
}

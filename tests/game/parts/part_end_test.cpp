// The finish section: its eleven characters, the hand-over to the runner and the passing kisses.

#include "engine/motion/animator.h"
#include "game/parts/part_end.h"
#include "tests/game/parts/course_scene.h"

#include <gtest/gtest.h>

namespace {

// Puts the finish section at z 150 and lets its first frames run, so each test starts with the
// characters already found. A test sets the runner's record first, then calls cross() and lets
// time pass while the runner walks on, and finally reads which kisses were played. The section is
// declared before the part reference because that reference is taken from it.
struct Finish : test::CourseScene {
    engine::Object& section = place("end_1", {0, 0, 150});
    game::PartEnd& end = *section.getComponent<game::PartEnd>();

    Finish() { frames(); }
    // Across the floor trigger; the runner then walks on by itself.
    void cross() {
        moveRunner({0, 0, 150.5f});
        frames();
    }
};

} // namespace

TEST(PartEnd, FindsItsElevenCharactersInARowOfGrowingNumbers) {
    Finish finish;
    ASSERT_EQ(finish.end.Npcs().size(), 11u);
    float previousZ = 0;
    for (const auto& [k, animator] : finish.end.Npcs()) {
        ASSERT_TRUE(animator) << k;
        // The characters are visited in the order of the container's keys, so each must stand
        // strictly further along z than the one before it.
        EXPECT_GT(animator->transform().position().z, previousZ) << k;
        previousZ = animator->transform().position().z;
    }
    EXPECT_FALSE(finish.end.Trigger()->child(0)->activeSelf()) << "the floor marker is hidden in play";
}

TEST(PartEnd, TheCharactersBeforeTheChosenOneBlowTheirKissOnceAsTheRunnerPasses) {
    const struct {
        int property;
        std::vector<int> kisses;
    } cases[] = {{3, {1, 2}}, {7, {1, 2, 3, 4, 5, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        Finish finish;
        // Property is set before the crossing and decides the list: 3 gives kisses 1 and 2, and 7
        // gives 1 to 6.
        finish.data().Property = c.property;
        finish.cross();
        EXPECT_TRUE(finish.data().IsEnd);
        finish.seconds(8);
        EXPECT_EQ(finish.end.PlayedKisses(), c.kisses);
    }
}

TEST(PartEnd, TheTopMultiplierPlaysNoPassingKiss) {
    Finish finish;
    finish.data().Property = 7;
    for (game::PartEnum slot :
         {game::PartEnum::Hat, game::PartEnum::Clothes, game::PartEnum::Pants, game::PartEnum::Shoe})
        finish.runner->AddDecorate(slot, 1);
    finish.cross();
    finish.seconds(8);
    // Property 7 with all four slots filled reaches a multiplier of 11, and here the list of
    // passing kisses stays empty.
    EXPECT_FLOAT_EQ(finish.data().Multiple, 11);
    EXPECT_TRUE(finish.end.PlayedKisses().empty());
}

// Parts destroyed in the middle of their motions stop them: nothing runs on, nothing touches what is gone.

#include "engine/motion/tweens.h"
#include "game/parts/part_hazards.h"
#include "game/parts/part_wear.h"
#include "tests/game/parts/course_scene.h"

#include <gtest/gtest.h>

// Garments, snake, hazard and kissing character are each brought into a motion and destroyed in
// the middle of it, after which the engine's tween count must be zero. Each case supplies only the
// way to start its motion; placing, destroying and checking are shared. The remaining tests follow
// a garment's whole pickup, including the gap between two pickups, and the reading of its model id
// from its name.
TEST(CourseParts, PartsDestroyedMidMotionLeaveNoMotionBehind) {
    const struct {
        const char* name;
        void (*start)(test::CourseScene&, engine::Object&);
    } cases[] = {
        {"wear_hat_1", [](test::CourseScene&, engine::Object&) {}}, // bobbing from its start
        {"wear_shoe_2",
         [](test::CourseScene& course, engine::Object&) {
             course.moveRunner({0, 0, 5}); // shrinking after the pickup
             course.frames();
         }},
        {"move_snake",
         [](test::CourseScene&, engine::Object& part) { part.getComponent<game::PartMove>()->OnActive(); }},
        {"obs_2",
         [](test::CourseScene& course, engine::Object& part) {
             part.getComponent<game::PartFixedObstacle>()->ChangeProperty = -1; // a bite the runner survives
             course.moveRunner({0, 0, 5});                                      // the swallow is pending
             course.frames();
         }},
        {"npc_2",
         [](test::CourseScene& course, engine::Object&) {
             course.moveRunner({0, 0, 5}); // the kiss is running
             course.frames();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::CourseScene course;
        course.data().PickupTimeGap = -1;
        course.data().Property = 7;
        engine::Object& part = course.place(c.name, {0, 0, 5});
        course.frames();
        c.start(course, part);
        course.frames(3);
        engine::Tweens& tweens = course.engine.tweens();
        // Some motion must be running before the part is destroyed, or the zero count afterwards
        // would pass without testing anything.
        ASSERT_GT(tweens.activeCount(), 0);
        // Destroy is called through the base class, so one line serves every kind of part in the
        // table.
        part.getComponent<game::PartBase>()->Destroy();
        course.frames();
        EXPECT_EQ(tweens.activeCount(), 0);
        // This matters for the kiss, which slows the whole game: destroying the character must
        // give normal time back.
        EXPECT_FLOAT_EQ(course.scene().time().timeScale(), 1.0f);
        // Longer than the longest motion here, the snake's 15 s, so a callback left behind would
        // run into the destroyed part now.
        course.seconds(16);
    }
}

TEST(PartWear, ItsPickupFillsTheSlotWithTheIdInItsNameShrinksAndHides) {
    test::CourseScene course;
    course.data().PickupTimeGap = -1;
    engine::Object& hat = course.place("wear_hat_2", {0, 0, 5});
    // The garments lie half a unit apart, so a runner at z 5.2 touches both in the same frames.
    engine::Object& shoe = course.place("wear_shoe_1", {0, 0, 5.5f});
    course.frames();
    course.moveRunner({0, 0, 5.2f}); // both at once: the first now, the second once the 0.2 s gap has passed
    course.frames();
    // Only one slot is filled although both are touched; the gap holds the second one back.
    EXPECT_EQ(course.runner->Decorates().size(), 1u);
    course.seconds(0.8); // the gap, then the second shrinks away
    EXPECT_EQ(course.runner->Decorates().size(), 2u) << "still touching it when the gap ends";
    EXPECT_FALSE(hat.activeSelf());
    EXPECT_FALSE(shoe.activeSelf());
    EXPECT_EQ(course.feedback.sounds, (std::vector<std::string>{"clothes", "clothes"}));
}

TEST(PartWear, AGarmentLeftWithinThePickupGapStaysBehind) {
    test::CourseScene course;
    course.data().PickupTimeGap = -1;
    engine::Object& hat = course.place("wear_hat_2", {0, 0, 5});
    engine::Object& shoe = course.place("wear_shoe_1", {0, 0, 5.5f});
    course.frames();
    course.moveRunner({0, 0, 5.2f});
    course.frames();
    course.moveRunner({2.5f, 0, 9}); // gone before the gap ends
    // Twice the 0.2 s gap, so a second pickup that was merely delayed would have happened by now.
    course.seconds(0.4);
    EXPECT_EQ(course.runner->Decorates().size(), 1u);
    // Exactly one of the two is hidden. The sum leaves open which one was taken first.
    EXPECT_EQ(!hat.activeSelf() + !shoe.activeSelf(), 1);
}

TEST(PartWear, TheModelIdIsTheThirdFieldOfTheName) {
    EXPECT_EQ(game::PartWear::ModelId("wear_hat_2"), 2);
    // Fields are separated by underscores and counted from the front, so anything after the third
    // is ignored: a, b, 14, x gives 14.
    EXPECT_EQ(game::PartWear::ModelId("a_b_14_x"), 14);
    EXPECT_EQ(game::PartWear::ModelId("wear_hat"), std::nullopt);
    EXPECT_EQ(game::PartWear::ModelId("wear_hat_"), std::nullopt);
    // The whole field must be a number; 2b is not read as 2, and neither a missing nor an empty
    // third field gives an id.
    EXPECT_EQ(game::PartWear::ModelId("wear_hat_2b"), std::nullopt);
}

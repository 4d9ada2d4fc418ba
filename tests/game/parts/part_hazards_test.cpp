// Hazards, kissing characters and gates act once per run; the fixed hazards' variants; the moving snake's
// floor trigger stands by its snake wherever its group lands, and its path.

#include "engine/motion/animator.h"
#include "game/core/user.h"
#include "game/parts/collider_check.h"
#include "game/parts/part_hazards.h"
#include "tests/game/parts/course_scene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// In through the part's trigger, out, and in again.
void passTwice(test::CourseScene& course, engine::Vec3 at) {
    // Frames run after both moves, so the exit is noticed before the second entry. Without them
    // the two passes could look like one long contact.
    for (int pass = 0; pass < 2; ++pass) {
        course.moveRunner(at);
        course.frames();
        course.moveRunner({at.x, at.y, at.z - 20});
        course.frames();
    }
}

} // namespace

TEST(CourseTemplates, EveryHazardKissingCharacterAndGateActsOncePerRun) {
    const char* templates[] = {"obs_1", "obs_2", "obs_3", "move_snake", "npc_1", "npc_2", "addition_prop"};
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        test::CourseScene course;
        engine::Object& part = course.place(name);
        std::vector<game::ColliderCheck*> checks;
        part.getComponentsInChildren(checks, true);
        // A template without any check would skip the loop below and pass untested, so an empty
        // list stops the case here.
        ASSERT_FALSE(checks.empty());
        for (game::ColliderCheck* check : checks) {
            EXPECT_TRUE(check->CheckOnce) << check->object().name();
            // The check may sit on a child object, so its owner must be the part component on the
            // template's root.
            EXPECT_EQ(check->Own.get(), part.getComponent<game::PartBase>()) << check->object().name();
        }
    }
}

TEST(PartFixedObstacle, AHazardThatStaysHurtsOnceThoughTheRunnerComesBack) {
    test::CourseScene course;
    engine::Object& mud = course.place("obs_3", {0, 0, 5});
    auto& hazard = *mud.getComponent<game::PartFixedObstacle>();
    game::PartFixedObstacleConfig record;
    record.ChangeProperty = -1;
    hazard.SetData(record);
    // One hit takes 5 to 4; a second hit on the way back would give 3. The single sound and
    // vibration below confirm the same thing from the feedback side.
    course.data().Property = 5;
    course.frames();
    passTwice(course, {0, 0, 5});
    EXPECT_EQ(course.data().Property, 4);
    EXPECT_TRUE(mud.activeSelf());
    EXPECT_EQ(course.feedback.sounds, std::vector<std::string>{"qingwa"});
    EXPECT_EQ(course.feedback.vibrations, std::vector<long>{100});
}

TEST(PartFixedObstacle, TheVariantsAreKnockedAsideSwallowOrStayAndTheSkinPicksTheSound) {
    // Two things vary at once: the template decides what becomes of part and model, and the skin
    // decides the sound. Skin 0 gives qingwa, while skin 1 gives xingxing for two different
    // templates.
    const struct {
        const char* name;
        int skin;
        bool partShown, modelShown;
        const char* sound;
        bool knocked; // lies on its side beside where it stood
    } cases[] = {{"obs_1", 0, true, true, "qingwa", true},
                 {"obs_2", 1, true, false, "xingxing", false},
                 {"obs_3", 1, true, true, "xingxing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::CourseScene course;
        game::User::Instance(course.scene()).Data().SkinIndex = c.skin;
        // The model is a separate child of the runner, so the test can see it hidden by the
        // swallow while the runner object itself stays.
        engine::Object& model = course.scene().createObject("model", course.runnerObject);
        course.runner->setAnimator(&model.addComponent<engine::Animator>());
        // Property is high enough here for the runner to take the hit and live on.
        course.data().Property = 7;
        engine::Object& part = course.place(c.name, {0, 0, 5});
        course.frames();
        course.moveRunner({0, 0, 5});
        course.frames();
        course.seconds(0.6); // the swallow comes 0.5 s after the bite
        EXPECT_EQ(part.activeSelf(), c.partShown);
        EXPECT_EQ(model.activeSelf(), c.modelShown);
        EXPECT_EQ(course.feedback.sounds, std::vector<std::string>{c.sound});
        // Part and runner both stand at x 0, so a knocked part ends exactly KnockDistance to the
        // side and the others keep x 0.
        const float knockedX = c.knocked ? game::PartFixedObstacle::KnockDistance : 0.0f;
        EXPECT_NEAR(part.transform().position().x, knockedX, 1e-3) << "away from the runner, from its side";
        // Its top tipped away from the runner (+x): local up now points that way.
        const engine::Vec3 up = part.transform().rotation() * engine::Vec3(0, 1, 0);
        // Tipping the up vector by an angle towards +x gives it an x of the sine of that angle: a
        // tilt of 30 degrees, for example, would give 0.5. A part that was not knocked keeps 0.
        EXPECT_NEAR(up.x, c.knocked ? std::sin(game::PartFixedObstacle::KnockTilt * engine::kDegToRad) : 0,
                    1e-3);
    }
}

TEST(PartFixedObstacle, ARunnerTheSnakeSwallowedShowsAgainAtTheNextLevel) {
    test::CourseScene course;
    engine::Object& model = course.scene().createObject("model", course.runnerObject);
    course.runner->setAnimator(&model.addComponent<engine::Animator>());
    course.data().Property = 7;
    course.place("obs_2", {0, 0, 5});
    course.frames();
    course.moveRunner({0, 0, 5});
    course.frames();
    course.seconds(0.6);
    // The model has to be hidden at this point, or finding it shown at the end would prove nothing
    // about the restart.
    ASSERT_FALSE(model.activeSelf());
    // The next level hands the runner a new record and starts it again.
    course.runner->SetData(std::make_shared<game::UnitData>(), {0, 0, 25}, {0, 0, 150});
    course.runner->Init();
    EXPECT_TRUE(model.activeSelf());
    // The runner keeps the animator it had before the swallow; the restart shows the same model
    // again and does not drop or replace it.
    EXPECT_EQ(course.runner->animator(), model.getComponent<engine::Animator>());
}

TEST(PartMove, TheFloorTriggerStandsByItsSnakeWhereverTheGroupLands) {
    // Two landing places are tried because a trigger fixed in the world could match one of them by
    // chance, but not both.
    for (float groupZ : {40.0f, 95.0f}) {
        SCOPED_TRACE(groupZ);
        test::CourseScene course;
        engine::Object& group = course.scene().createObject("snake_a");
        group.transform().setPosition({0, 0, groupZ});
        engine::Object& snake = course.place("move_snake", {1, 0, 6}, &group);
        auto& part = *snake.getComponent<game::PartMove>();
        game::PartMoveConfig record;
        record.TriggerPos = {0, 0, -14};
        part.SetData(record);
        course.frames();
        // The offset counts from the group and not from the snake, which was placed at x 1: a
        // group at 40 puts the trigger at x 0, z 26, and one at 95 puts it at z 81.
        EXPECT_EQ(part.Trigger()->transform().position(), engine::Vec3(0, 0, groupZ - 14));
        EXPECT_EQ(part.TriggerPos(), record.TriggerPos);

        // Crossing it starts the snake; untouched, it ends 60 units towards -z after 15 s and stays.
        engine::Vec3 start = part.Target()->transform().position();
        course.moveRunner({-2.5f, 0, groupZ - 14});
        course.frames();
        EXPECT_TRUE(part.Moving());
        // The runner is taken far away as soon as the snake has started, since a bite would stop
        // the snake before the end of its path.
        course.moveRunner({-2.5f, 0, -50});
        course.seconds(16);
        EXPECT_FALSE(part.Moving());
        engine::Vec3 end = part.Target()->transform().position();
        // The end is measured from where the target stood before the crossing: a start at z 46
        // would end at -14, with x 1.2 lower.
        EXPECT_NEAR(end.z, start.z - 60, 1e-3);
        EXPECT_NEAR(end.x, start.x - 1.2f, 1e-3);
    }
}

TEST(PartMove, ItsBiteKillsTheRunnerAndStopsTheSnakeWhereItStands) {
    test::CourseScene course;
    engine::Object& snake = course.place("move_snake", {0, 0, 30});
    auto& part = *snake.getComponent<game::PartMove>();
    course.frames();
    // The snake is started directly, without a crossing, so the runner's place has no part in the
    // start.
    part.OnActive();
    course.seconds(1);
    // The runner is set on the snake's position of this moment, after a second of movement, so the
    // bite falls in the middle of the path.
    course.moveRunner(part.Target()->transform().position());
    course.frames();
    // Read after the frames of the bite, because the snake may still have moved in them. The exact
    // comparison a second later then shows that it has stopped.
    engine::Vec3 bitten = part.Target()->transform().position();
    EXPECT_EQ(course.data().Property, 0);
    EXPECT_FALSE(part.Moving());
    course.seconds(1);
    EXPECT_EQ(part.Target()->transform().position(), bitten);
}

// Diamonds pay once and hide; their sparkle goes back to the pool after its duration; goods and lottery.

#include "game/assets/effect_param.h"
#include "game/assets/pool.h"
#include "game/parts/part_pickups.h"
#include "tests/game/parts/course_scene.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

// Each test places a pickup from its template, moves the runner onto it and reads the reward, the
// feedback and what is still shown. The diamond's test also follows the effect it leaves, from its
// appearance to its return to the pool. The effect test takes effects without any pickup, to check
// their lifetime by itself. Frames must run after every move, since contact is noticed only while
// the scene runs.
TEST(PartDiamond, PaysOnceShakesSoundsSparklesAndHides) {
    test::CourseScene course;
    engine::Object& diamond = course.place("diamond", {0, 0, 5});
    course.frames();
    for (int pass = 0; pass < 2; ++pass) {
        course.moveRunner({0, 0, 5});
        course.frames();
        course.moveRunner({0, 0, -20});
        course.frames();
    }
    // The runner enters twice, so a diamond that paid on each contact would give 2.
    EXPECT_EQ(course.data().Diamond, 1);
    EXPECT_FALSE(diamond.activeSelf());
    EXPECT_EQ(course.feedback.sounds, std::vector<std::string>{"diamond"});
    EXPECT_EQ(course.feedback.vibrations, std::vector<long>{100});

    engine::Object* sparkle = course.scene().find("effect_diamond");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->activeSelf());
    // The sparkle is an object of its own, still active at the diamond's position although the
    // diamond is already hidden.
    EXPECT_EQ(sparkle->transform().position(), diamond.transform().position());
    course.seconds(1.0); // beyond its duration
    EXPECT_FALSE(sparkle->activeSelf());
    // Being hidden is not enough: the effect must also be parked in the pool, under its resource
    // path with the folder in front.
    EXPECT_EQ(game::Pool::Instance(course.scene()).ParkedCount("Effect/effect_diamond"), 1u);
}

TEST(EffectParam, AnEffectOfDurationZeroGoesBackInTheFirstFrameAndOneThatStaysOutWaitsForRemove) {
    test::CourseScene course;
    engine::Object* effect = game::EffectParam::Take(course.scene(), "effect_kiss");
    ASSERT_NE(effect, nullptr);
    auto& param = *effect->getComponent<game::EffectParam>();
    // The duration is set before any frame has run, so the very first frame already finds the time
    // used up.
    param.Duration = 0;
    course.frames();
    EXPECT_FALSE(effect->activeSelf());

    effect = game::EffectParam::Take(course.scene(), "effect_kiss");
    auto& kept = *effect->getComponent<game::EffectParam>();
    // With AutoDestroy off, three seconds pass without the effect going back, and only the
    // explicit Remove hides it.
    kept.AutoDestroy = false;
    course.seconds(3);
    EXPECT_TRUE(effect->activeSelf());
    kept.Remove();
    EXPECT_FALSE(effect->activeSelf());
    // The elapsed time is back at 0 after Remove, so it is not carried into a later use.
    EXPECT_EQ(kept.OutTime(), 0);
}

TEST(PartGeneralGoods, TakesItsRecordAndStaysWhenTouched) {
    test::CourseScene course;
    engine::Object& goods = course.place("general_goods", {0, 0, 5});
    auto& part = *goods.getComponent<game::PartGeneralGoods>();
    game::PartGeneralGoodsConfig record;
    record.GeneralGoods = game::GeneralGoodsEnum::Nipple;
    record.Value = 4;
    record.layerEnum = static_cast<int>(game::LayerEnum::Skeleton);
    // The layer is given twice, as an enum on the part and as an int in the record, and both name
    // Skeleton.
    part.layerEnum = game::LayerEnum::Skeleton;
    part.SetData(record);
    course.moveRunner({0, 0, 5});
    course.frames(2);
    EXPECT_EQ(part.GeneralGoods, game::GeneralGoodsEnum::Nipple);
    EXPECT_EQ(part.Value, 4);
    // The runner has stood on the goods for two frames, yet they stay shown and no diamond is
    // paid.
    EXPECT_TRUE(goods.activeSelf());
    EXPECT_EQ(goods.layer(), game::LayerName::DefaultIndex) << "Skeleton goes on the Default layer";
    EXPECT_EQ(course.data().Diamond, 0);
}

TEST(PartLottery, TracesAndHides) {
    test::CourseScene course;
    engine::Object& marker = course.place("lottery", {0, 0, 5});
    test::LogCapture log;
    course.frames();
    course.moveRunner({0, 0, 5});
    course.frames();
    EXPECT_TRUE(log.hasTrace("抽奖..."));
    EXPECT_FALSE(marker.activeSelf());
}

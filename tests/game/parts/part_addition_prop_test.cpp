// The number gate's display from the packaged template: digit places, symbols and values it cannot show.

#include "game/parts/part_addition_prop.h"
#include "tests/game/parts/course_scene.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <optional>

using game::TeamCountChangeEnum;

namespace {

// Each test places a gate in a fresh CourseScene, hands it a record through gate(), lets frames
// run and then reads which child objects are active. The record has to be set before those frames,
// because the tests look only at the display that results. shownDigits turns each digit place into
// a list that can be compared with the expected digit. The later tests use the same helper for the
// operation symbols and for the runner passing through.
struct GateCase {
    int value;
    std::optional<int> first, second; // the digit shown in each place, none for an empty place
    engine::Vec3 firstPlace;
    const char* error;
};

// The digits whose models are shown in a place that is itself shown.
std::vector<int> shownDigits(const game::PartAdditionProp& gate, bool second) {
    // The result is a list rather than one digit, so two models left active in the same place fail
    // the comparison instead of the first one hiding the second.
    std::vector<int> shown;
    engine::Object* place = second ? gate.Number2() : gate.Number1();
    // A hidden place counts as empty even if a digit under it is still active, since activeSelf
    // tells nothing about the parent.
    if (!place || !place->activeSelf()) return shown;
    const auto& digits = second ? gate.Digits2() : gate.Digits1();
    for (int d = 0; d < static_cast<int>(digits.size()); ++d)
        if (digits[d] && digits[d]->activeSelf()) shown.push_back(d);
    return shown;
}

game::PartAdditionProp& gate(test::CourseScene& course, TeamCountChangeEnum type, int value) {
    auto& part = *course.place("addition_prop").getComponent<game::PartAdditionProp>();
    game::PartAdditionPropConfig record;
    record.AddType = type;
    record.Value = value;
    part.SetData(record);
    course.frames();
    return part;
}

} // namespace

TEST(PartAdditionProp, ShowsOneOrTwoDigitsAndNothingForValuesOutsideNoughtToNinetyNine) {
    const engine::Vec3 single{0.9f, 0.5f, 0}, pair{0.1f, 0.5f, 0};
    const GateCase cases[] = {
        {-1, {}, {}, single, " 不能小于 0 当前是 -1"},
        {0, 0, {}, single, nullptr},
        {9, 9, {}, single, nullptr},
        {10, 1, 0, pair, nullptr},
        {99, 9, 9, pair, nullptr},
        {100, {}, {}, pair, " 不能大于 99 当前是 100"},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Scene and log are new for each value, so an error logged for -1 cannot be found while a
        // later value is checked.
        test::CourseScene course;
        test::LogCapture log;
        auto& part = gate(course, TeamCountChangeEnum::Jia, c.value);
        // An expected digit 0 is not the same as no digit: value 0 wants {0} in the first place
        // and an empty second, while 10 wants {1} and {0}.
        EXPECT_EQ(shownDigits(part, false), c.first ? std::vector<int>{*c.first} : std::vector<int>{});
        EXPECT_EQ(shownDigits(part, true), c.second ? std::vector<int>{*c.second} : std::vector<int>{});
        // The place is checked for values that cannot be shown too: -1 keeps the single spot at x
        // 0.9 and 100 the pair spot at x 0.1.
        EXPECT_EQ(part.Number1()->transform().localPosition(), c.firstPlace);
        if (c.second) {
            EXPECT_EQ(part.Number2()->transform().localPosition(), engine::Vec3(1.5f, 0.5f, 0));
        }
        if (c.error) {
            EXPECT_TRUE(log.hasError(c.error));
        } else {
            EXPECT_FALSE(log.hasError(""));
        }
    }
}

TEST(PartAdditionProp, ShowsTheSymbolOfItsOperationAndNoneWithoutOne) {
    const struct {
        int type;
        const char* shown;
    } cases[] = {{1, "number_blue_jia"}, {2, "number_blue_jian"},
                 {3, "number_x"},        {4, "number_blue_chu"},
                 {0, nullptr},           {5, nullptr}};
    // Types 0 and 5 lie just outside the four operations, so none of the symbols may be active for
    // them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        test::CourseScene course;
        auto& part = gate(course, static_cast<TeamCountChangeEnum>(c.type), 5);
        for (int t = 1; t <= 4; ++t) {
            engine::Object* symbol = part.Symbol(static_cast<TeamCountChangeEnum>(t));
            ASSERT_NE(symbol, nullptr);
            // The null check comes first, so the name is never compared with a null pointer. With
            // type 3 only number_x may be active and the other three must be hidden.
            EXPECT_EQ(symbol->activeSelf(), c.shown && symbol->name() == c.shown) << symbol->name();
        }
    }
}

TEST(PartAdditionProp, PassingThroughHidesTheGateAndLeavesTheRunnerAsItWas) {
    test::CourseScene course;
    auto& part = gate(course, TeamCountChangeEnum::Cheng, 3);
    course.moveRunner({0.5f, 0, 0});
    course.frames();
    EXPECT_FALSE(part.object().activeSelf());
    // The gate carries Cheng and 3, yet Property still reads 1, so passing does not apply the
    // gate's value to it.
    EXPECT_EQ(course.data().Property, 1);
}

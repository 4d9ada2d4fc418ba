// Easing curves: exact ends, the textbook midpoints, and names read from data.

#include "engine/motion/ease.h"

#include <gtest/gtest.h>

using namespace engine;

// Checks the easing functions as pure maps from progress to eased progress, with input outside 0
// to 1 held at the ends. The same loop sends each curve's name through the lookup and back, so
// names and enum values must agree.
TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Relies on InOutBounce being the last enumerator and on the values running from 0 without
    // gaps.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(easeName(ease));
        EXPECT_EQ(evaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(evaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(evaluateEase(ease, 2.0f), 1.0f);
        Ease back = Ease::Linear;
        ASSERT_TRUE(easeFromName(easeName(ease), back));
        EXPECT_EQ(back, ease);
    }
}

TEST(Ease, MidpointsFollowTheirCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For example, OutQuad gives 1 - (1 - 0.5)² = 0.75, and InOutQuad at 0.25 gives 2 · 0.25² =
    // 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(easeName(c.ease));
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, BackOvershootsAndDefaultIsOutQuad) {
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Ease, UnknownNameLeavesTheEaseAlone) {
    // Starts from a value other than the default ease, so a lookup that fell back to the default
    // would show.
    Ease ease = Ease::OutCubic;
    EXPECT_FALSE(easeFromName("Wobbly", ease));
    EXPECT_FALSE(easeFromName("", ease));
    EXPECT_EQ(ease, Ease::OutCubic);
}

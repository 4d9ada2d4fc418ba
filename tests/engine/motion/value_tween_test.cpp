// Tweens of any value through a getter and setter or an update callback: the mechanism other
// modules use for colour, alpha, fill amount, field of view and anchored positions.

#include "motion_fixture.h"

#include <cmath>
#include <vector>

using namespace engine;
using test::MotionTest;

namespace {

// Stands in for a widget of another module: a fill amount on a component.
struct Gauge : Component {
    float fillAmount = 0.0f;
};

// How such a module adds its own tween on top of the library.
Tween tweenFill(Tweens& tweens, Gauge& gauge, float to, float duration) {
    return tweens.to<float>([&gauge] { return gauge.fillAmount; },
                            [&gauge](float v) { gauge.fillAmount = v; }, to, duration, &gauge.object());
}

} // namespace

using ValueTweenTest = MotionTest;

TEST_F(ValueTweenTest, ModuleTweenReadsItsStartWhenItStartsAndFollowsItsOwner) {
    Object& bar = object("bar");
    Gauge& gauge = bar.addComponent<Gauge>();
    gauge.fillAmount = 0.1f;
    tweenFill(tweens, gauge, 0.9f, 0.8f).setEase(Ease::Linear).setDelay(0.2f);
    frame(0.1f);
    gauge.fillAmount = 0.5f; // changed during the delay: the tween starts from here
    frame(0.1f);
    frame(0.4f);
    EXPECT_NEAR(gauge.fillAmount, 0.7f, 1e-5f);
    bar.setActive(false);
    frames(5, 0.1f);
    EXPECT_NEAR(gauge.fillAmount, 0.7f, 1e-5f);
    bar.setActive(true);
    frame(0.4f);
    EXPECT_EQ(gauge.fillAmount, 0.9f);
}

TEST_F(ValueTweenTest, OwnerDestroyedStopsTheSetter) {
    Object& bar = object("bar");
    int writes = 0;
    tweens.to<float>([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f, &bar);
    frame(0.1f);
    scene.destroyImmediate(&bar);
    frames(5, 0.1f);
    EXPECT_EQ(writes, 1);
}

TEST_F(ValueTweenTest, ColourFlashWrittenOnEveryStep) {
    // A glow from white to black, alpha 0 throughout, handed to the caller at every step.
    std::vector<Color> written;
    bool hidden = false;
    tweens.fromTo(Color{1, 1, 1, 0}, Color{0, 0, 0, 0}, 0.3f, [&](Color c) { written.push_back(c); })
        .setEase(Ease::Linear)
        .onComplete([&] { hidden = true; });
    frames(3, 0.1f);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_NEAR(written[0].r, 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(written[1].g, 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(written[2], (Color{0, 0, 0, 0}));
    EXPECT_TRUE(hidden);
}

TEST_F(ValueTweenTest, EveryValueTypeReachesItsTarget) {
    Vec2 anchored(0, 0);
    Vec3 v3(0.0f);
    Vec4 v4(0.0f);
    float fov = 60.0f;
    tweens.to<Vec2>([&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2(150, 50), 0.6f);
    tweens.to<Vec3>([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(1, 2, 3), 0.6f);
    tweens.to<Vec4>([&] { return v4; }, [&](Vec4 v) { v4 = v; }, Vec4(4), 0.6f).setEase(Ease::OutElastic);
    tweens.to<float>([&] { return fov; }, [&](float v) { fov = v; }, 65.0f, 1.0f);
    frame(0.5f);
    EXPECT_GT(anchored.x, 100.0f);
    EXPECT_LT(anchored.x, 150.0f);
    frame(0.5f);
    EXPECT_EQ(anchored, Vec2(150, 50));
    EXPECT_EQ(v3, Vec3(1, 2, 3));
    EXPECT_EQ(v4, Vec4(4));
    EXPECT_EQ(fov, 65.0f);
}

TEST_F(ValueTweenTest, ValueTweensGoIntoSequences) {
    float alpha = 0.0f;
    bool captured = false;
    tweens.sequence()
        .append(tweens.to<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.5f))
        .appendCallback([&] { captured = alpha == 1.0f; });
    frames(5, 0.1f);
    EXPECT_TRUE(captured);
}

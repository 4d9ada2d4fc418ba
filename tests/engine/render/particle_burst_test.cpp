// Particle bursts: play, fly under gravity, fade, end after their lifetime; loop; stop.

#include "engine/core/scene.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void step(Scene& scene, int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) {
        scene.time().advance(dt);
        scene.runPendingStarts();
        scene.runUpdates();
    }
}
} // namespace

TEST(ParticleBurst, FliesFromItsObjectFallsFadesAndEndsAfterItsLifetime) {
    Scene scene;
    Object& object = scene.createObject("Sparkles");
    object.transform().setPosition({1, 2, 3});
    object.setActive(false);
    ParticleBurst& burst = object.addComponent<ParticleBurst>();
    burst.playOnEnable = false;
    object.setActive(true);
    burst.count = 30;
    burst.speed = 0; // only gravity moves them
    burst.gravity = 10;
    burst.lifetime = 1.0f;
    EXPECT_FALSE(burst.isPlaying());
    burst.play();
    ASSERT_TRUE(burst.isPlaying());
    ASSERT_EQ(burst.particles().size(), 30u);
    EXPECT_FLOAT_EQ(burst.duration(), 1.0f);
    EXPECT_EQ(burst.particles()[0].position, Vec3(1, 2, 3));
    float bornAlpha = burst.colorOf(burst.particles()[0]).a;
    step(scene, 5);
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_LT(burst.particles()[0].position.y, 2.0f);
    EXPECT_LT(burst.colorOf(burst.particles()[0]).a, bornAlpha);
    step(scene, 6);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(burst.particles().empty());
}

TEST(ParticleBurst, PlaysWhenEnabledLoopsOnRequestAndStopsWhenDisabled) {
    Scene scene;
    Object& object = scene.createObject("Sparkles");
    ParticleBurst& burst = object.addComponent<ParticleBurst>();
    EXPECT_TRUE(burst.isPlaying()); // plays on enable by default
    burst.loop = true;
    burst.lifetime = 0.25f;
    step(scene, 10);
    EXPECT_TRUE(burst.isPlaying());
    object.setActive(false);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(burst.particles().empty());
}

TEST(ParticleBurst, ABurstPlacedInTheFrameItStartedLeavesFromWhereItWasPlaced) {
    Scene scene;
    Object& object = scene.createObject("Effect");
    object.setActive(false);
    ParticleBurst& burst = object.addComponent<ParticleBurst>();
    burst.count = 8;
    burst.speed = 0;
    burst.gravity = 0;
    object.setActive(true); // plays here, at the origin
    ASSERT_TRUE(burst.isPlaying());
    object.transform().setPosition({4, 1, 30}); // placed after it was taken from a pool
    step(scene, 2);
    for (const Particle& p : burst.particles())
        EXPECT_EQ(p.position, Vec3(4, 1, 30));
    object.transform().setPosition({0, 0, 0}); // once flying, the particles stay in the world
    step(scene, 1);
    EXPECT_EQ(burst.particles()[0].position, Vec3(4, 1, 30));
}

TEST(ParticleBurst, WhereNothingDrawsItKeepsItsTimingButFliesNoParticles) {
    // The same burst in a scene of its own with and without a renderer that draws no pixels: playing,
    // looping and ending agree step for step; only the particles are left out.
    Scene drawnScene, headlessScene;
    auto renderer = Renderer::createNull();
    ASSERT_FALSE(renderer->drawsPixels());
    headlessScene.setService<Renderer>(renderer.get());
    auto burstIn = [](Scene& scene) -> ParticleBurst& {
        Object& object = scene.createObject("Sparkles");
        object.setActive(false);
        ParticleBurst& burst = object.addComponent<ParticleBurst>();
        burst.lifetime = 0.35f;
        burst.loop = true;
        object.setActive(true);
        return burst;
    };
    ParticleBurst& drawn = burstIn(drawnScene);
    ParticleBurst& headless = burstIn(headlessScene);
    EXPECT_FALSE(drawn.particles().empty());
    EXPECT_TRUE(headless.particles().empty());
    for (int i = 0; i < 12; ++i) {
        if (i == 6) drawn.loop = headless.loop = false; // ends at its next lifetime
        step(drawnScene, 1);
        step(headlessScene, 1);
        EXPECT_EQ(headless.isPlaying(), drawn.isPlaying()) << "step " << i;
        EXPECT_EQ(drawn.particles().empty(), !drawn.isPlaying());
        EXPECT_TRUE(headless.particles().empty());
    }
    EXPECT_FALSE(headless.isPlaying());
}

TEST(ParticleBurst, ABurstThatCannotFlyIsAnError) {
    Scene scene;
    ParticleBurst& burst = scene.createObject("bad").addComponent<ParticleBurst>();
    burst.lifetime = 0;
    test::LogCapture log;
    burst.play();
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(log.hasError("cannot burst"));
}

// The course's scenery on the packaged and generated assets: its flags play their baked wave from the
// first frames of a level, with no error line on the way.

#include "engine/render/mesh_renderer.h"
#include "engine/render/vertex_animation.h"
#include "game/builder/game_level_mgr.h"
#include "game/player/scenery_animation.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace game;

// Boots the start scene, waits for the level's decoration, then reads every flag's progress twice,
// six frames apart; a flag whose value has not changed fails.
TEST(SceneryAnimation, TheCoursesFlagsWaveFromTheStart) {
    // Constructed before the engine, so errors logged while the scene boots are captured too.
    test::LogCapture log;
    test::PlayEngine play;
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    // Gives null until the builder exists, which lets the wait below poll it from the first frame.
    auto scenery = [&] {
        GameLevelMgr* builder = GameLevelMgr::Existing(play.scene());
        return builder ? builder->Decorate() : nullptr;
    };
    ASSERT_TRUE(play.runUntil([&] { return scenery() != nullptr; }, 3.0));
    play.frames(2); // the flags' first frame starts them

    std::vector<SceneryAnimation*> flags;
    scenery()->getComponentsInChildren(flags, true);
    ASSERT_GE(flags.size(), 4u);
    // Progress is read from the renderer's own property block, not from the shared material, so
    // each flag is judged by its own value.
    auto progressOf = [](const engine::MeshRenderer& r) {
        float p = -1;
        r.propertyBlock().getFloat("_Progress", p);
        return p;
    };
    std::vector<const engine::MeshRenderer*> cloths;
    for (SceneryAnimation* flag : flags) {
        ASSERT_NE(flag->Player(), nullptr) << flag->object().path();
        EXPECT_EQ(flag->Player()->CurAniName(), "wave");
        auto* cloth = flag->object().getComponentInChildren<engine::MeshRenderer>();
        ASSERT_NE(cloth, nullptr) << flag->object().path() << ": the wave is shown";
        ASSERT_TRUE(cloth->sharedMaterial() && cloth->sharedMaterial()->vertexAnimation());
        EXPECT_GT(cloth->sharedMaterial()->getFloat("_AnimLen"), 0.5f);
        cloths.push_back(cloth);
    }
    // Filled in the order of cloths, so index i pairs a flag's earlier and later values below.
    std::vector<float> before;
    for (const auto* cloth : cloths)
        before.push_back(progressOf(*cloth));
    play.frames(6);
    for (std::size_t i = 0; i < cloths.size(); ++i)
        EXPECT_NE(progressOf(*cloths[i]), before[i]) << "flag " << i << " waves";
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// The packaged characters: each template has what the runner looks up, and its controller and clips
// load and name only objects the model has.

#include "engine/io/component_registry.h"
#include "engine/io/file_system.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "engine/motion/animation_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "game/player/player_components.h"
#include "tests/game/player/runner_world.h"
#include "tests/support/log_capture.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace game;

namespace {

// With FROG_SOURCE_DIR set to "/src" this gives "/src/assets"; without it the path is "./assets",
// so the test then has to be run from the source folder.
std::string assetsFolder() {
    const char* source = std::getenv("FROG_SOURCE_DIR");
    return std::string(source ? source : ".") + "/assets";
}

// The parameter is a template's name below "Player/", so the same checks run once for each skin in
// the suite at the end.
class PlayerTemplateTest : public ::testing::TestWithParam<const char*> {
protected:
    // The template library is built with a registry that is still empty. The component types must
    // be registered here, before a test instantiates a template that uses them.
    PlayerTemplateTest() {
        engine::registerRenderComponents(registry);
        engine::registerPhysicsComponents(registry);
        engine::registerAnimationComponents(registry);
        registerPlayerComponents(registry);
        scene.setService<engine::Resources>(&resources);
        animation.useResources(resources);
    }
    // Members are destroyed in reverse order, so the systems and resources go before the scene.
    // Clearing it here removes its objects while those are still alive.
    ~PlayerTemplateTest() override { scene.clear(); }

    engine::Scene scene;
    engine::Tweens tweens{scene};
    engine::AnimationSystem animation{scene};
    engine::PosixFileSystem fs;
    engine::Resources resources{fs, assetsFolder()};
    engine::ComponentRegistry registry;
    engine::TemplateLibrary templates{resources, registry};
};

TEST_P(PlayerTemplateTest, HasTheRunnersPartsClothesAndAnimations) {
    test::LogCapture log;
    engine::Object* camera = &scene.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    engine::Object* root = templates.instantiate(std::string("Player/") + GetParam(), scene);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Player");
    Player* player = root->getComponent<Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(root->getComponent<engine::CharacterController>(), nullptr);
    EXPECT_NE(root->getComponent<engine::RigidBody>(), nullptr);
    EXPECT_NE(root->getComponent<engine::CapsuleCollider>(), nullptr);
    // The parent check rules out a prince nested deeper in the model.
    ASSERT_NE(root->find("frog_prince"), nullptr);
    EXPECT_EQ(root->find("frog_prince")->parent(), root);

    auto data = std::make_shared<UnitData>();
    player->SetData(data, engine::Vec3(0, 0, 25), engine::Vec3(0, 0, 150));
    player->Init();
    EXPECT_EQ(player->AllParts().size(), 12u);
    // Left and right shoe count as two garments beside hat, clothes and pants, and the names start
    // with animal_ or people_: 5 x 2 x 2 = 20.
    EXPECT_EQ(player->Clothes().size(), 20u); // five garments in two versions, ids 1 and 2
    for (const std::string& name : test::bodyPartNames())
        EXPECT_EQ(player->AllParts().count(name), 1u) << name;

    engine::Animator* animator = player->animator();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    for (const char* state : {"Idle", "Run_1", "Run_2", "Run_3", "Walk_1", "Walk_2", "Walk_3", "Dead", "Kiss",
                              "BeKiss", "Result_1"}) {
        int index = animator->controller()->stateIndex(state);
        // The assert also guards the cast below, which would turn -1 into a huge index.
        ASSERT_GE(index, 0) << state;
        const auto& clip = animator->controller()->states()[static_cast<std::size_t>(index)].clip;
        ASSERT_NE(clip, nullptr) << state;
        EXPECT_EQ(clip->name(), state);
        // Without this a clip with no curves would pass the path check below with nothing tested.
        EXPECT_GT(clip->curves().size(), 12u) << state;
        // An empty path stands for the animator's own object; other paths are looked up below it.
        for (const auto& curve : clip->curves())
            EXPECT_NE(curve.path.empty() ? &animator->object() : animator->object().find(curve.path), nullptr)
                << state << ": " << curve.path;
    }
    for (const char* trigger : {"Result_2", "Result_3"})
        EXPECT_GE(animator->controller()->triggerIndex(trigger), 0) << trigger;
    // The text after << is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Skins, PlayerTemplateTest, ::testing::Values("player_1", "player_2"));

} // namespace

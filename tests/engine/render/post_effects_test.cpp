// Post effects where the back end draws none (the null one of headless runs): they turn themselves
// off with an error line, and the camera draws as without them.

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/fog_with_depth_texture.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(PostEffectsHeadless, FogTurnsItselfOffAndTheCameraDrawsToTheScreenAsBefore) {
    Renderer renderer(std::make_unique<NullBackend>());
    auto& backend = static_cast<NullBackend&>(renderer.backend());
    Scene scene;
    scene.setService<Renderer>(&renderer);
    Object& object = scene.createObject("Main Camera");
    object.addComponent<Camera>();
    FogWithDepthTexture& fog = object.addComponent<FogWithDepthTexture>();

    test::LogCapture log;
    renderer.render(scene);
    EXPECT_FALSE(fog.enabled());
    EXPECT_TRUE(log.hasError("FogWithDepthTexture on \"Main Camera\" is turned off: the \"null\" back end "
                             "draws no post effects"));
    ASSERT_EQ(backend.passes().size(), 1u);
    EXPECT_EQ(backend.passes()[0].target, nullptr);

    // Switched on again it checks again, and goes off again with a line of its own.
    log.clear();
    fog.setEnabled(true);
    renderer.render(scene);
    EXPECT_FALSE(fog.enabled());
    EXPECT_EQ(log.errors().size(), 1u);
    ASSERT_EQ(backend.passes().size(), 1u);
    EXPECT_EQ(backend.passes()[0].target, nullptr);
}

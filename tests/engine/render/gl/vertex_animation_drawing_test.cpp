// The vertex-animation shader on the GPU: a baked animation moves the drawn vertices with each
// renderer's "_Progress", read back from a render target.

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/vertex_animation.h"
#include "gl_fixture.h"

using namespace engine;
using test::near;
using test::pixelAt;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlack{0, 0, 0, 1};

// A unit square at z = 6 that slides from x = -2 (frame 0) to x = +2 (frame 2) over 1 s.
std::shared_ptr<const VertexAnimation> slidingSquare() {
    const Vec3 corners[] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0},
                            {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0},  {0.5f, -0.5f, 0}};
    std::vector<Vec2> uvs(6, Vec2(0, 0));
    std::vector<Vec3> positions;
    for (float x : {-2.0f, 0.0f, 2.0f})
        for (const Vec3& c : corners)
            positions.push_back(c + Vec3(x, 0, 6));
    return VertexAnimation::create("square", std::move(uvs), std::move(positions), 2.0f);
}

} // namespace

class VertexAnimationDrawing : public test::GlTest {};

TEST_F(VertexAnimationDrawing, ProgressMovesTheVerticesAcrossTheTarget) {
    Object& cameraObject = scene.createObject("Main Camera");
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.setClearFlags(ClearFlags::SolidColor);
    camera.setBackgroundColor(kBlack);
    RenderTarget target(256, 256);
    camera.setTargetTexture(&target);

    auto animation = slidingSquare();
    ASSERT_NE(animation, nullptr);
    auto material = std::make_shared<Material>("slide", ShaderKind::VertexAnimation);
    material->setVertexAnimation(animation);
    material->setFloat("_AnimLen", animation->length());
    material->setColor(kBlack);                 // no lit colour:
    material->setColor("_EmissionColor", kRed); // the square is exactly red wherever it is
    material->setDoubleSided(true);
    MeshRenderer& square = scene.createObject("Square").addComponent<MeshRenderer>(nullptr, material);

    const Vec3 left = camera.worldToScreenPoint({-2, 0, 6});
    const Vec3 middle = camera.worldToScreenPoint({0, 0, 6});
    const Vec3 right = camera.worldToScreenPoint({2, 0, 6});
    struct Case {
        float progress;
        bool atLeft, atMiddle, atRight;
    } cases[] = {{0, true, false, false},
                 {0.5f, false, true, false},
                 {1, false, false, true},
                 {0.25f, false, false, false}}; // a quarter through: between the sample points
    for (const Case& c : cases) {
        MaterialPropertyBlock block;
        block.setFloat("_Progress", c.progress);
        square.setPropertyBlock(block);
        ASSERT_TRUE(camera.render());
        Texture picture;
        ASSERT_TRUE(renderer->readPixels(target, {0, 0, 256, 256}, picture));
        auto red = [&](const Vec3& at) {
            return near(pixelAt(picture, int(at.x), int(at.y)), kRed, 2.0f / 255);
        };
        EXPECT_EQ(red(left), c.atLeft) << "progress " << c.progress;
        EXPECT_EQ(red(middle), c.atMiddle) << "progress " << c.progress;
        EXPECT_EQ(red(right), c.atRight) << "progress " << c.progress;
    }
}

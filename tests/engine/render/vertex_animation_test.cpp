// Baked vertex animations: the file format refuses what it cannot hold, poses blend between frames,
// and a renderer with a vertex-animation material hands the back end the animation's mesh and values.

#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/io/file_system.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/render/vertex_animation.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {

// One triangle sliding 1 unit along +x per frame: frames at x = 0, 1, 2; 2 frames a second (1 s).
std::shared_ptr<const VertexAnimation> slidingTriangle() {
    // One uv per vertex fixes the vertex count at 3. Positions follow frame by frame, so 9
    // positions make 3 frames, and the length is the 2 steps between them at 2 frames a second: 1
    // s.
    std::vector<Vec2> uvs = {{0, 0}, {1, 0}, {0, 1}};
    std::vector<Vec3> positions;
    for (int frame = 0; frame < 3; ++frame)
        for (Vec3 corner : {Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(1, 0, 0)})
            positions.push_back(corner + Vec3(float(frame), 0, 0));
    return VertexAnimation::create("slide", std::move(uvs), std::move(positions), 2.0f);
}

// Writes the lowest byte first whatever the machine's own byte order: 4 becomes 04 00 00 00. The
// string must already reach to at + 4, since bytes are overwritten and not appended.
void putU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

void putF32(std::string& bytes, std::size_t at, float f) {
    std::uint32_t v;
    // Copies the bit pattern instead of converting the value, so NaN and infinity reach the file
    // unchanged.
    std::memcpy(&v, &f, 4);
    putU32(bytes, at, v);
}

} // namespace

TEST(VertexAnimation, EncodesAndDecodesToTheSamePosesAndBytes) {
    auto animation = slidingTriangle();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->vertexCount(), 3);
    EXPECT_EQ(animation->frameCount(), 3);
    EXPECT_FLOAT_EQ(animation->length(), 1.0f);
    std::string bytes = animation->encode();
    // A header of 16 bytes, 3 uvs of 8 bytes and 3 frames of 3 positions of 12 bytes: 16 + 24 +
    // 108 = 148.
    EXPECT_EQ(bytes.size(), 16u + 3 * 8 + 3 * 3 * 12);
    auto decoded = VertexAnimation::decode(bytes, "slide");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->encode(), bytes);
    EXPECT_EQ(decoded->positions(), animation->positions());
    EXPECT_EQ(decoded->uvs(), animation->uvs());
    // The drawn mesh is the rest pose; culling sees every frame.
    ASSERT_EQ(decoded->mesh()->vertices().size(), 3u);
    // Frame 0 is the rest pose, where the third corner stands at x = 1. In frame 2 it has slid to
    // 3, which is the maximum of the bounds below. Bounds of the rest pose alone would cull the
    // mesh while it is still in view.
    EXPECT_EQ(decoded->mesh()->vertices()[2].position, Vec3(1, 0, 0));
    EXPECT_EQ(decoded->boundsMax(), Vec3(3, 1, 0));
}

TEST(VertexAnimation, APoseBlendsTheFramesAroundItsTimeAndHoldsTheEnds) {
    auto animation = slidingTriangle();
    ASSERT_NE(animation, nullptr);
    // Seconds times 2 gives the place among the frames: 0.8 s is 1.6, so 0.6 of the way from frame
    // 1 (x = 1) to frame 2 (x = 2). Times past the end hold the last frame; negative times and NaN
    // give the first.
    struct Case {
        float seconds;
        float x; // of vertex 0
    } cases[] = {{0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.8f, 1.6f},
                 {1, 2}, {3, 2},        {-1, 0},   {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(animation->positionAt(0, c.seconds).x, c.x, 1e-5f) << "at " << c.seconds << " s";
}

TEST(VertexAnimation, RefusesWhatTheFormatCannotHoldWithAnErrorLine) {
    const std::string good = slidingTriangle()->encode();
    // The offsets follow the header: magic at 0, vertex count at 4, frame count at 8, frame rate
    // at 12. A changed count also makes the file size wrong, yet the message about the count
    // itself is expected. The huge counts would need 36 * 10^12 bytes for positions alone, so they
    // must be refused before anything is allocated for them.
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* error;
    } cases[] = {
        {"another magic", [](std::string& b) { b[3] = '2'; }, "FVA1"},
        {"empty", [](std::string& b) { b.clear(); }, "FVA1"},
        {"cut short", [](std::string& b) { b.pop_back(); }, "bytes where"},
        {"a byte too many", [](std::string& b) { b.push_back('\0'); }, "bytes where"},
        {"4 vertices", [](std::string& b) { putU32(b, 4, 4); }, "multiple of 3"},
        {"no vertices", [](std::string& b) { putU32(b, 4, 0); }, "multiple of 3"},
        {"one frame", [](std::string& b) { putU32(b, 8, 1); }, "2 or more"},
        {"huge counts", [](std::string& b) { putU32(b, 4, 3u * 1000000u), putU32(b, 8, 1000000u); },
         "exceed"},
        {"no frame rate", [](std::string& b) { putF32(b, 12, 0); }, "frame rate"},
        {"infinite rate", [](std::string& b) { putF32(b, 12, std::numeric_limits<float>::infinity()); },
         "frame rate"},
        {"a NaN position",
         [](std::string& b) { putF32(b, b.size() - 4, std::numeric_limits<float>::quiet_NaN()); },
         "not finite"},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so its error can only come from its own change.
        std::string bytes = good;
        c.spoil(bytes);
        test::LogCapture log;
        EXPECT_EQ(VertexAnimation::decode(bytes, "spoilt"), nullptr) << c.what;
        EXPECT_TRUE(log.hasError(c.error)) << c.what;
        EXPECT_TRUE(log.hasError("spoilt")) << c.what;
    }
    test::LogCapture log;
    // The same rules hold for data that never was a file: two vertices are not a multiple of 3,
    // and two positions for them make only one frame.
    EXPECT_EQ(VertexAnimation::create("odd", {{0, 0}, {1, 1}}, {{0, 0, 0}, {1, 1, 1}}, 10), nullptr);
    EXPECT_TRUE(log.hasError("odd"));
}

TEST(VertexAnimation, ARendererHandsTheBackEndTheAnimationsMeshAndItsOwnProgress) {
    Renderer renderer(std::make_unique<NullBackend>());
    auto* backend = static_cast<NullBackend*>(&renderer.backend());
    Scene scene;
    scene.setService<Renderer>(&renderer);
    scene.createObject("Camera").addComponent<Camera>();
    auto animation = slidingTriangle();
    auto material = std::make_shared<Material>("flag", ShaderKind::VertexAnimation);
    material->setVertexAnimation(animation);
    material->setFloat("_AnimLen", animation->length());
    // All flags share one material; only the property block differs. This is how many copies of
    // one animation can each be at a different moment.
    auto addFlag = [&](float progress) {
        Object& o = scene.createObject("Flag");
        o.transform().setPosition({0, 0, 5});
        auto& r = o.addComponent<MeshRenderer>(meshes::builtin("box"), material);
        MaterialPropertyBlock block;
        block.setFloat("_Progress", progress);
        r.setPropertyBlock(block);
    };
    addFlag(0.25f);
    addFlag(0.75f);
    // A vertex-animation material without an animation draws its mesh lit, as it stands.
    Object& plain = scene.createObject("Plain");
    plain.transform().setPosition({0, 0, 5});
    plain.addComponent<MeshRenderer>(meshes::builtin("box"),
                                     std::make_shared<Material>("none", ShaderKind::VertexAnimation));
    renderer.render(scene);

    // Two flags and the plain box. All three stand at the same depth, so the loop tells them apart
    // by their contents and not by their place in the list.
    ASSERT_EQ(backend->meshDraws().size(), 3u);
    std::vector<float> progress;
    for (const MeshDraw& d : backend->meshDraws()) {
        if (!d.vertexAnimation) {
            // Without an animation the back end is told to use the Lit shader, so it never gets a
            // vertex-animation draw that has no animation data.
            EXPECT_EQ(d.shader, ShaderKind::Lit);
            EXPECT_EQ(d.mesh, meshes::builtin("box").get());
            continue;
        }
        EXPECT_EQ(d.vertexAnimation, animation.get());
        EXPECT_EQ(d.mesh, animation->mesh().get()) << "the animation's own vertices, not the box";
        EXPECT_FLOAT_EQ(d.animLength, 1.0f);
        progress.push_back(d.progress);
    }
    // Sorted because the order of draws at equal depth is not what is tested, only that each flag
    // kept its own progress.
    std::sort(progress.begin(), progress.end());
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.75f}));
}

TEST(VertexAnimation, ATemplateLoadsItFromTheResourcesOnceAndReportsAMissingOne) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / "frogrun_vertex_animation_test";
    fs::create_directories(folder / "Animation/Baked");
    PosixFileSystem files;
    // The file ends in .bytes, while the template names it without the extension; the lookup adds
    // it.
    ASSERT_TRUE(writeFileAtomic(files, (folder / "Animation/Baked/slide.bytes").string(),
                                slidingTriangle()->encode()));
    Resources resources(files, folder.string());
    Renderer renderer(std::make_unique<NullBackend>());
    // The template reaches the files through the renderer: it is the scene's service and holds the
    // resources, so both links must be set before anything is made.
    renderer.setResources(&resources);
    Scene scene;
    scene.setService<Renderer>(&renderer);
    ComponentRegistry registry;
    registerRenderComponents(registry);
    auto make = [&](const char* path) {
        // The path is spliced between two raw strings, so the first ends and the second begins
        // with the quote that encloses it.
        std::string text = std::string(R"({"name": "F", "components": [{"type": "MeshRenderer",
            "vertexAnimation": ")") +
                           path + R"(", "color": [1, 0, 0], "doubleSided": true}]})";
        auto t = parseObjectTemplate(text, "test", registry);
        Object* o = t ? t->instantiate(scene) : nullptr;
        return o ? o->getComponent<MeshRenderer>() : nullptr;
    };
    MeshRenderer* a = make("Animation/Baked/slide");
    MeshRenderer* b = make("Animation/Baked/slide");
    ASSERT_TRUE(a && b);
    const auto& m = a->sharedMaterial();
    ASSERT_TRUE(m && m->vertexAnimation());
    EXPECT_EQ(m->shader(), ShaderKind::VertexAnimation);
    EXPECT_FLOAT_EQ(m->getFloat("_AnimLen"), 1.0f);
    EXPECT_TRUE(m->doubleSided());
    EXPECT_FLOAT_EQ(m->color().r, 1.0f);
    // Equal pointers show that the second template reused the loaded animation; a second load
    // would have given another material.
    EXPECT_EQ(b->sharedMaterial(), m) << "one load, one material for the same look";
    EXPECT_EQ(a->mesh(), m->vertexAnimation()->mesh());

    test::LogCapture log;
    MeshRenderer* missing = make("Animation/Baked/none");
    // The second request for the same missing path must stay silent, or every copy of an object
    // would repeat the error. The count of one below covers both calls.
    make("Animation/Baked/none");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(log.hasError("Animation/Baked/none"));
    EXPECT_EQ(log.errors().size(), 1u) << "a missing animation is reported once";
    // The renderer still exists; it may have no material at all or one without an animation, and
    // either is accepted.
    EXPECT_FALSE(missing->sharedMaterial() && missing->sharedMaterial()->vertexAnimation());
    fs::remove_all(folder);
}

// The two packaged characters drawn at three stages (frog, half way, human) and saved as a PNG: the
// skins read apart (a green frog and a blue one, a red shirt and a yellow one). Set
// FROG_KEEP_SCREENSHOT=<file.png> to keep the picture. And each transformation level as the follow camera
// sees it, every one unlike every other (FROG_KEEP_LEVELS=<folder> keeps them side by side).

#include "engine/io/component_registry.h"
#include "engine/io/file_system.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "engine/motion/animation_components.h"
#include "engine/motion/animation_system.h"
#include "engine/motion/animator.h"
#include "engine/motion/tweens.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_components.h"
#include "game/player/camera_flow.h"
#include "game/player/player.h"
#include "game/player/player_components.h"
#include "tests/engine/render/gl/gl_fixture.h"
#include "tests/support/png_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace game;

namespace {

std::string assetsFolder() {
    const char* source = std::getenv("FROG_SOURCE_DIR");
    return std::string(source ? source : ".") + "/assets";
}

class PlayerLook : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        engine::registerRenderComponents(registry);
        engine::registerPhysicsComponents(registry);
        engine::registerAnimationComponents(registry);
        registerPlayerComponents(registry);
        scene.setService<engine::Resources>(&resources);
        animation.useResources(resources);
        renderer->settings().ambient = engine::Color{0.55f, 0.55f, 0.6f, 1};
        renderer->settings().skybox->setColor("_Tint", engine::Color{0.45f, 0.7f, 0.98f, 1});
        engine::Object& sun = scene.createObject("Sun");
        sun.transform().setLocalEulerAngles({40, 200, 0});
        sun.addComponent<engine::Light>().setIntensity(0.8f);
        cameraObject = &scene.createObject("Main Camera");
        cameraObject->setTag("MainCamera");
        camera = &cameraObject->addComponent<engine::Camera>();
        cameraObject->transform().setPosition({0, 0.3f, 9.5f});
        cameraObject->transform().setEulerAngles({4, 180, 0});
    }
    void TearDown() override {
        scene.clear();
        GlTest::TearDown();
    }
    Player* character(const char* skin, int level, const engine::Vec3& at) {
        engine::Object* root = templates.instantiate(std::string("Player/") + skin, scene);
        if (!root) return nullptr;
        Player* player = root->getComponent<Player>();
        auto data = std::make_shared<UnitData>();
        runs.push_back(data);
        player->SetData(data, at, engine::Vec3(0, 0, 150));
        player->Init();
        player->GameStart();
        data->Speed = 0;
        player->SetProperty(level - 1);
        root->transform().setEulerAngles({0, 25, 0}); // a three-quarter view
        return player;
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            scene.time().advance(1.0 / 60);
            scene.runPendingStarts();
            scene.runUpdates();
            tweens.stepSequencesAndTimers();
            tweens.stepTweens();
            animation.step();
            scene.runLateUpdates();
            scene.destroyPending();
            renderer->render(scene);
            if (i + 1 < frames) window->present();
        }
    }
    // The picture's colour at a point of a part, `up` above its centre.
    engine::Color colourAt(const engine::Texture& shot, Player* p, const char* part, float up = 0) {
        engine::Object* o = p->animator()->object().find(part);
        engine::Vec3 s = camera->worldToScreenPoint(o->transform().position() + engine::Vec3(0, up, 0));
        return test::pixelAt(shot, int(s.x), int(s.y));
    }

    engine::Tweens tweens{scene};
    engine::AnimationSystem animation{scene};
    engine::PosixFileSystem fs;
    engine::Resources resources{fs, assetsFolder()};
    engine::ComponentRegistry registry;
    engine::TemplateLibrary templates{resources, registry};
    engine::Object* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<std::shared_ptr<UnitData>> runs;
};

using test::loadPng;

TEST_F(PlayerLook, TwoSkinsFromFrogToHuman) {
    Player* frog1 = character("player_1", 1, {1.7f, 0.2f, 0});
    Player* half1 = character("player_1", 4, {0, 0.2f, 0});
    Player* man1 = character("player_1", 7, {-1.7f, 0.2f, 0});
    Player* frog2 = character("player_2", 1, {1.7f, -2.3f, 0});
    Player* half2 = character("player_2", 4, {0, -2.3f, 0});
    Player* man2 = character("player_2", 7, {-1.7f, -2.3f, 0});
    ASSERT_TRUE(frog1 && half1 && man1 && frog2 && half2 && man2);
    for (Player* p : {frog1, half1, man1, frog2, half2, man2})
        p->SetAni("Idle", false);
    man2->cameraFlow()->SetFlowTarget(nullptr); // every Init made the camera follow its runner
    cameraObject->transform().setPosition({0, 0.3f, 9.5f});
    step(50);
    std::string path = (std::filesystem::temp_directory_path() / "frogrun_player_look.png").string();
    ASSERT_TRUE(renderer->saveScreenshot(fs, path));
    engine::Texture shot = loadPng(path);
    if (const char* keep = std::getenv("FROG_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);

    engine::Color green = colourAt(shot, frog1, "FP_Animal_01e/thigh");
    EXPECT_GT(green.g, green.r * 1.3f);
    EXPECT_GT(green.g, green.b * 1.3f);
    engine::Color blue = colourAt(shot, frog2, "FP_Animal_01e/thigh");
    EXPECT_GT(blue.b, blue.r * 1.5f);
    engine::Color red = colourAt(shot, man1, "FP_Man_01b/chest");
    EXPECT_GT(red.r, red.g * 1.5f);
    engine::Color yellow = colourAt(shot, man2, "FP_Man_01b/chest");
    EXPECT_GT(yellow.g, yellow.b * 1.5f);
    EXPECT_GT(yellow.r, yellow.b * 1.5f);
    EXPECT_TRUE(man1->FrogPrince()->activeSelf());
}

TEST_F(PlayerLook, PosesReadAsWhatTheyAre) {
    struct Pose {
        const char* state;
        int level;
        float at; // normalised time
    };
    const Pose poses[] = {{"Run_1", 1, 0.25f}, {"Run_3", 3, 0.25f}, {"Walk_3", 7, 0.25f},
                          {"Dead", 1, 1.0f},   {"Kiss", 4, 0.5f},   {"Result_1", 7, 0.25f}};
    std::vector<Player*> players;
    for (int i = 0; i < 6; ++i) {
        engine::Vec3 at(1.6f - 1.6f * float(i % 3), i < 3 ? 0.2f : -2.3f, 0);
        Player* p = character("player_1", poses[i].level, at);
        ASSERT_NE(p, nullptr);
        p->transform().setEulerAngles({0, 90, 0}); // side view: running towards the picture's left
        p->Data()->State = PlayerState::None;
        players.push_back(p);
    }
    players.back()->cameraFlow()->SetFlowTarget(nullptr);
    cameraObject->transform().setPosition({0, 0.3f, 9.5f});
    step(40); // the body parts' flashes end
    for (int i = 0; i < 6; ++i)
        players[std::size_t(i)]->animator()->play(poses[i].state, poses[i].at);
    step(1);
    std::string path = (std::filesystem::temp_directory_path() / "frogrun_player_poses.png").string();
    ASSERT_TRUE(renderer->saveScreenshot(fs, path));
    if (const char* keep = std::getenv("FROG_KEEP_POSES"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);

    auto height = [](Player* p, const char* part) {
        return p->animator()->object().find(part)->transform().position().y - p->transform().position().y;
    };
    // The frog's hop leaves the ground, the run of stage 3 barely does; the dead frog lies flat.
    EXPECT_GT(players[0]->animator()->transform().localPosition().y, 0.2f);
    EXPECT_LT(players[1]->animator()->transform().localPosition().y, 0.12f);
    EXPECT_LT(height(players[3], "FP_Animal_01a"), 0.5f);
    EXPECT_GT(height(players[2], "FP_Man_01a"), 1.4f); // the human walks upright
}

// The rectangle of the screen (pixels, from the bottom left) that the shown meshes under `root` cover.
struct PixelBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void add(const PixelBox& o) {
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
};

PixelBox projectedBounds(const engine::Camera& camera, const engine::Object& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.getComponentsInChildren<engine::MeshRenderer>(renderers);
    PixelBox box;
    for (const engine::MeshRenderer* r : renderers) {
        if (!r->mesh() || !r->isActiveAndEnabled()) continue;
        const engine::Vec3 lo = r->mesh()->boundsMin(), hi = r->mesh()->boundsMax();
        const engine::Mat4 toWorld = r->transform().localToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                     corner & 4 ? hi.z : lo.z);
            const engine::Vec3 s = camera.worldToScreenPoint(engine::Vec3(toWorld * glm::vec4(local, 1.0f)));
            box.add({int(s.x), int(s.y), int(s.x) + 1, int(s.y) + 1});
        }
    }
    return box;
}

// Of the pixels of the box that show the runner in either picture (that differ from `empty`, the picture
// without it), the share whose colour differs between the two by more than a tenth in a channel.
float differingShare(const engine::Texture& a, const engine::Texture& b, const engine::Texture& empty,
                     const PixelBox& box) {
    int differing = 0, runner = 0;
    for (int y = std::max(0, box.y0); y < std::min(a.height, box.y1); ++y)
        for (int x = std::max(0, box.x0); x < std::min(a.width, box.x1); ++x) {
            engine::Color p = test::pixelAt(a, x, y), q = test::pixelAt(b, x, y),
                          e = test::pixelAt(empty, x, y);
            if (test::near(p, e, 0.1f) && test::near(q, e, 0.1f)) continue;
            ++runner;
            if (!test::near(p, q, 0.1f)) ++differing;
        }
    return runner ? float(differing) / float(runner) : 0.0f;
}

// The box of each picture, enlarged `zoom` times, side by side (to look at).
engine::Texture sideBySide(const std::vector<engine::Texture>& shots, const PixelBox& box, int zoom) {
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    engine::Texture out;
    out.width = w * zoom * int(shots.size());
    out.height = h * zoom;
    out.pixels.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 255);
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < w * zoom; ++x) {
                const int sx = std::clamp(box.x0 + x / zoom, 0, shots[i].width - 1);
                const int sy = std::clamp(box.y1 - 1 - y / zoom, 0, shots[i].height - 1); // rows from the top
                const std::uint8_t* from =
                    &shots[i].pixels[(std::size_t(shots[i].height - 1 - sy) * std::size_t(shots[i].width) +
                                      std::size_t(sx)) *
                                     4];
                std::uint8_t* to = &out.pixels[(std::size_t(y) * std::size_t(out.width) +
                                                std::size_t(int(i) * w * zoom + x)) *
                                               4];
                std::copy(from, from + 4, to);
            }
    return out;
}

// Each level 1 .. 7 seen from the follow camera's place behind and above the runner, every one in the same
// pose (the idle stance, so that only the look counts), differs from every other in a good part of the
// runner's picture: the region that turns human at each step shows from behind.
TEST_F(PlayerLook, EachTransformationLevelLooksDifferentFromTheFollowCamera) {
    // The follow camera's start pose against the runner's birth point, as the start scene has them.
    const engine::Vec3 kCameraOffset{0, 7, -11};
    const engine::Vec3 kCameraAngles{28, 0, 0};
    constexpr float kFieldOfView = 66;
    // Of the runner's pixels. The squat frog that sat on hidden human legs changed 9 % from level 1 to 2.
    constexpr float kLeastShare = 0.11f;
    camera->setFieldOfView(kFieldOfView);
    const char* keep = std::getenv("FROG_KEEP_LEVELS");
    cameraObject->transform().setPosition(kCameraOffset);
    cameraObject->transform().setEulerAngles(kCameraAngles);
    step(1);
    engine::Texture empty;
    ASSERT_TRUE(renderer->readScreen(empty));
    for (const char* skin : {"player_1", "player_2"}) {
        std::vector<engine::Texture> shots;
        PixelBox all;
        for (int level = 1; level <= 7; ++level) {
            Player* p = character(skin, level, {0, 0, 0});
            ASSERT_NE(p, nullptr);
            p->transform().setEulerAngles({0, 0, 0}); // running away from the camera
            p->cameraFlow()->SetFlowTarget(nullptr);
            p->Data()->State = PlayerState::None;
            cameraObject->transform().setPosition(kCameraOffset);
            cameraObject->transform().setEulerAngles(kCameraAngles);
            step(40); // the body parts' flashes end
            p->animator()->play("Idle", 0);
            step(1);
            shots.emplace_back();
            ASSERT_TRUE(renderer->readScreen(shots.back()));
            all.add(projectedBounds(*camera, p->object()));
            scene.destroy(&p->object());
            step(1);
        }
        if (keep)
            engine::writePng(fs, sideBySide(shots, all, 4), std::string(keep) + "/" + skin + "_levels.png");
        ASSERT_GT(all.x1 - all.x0, 20);
        ASSERT_GT(all.y1 - all.y0, 40);
        float closest = 1;
        int closestA = 0, closestB = 0;
        for (int a = 0; a < 7; ++a)
            for (int b = a + 1; b < 7; ++b) {
                float share = differingShare(shots[std::size_t(a)], shots[std::size_t(b)], empty, all);
                if (share < closest) closest = share, closestA = a + 1, closestB = b + 1;
                EXPECT_GT(share, kLeastShare)
                    << skin << ": levels " << a + 1 << " and " << b + 1 << " look alike from behind";
            }
        std::printf("%s: the levels most alike, %d and %d, differ in %.1f %% of the runner's pixels\n", skin,
                    closestA, closestB, 100 * closest);
    }
}

} // namespace

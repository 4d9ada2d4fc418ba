// One frame of a busy scene (300 lit meshes in fog under the sky, ~200 UI quads) against an empty
// clear-and-present frame, and the busy frame with 24 waving flags (baked vertex animations, each at its
// own progress) added, drawn with OpenGL ES in a real window. Skips without a display; run it
// under xvfb-run -a -s "-screen 0 1280x1024x24" for Mesa's llvmpipe figures. The window multisamples 4x
// as the game's does; FROG_BENCH_SAMPLES=0 measures without.

#include "engine/core/scene.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gles_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "engine/render/vertex_animation.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace engine;

namespace {

// One window for the whole program, opened by the first benchmark: every figure comes from the same
// context, and Xvfb stops taking connections after a handful of windows opened and closed in turn.
SdlWindow* sharedWindow() {
    static std::unique_ptr<SdlWindow> window = [] {
        WindowOptions options;
        options.vsync = false;
        options.targetFrameRate = 0;
        if (const char* samples = std::getenv("FROG_BENCH_SAMPLES")) options.samples = std::atoi(samples);
        return SdlWindow::open(options);
    }();
    return window.get();
}

struct Stage {
    SdlWindow* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    Scene scene;
    UiDrawList ui;
    Texture atlas;

    ~Stage() {
        scene.clear();
        renderer.reset(); // before the window, whose context it draws on
    }

    bool open() {
        window = sharedWindow();
        if (!window) return false; // the figures are for a display (Xvfb), not the offscreen driver
        renderer = Renderer::createGles();
        if (!renderer) return false;
        renderer->setScreen(window->size(), window->framebufferViewport());
        scene.setService<Renderer>(renderer.get());
        Object& cameraObject = scene.createObject("Main Camera");
        cameraObject.transform().setPosition({0, 6, -4});
        cameraObject.transform().setLocalEulerAngles({16, 0, 0});
        cameraObject.addComponent<Camera>().setClearFlags(ClearFlags::SolidColor);
        return true;
    }

    void fill() {
        scene.find("Main Camera")->getComponent<Camera>()->setClearFlags(ClearFlags::Skybox);
        renderer->settings().fog = Fog{true, {0.8f, 0.9f, 1, 1}, 30, 90};
        const char* shapes[] = {"box", "sphere", "capsule", "cylinder", "cone", "torus"};
        for (int i = 0; i < 300; ++i) {
            auto material = std::make_shared<Material>("m");
            material->setColor({scene.random().range(0.3f, 1.0f), scene.random().range(0.3f, 1.0f), 0.5f, 1});
            Object& o = scene.createObject("mesh");
            o.transform().setPosition({scene.random().range(-8.0f, 8.0f), scene.random().range(0.0f, 3.0f),
                                       scene.random().range(6.0f, 120.0f)});
            o.transform().setLocalEulerAngles({0, scene.random().range(0.0f, 360.0f), 0});
            o.addComponent<MeshRenderer>(meshes::builtin(shapes[i % 6]), material);
        }
        atlas.width = atlas.height = 64;
        atlas.pixels.assign(64 * 64 * 4, 200);
        for (int i = 0; i < 200; ++i) {
            UiQuad q;
            float x = float(i % 10) * 54, y = float(i / 10) * 48;
            q.corners[0] = {x, y};
            q.corners[1] = {x + 40, y};
            q.corners[2] = {x + 40, y + 40};
            q.corners[3] = {x, y + 40};
            q.uvs[0] = {0, 1};
            q.uvs[1] = {1, 1};
            q.uvs[2] = {1, 0};
            q.uvs[3] = {0, 0};
            q.color = {1, 1, 1, 0.8f};
            q.texture = (i % 2) ? &atlas : nullptr;
            ui.quads.push_back(q);
        }
    }

    // Flags of 16 x 8 cells and 25 frames, like the course's, sharing one animation and one material.
    void addFlags(int count) {
        std::vector<Vec2> uvs;
        std::vector<Vec3> positions;
        const int columns = 16, rows = 8, frames = 25;
        auto point = [](int column, int row, int frame) {
            float u = float(column) / 16, phase = 6.2832f * (float(frame) / 24 - 1.2f * u);
            return Vec3(1.6f * u, float(row) / 8, 0.3f * u * std::sin(phase));
        };
        for (int frame = 0; frame < frames; ++frame)
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column) {
                    const int corners[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
                    for (const auto& c : corners) {
                        positions.push_back(point(column + c[0], row + c[1], frame));
                        if (frame == 0) uvs.push_back({0, 0});
                    }
                }
        auto animation = VertexAnimation::create("flag", std::move(uvs), std::move(positions), 20);
        auto material = std::make_shared<Material>("flag", ShaderKind::VertexAnimation);
        material->setVertexAnimation(animation);
        material->setFloat("_AnimLen", animation->length());
        material->setDoubleSided(true);
        for (int i = 0; i < count; ++i) {
            Object& o = scene.createObject("flag");
            o.transform().setPosition({i % 2 ? 4.2f : -4.2f, 1.7f, 10.0f + 4.0f * float(i)});
            auto& r = o.addComponent<MeshRenderer>(nullptr, material);
            MaterialPropertyBlock block;
            block.setFloat("_Progress", float(i) / float(count));
            r.setPropertyBlock(block);
        }
    }

    void frame(bool withUi) {
        if (withUi) renderer->submitUi(ui, 0);
        renderer->render(scene);
        window->present();
        static_cast<GlesBackend&>(renderer->backend()).finish();
    }
};

void run(benchmark::State& state, bool busy, int flags = 0) {
    Stage stage;
    if (!stage.open()) {
        state.SkipWithError("no display with OpenGL ES 3 (run under xvfb-run)");
        return;
    }
    if (busy) stage.fill();
    stage.addFlags(flags);
    for (int i = 0; i < 5; ++i)
        stage.frame(busy); // uploads and warm caches out of the measurement
    for (auto _ : state)
        stage.frame(busy);
    state.counters["meshes"] = double(stage.renderer->stats().meshDraws);
    state.counters["uiQuads"] = double(stage.renderer->stats().uiQuads);
    state.counters["lowDetail"] = double(stage.renderer->stats().lowDetail);
}

void BM_EmptyFrame(benchmark::State& state) {
    run(state, false);
}
void BM_Frame300MeshesFogUi(benchmark::State& state) {
    run(state, true);
}
void BM_Frame300MeshesFogUi24Flags(benchmark::State& state) {
    run(state, true, 24);
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300MeshesFogUi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300MeshesFogUi24Flags)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

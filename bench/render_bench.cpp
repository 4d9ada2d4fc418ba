// What a frame costs to draw with OpenGL ES in a real window: a bare clear and present (the yardstick),
// a frame of a running level (the game booted on its packaged assets, a level built and autoplayed to
// mid-run, the follow camera and the HUD drawn as the game draws them), the two in turn frame by frame
// (their ratio, which the machine's changing load disturbs least), an empty frame through the renderer, and a
// synthetic busy scene (300 lit meshes in fog under the sky, ~200 UI quads) with and without 24 waving flags
// (baked vertex animations, each at its own progress). Frames report draw calls, triangles and overdraw:
// fragments shaded per screen pixel, counted by the back end's counting pass (GlesBackend::countOverdraw).
// Skips without a display; run it under xvfb-run -a -s "-screen 0 1280x1024x24" for Mesa's llvmpipe figures.
// The window multisamples 4x as the game's does; FROG_BENCH_SAMPLES=0 measures without. FROG_BENCH_LEVEL
// picks the level (default 5); FROG_BENCH_HANDOVER=N hands llvmpipe N triangles at a time in the level's
// frame (0: all at the present; GlesBackend::setHandOverTriangles).

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gles_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "engine/render/vertex_animation.h"
#include "game/bot/auto_player.h"
#include "game/builder/game_level_mgr.h"
#include "game/player/player.h"
#include "tests/game/play_engine.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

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

// CPU seconds of the calling thread: llvmpipe shades vertices, sets triangles up and bins them here,
// one after the other, before its rasteriser threads share out the pixels; so this part adds to the
// wall time in full whatever the number of cores.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}
void reportCallingThread(benchmark::State& state, double from) {
    if (state.iterations() > 0)
        state.counters["mainThreadMs"] = (threadSeconds() - from) * 1e3 / double(state.iterations());
}

// Draw calls, triangles and overdraw of the frame the renderer drew last, then of a counting pass of
// the same frame (the next call of `draw` must draw exactly what the measured frames drew).
template <class Draw>
void reportFrame(benchmark::State& state, Renderer& renderer, Draw draw) {
    const RenderStats& stats = renderer.stats();
    state.counters["drawCalls"] = double(stats.drawCalls);
    state.counters["triangles"] = double(stats.triangles);
    state.counters["meshes"] = double(stats.meshDraws);
    state.counters["uiQuads"] = double(stats.uiQuads);
    state.counters["lowDetail"] = double(stats.lowDetail);
    state.counters["lowestDetail"] = double(stats.lowestDetail);
    auto& backend = static_cast<GlesBackend&>(renderer.backend());
    backend.startOverdrawCount();
    draw();
    double overdraw = backend.finishOverdrawCount();
    state.counters["overdraw"] = overdraw;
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

    void draw(bool withUi) {
        if (withUi) renderer->submitUi(ui, 0);
        renderer->render(scene);
    }
    void frame(bool withUi) {
        draw(withUi);
        window->present();
        static_cast<GlesBackend&>(renderer->backend()).finish();
    }
};

// The shared window lent to the game's engine, which owns its display: the window stays the
// program's. Always attended, so the game never pauses for want of focus under Xvfb.
class LentWindow final : public Display {
public:
    explicit LentWindow(SdlWindow& window) : m_window(window) {}
    bool pollEvents(Pointer& pointer, double realTime) override {
        return m_window.pollEvents(pointer, realTime);
    }
    void present() override { m_window.present(); }
    Vec2 size() const override { return m_window.size(); }
    bool headless() const override { return false; }
    bool drawsWithGpu() const override { return true; }
    Vec4 framebufferViewport() const override { return m_window.framebufferViewport(); }

private:
    SdlWindow& m_window;
};

// The game booted in the shared window, a level built and autoplayed until it is well under way; made
// once for the whole program (an autoplayed half run draws every frame, which takes a while).
struct RunningLevel {
    std::unique_ptr<test::PlayEngine> play;
    int level = 0;
    double secondsIntoRun = 0;
    // Frames of the autoplayed run before the measurement, and those of them whose scene had not changed
    // in what the renderer collects from it (the renderer kept its lists).
    int runFrames = 0, keptFrames = 0;
    std::string error;

    static RunningLevel& shared() {
        sharedWindow(); // opened first, so that it is closed after the game
        static RunningLevel running;
        static const bool started = (running.start(), true);
        (void)started;
        return running;
    }

    game::GameLevelMgr* builder() { return game::GameLevelMgr::Existing(play->scene()); }
    game::Player* runner() { return builder() ? builder()->Own.get() : nullptr; }
    bool running() { return runner() && runner()->Data()->State == game::PlayerState::Move; }

    void start() {
        SdlWindow* window = sharedWindow();
        if (!window) {
            error = "no display with OpenGL ES 3 (run under xvfb-run)";
            return;
        }
        log::setStderrTraces(false);
        level = 5;
        if (const char* chosen = std::getenv("FROG_BENCH_LEVEL")) level = std::atoi(chosen);
        play = std::make_unique<test::PlayEngine>(test::PlayEngine::Options{},
                                                  std::make_unique<LentWindow>(*window));
        if (const char* handOver = std::getenv("FROG_BENCH_HANDOVER"))
            static_cast<GlesBackend&>(play->engine->renderer().backend())
                .setHandOverTriangles(std::atoi(handOver));
        play->instantiate("Scenes/Start");
        if (!play->runUntil([&] { return builder() && builder()->Own; }, 10.0)) {
            error = "the game did not build its first level";
            return;
        }
        builder()->LoadLevel(level);
        play->frames(1);
        play->engine->setPointerSource(std::make_unique<game::AutoPlayer>(play->scene(), 1));
        if (!play->runUntil([&] { return running(); }, play->now() + 10)) {
            error = "the bot did not start the run";
            return;
        }
        // Half of a level's run or so: the course ahead, the crowd around the runner.
        const double from = play->now();
        secondsIntoRun = 8;
        play->runUntil(
            [&] {
                ++runFrames;
                keptFrames += play->engine->renderer().stats().collectsKept;
                return !running() || play->now() >= from + secondsIntoRun;
            },
            from + 60);
        if (!running()) error = "the run ended before " + std::to_string(secondsIntoRun) + " s";
    }

    // The picture of the game's frame as Engine::frame draws it after its steps: the UI's draw lists,
    // the cameras and the HUD, without advancing the game.
    double uiSeconds = 0;
    void draw() {
        engine::Engine& e = *play->engine;
        const double t0 = wallSeconds();
        const std::vector<UiDrawList>& lists = e.ui().buildDrawLists(e.display().size());
        uiSeconds = wallSeconds() - t0;
        e.renderer().setScreen(e.display().size(), e.display().framebufferViewport());
        const std::vector<int>& orders = e.ui().drawListOrders();
        for (std::size_t i = 0; i < lists.size(); ++i)
            e.renderer().submitUi(lists[i], orders[i]);
        e.renderer().render(e.scene());
    }
    void present() {
        play->engine->display().present();
        static_cast<GlesBackend&>(play->engine->renderer().backend()).finish();
    }
    void frame() {
        draw();
        present();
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
    reportFrame(state, *stage.renderer, [&] { stage.draw(busy); });
}

// The yardstick: what the window costs with nothing drawn, the clear and the multisampled present.
void bareFrame(SdlWindow& window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.45f, 0.72f, 0.98f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.present();
    glFinish();
}

void BM_BareClearAndPresent(benchmark::State& state) {
    SdlWindow* window = sharedWindow();
    if (!window) return state.SkipWithError("no display with OpenGL ES 3 (run under xvfb-run)");
    for (int i = 0; i < 5; ++i)
        bareFrame(*window);
    const double from = threadSeconds();
    for (auto _ : state)
        bareFrame(*window);
    reportCallingThread(state, from);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    state.counters["samples"] = samples;
}

// A frame of a running level, drawn again and again as it stands mid-run.
void BM_RunningLevelFrame(benchmark::State& state) {
    RunningLevel& level = RunningLevel::shared();
    if (!level.error.empty()) return state.SkipWithError(level.error.c_str());
    for (int i = 0; i < 5; ++i)
        level.frame();
    const double from = threadSeconds();
    for (auto _ : state)
        level.frame();
    reportCallingThread(state, from);
    // FROG_BENCH_SCREENSHOT=FILE.png: the frame measured, to look at.
    if (const char* shot = std::getenv("FROG_BENCH_SCREENSHOT")) {
        level.draw();
        level.play->engine->renderer().saveScreenshot(level.play->engine->files(), shot);
    }
    reportFrame(state, level.play->engine->renderer(), [&] { level.draw(); });
    state.counters["level"] = level.level;
    state.counters["handOver"] =
        static_cast<GlesBackend&>(level.play->engine->renderer().backend()).handOverTriangles();
    state.counters["runKeptShare"] = level.runFrames ? double(level.keptFrames) / level.runFrames : 0;
}

// The level's frame and the bare clear taken in turn, a pair an iteration: the machine's load changes
// from one minute to the next (other builds, other benches), and two figures measured one after the
// other carry that change into their ratio. Reports the ratio of the medians of the pairs' figures,
// by wall time and by the process's CPU time, beside the two medians.
void BM_RunningLevelFrameAgainstBare(benchmark::State& state) {
    RunningLevel& level = RunningLevel::shared();
    if (!level.error.empty()) return state.SkipWithError(level.error.c_str());
    SdlWindow& window = *sharedWindow();
    for (int i = 0; i < 5; ++i) {
        bareFrame(window);
        level.frame();
    }
    std::vector<double> bareWall, bareCpu, frameWall, frameCpu, drawWall, drawThread, uiWall;
    for (auto _ : state) {
        const double wall0 = wallSeconds(), cpu0 = processSeconds();
        bareFrame(window);
        const double wall1 = wallSeconds(), cpu1 = processSeconds(), thread1 = threadSeconds();
        level.draw();
        const double drawn = wallSeconds(), thread2 = threadSeconds();
        level.present();
        const double wall2 = wallSeconds(), cpu2 = processSeconds();
        bareWall.push_back(wall1 - wall0);
        bareCpu.push_back(cpu1 - cpu0);
        frameWall.push_back(wall2 - wall1);
        frameCpu.push_back(cpu2 - cpu1);
        drawWall.push_back(drawn - wall1);
        drawThread.push_back(thread2 - thread1);
        uiWall.push_back(level.uiSeconds);
    }
    state.counters["uiMs"] = median(uiWall) * 1e3;
    if (bareWall.empty()) return;
    state.counters["bareMs"] = median(bareWall) * 1e3;
    state.counters["frameMs"] = median(frameWall) * 1e3;
    state.counters["wallRatio"] = median(frameWall) / median(bareWall);
    state.counters["cpuRatio"] = median(frameCpu) / median(bareCpu);
    state.counters["drawMs"] = median(drawWall) * 1e3;
    state.counters["drawThreadMs"] = median(drawThread) * 1e3;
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

BENCHMARK(BM_BareClearAndPresent)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningLevelFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningLevelFrameAgainstBare)
    ->MeasureProcessCPUTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300MeshesFogUi)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300MeshesFogUi24Flags)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

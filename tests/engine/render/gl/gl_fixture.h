#pragma once
// A real window with an OpenGL ES renderer for drawing tests: on the display (under xvfb-run -a -s
// "-screen 0 1280x1024x24" in CI), else offscreen through EGL; the test skips when neither works.

#include "engine/core/scene.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>
#include <memory>

namespace test {

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WindowOptions options;
        options.title = "render test";
        options.vsync = false;
        options.targetFrameRate = 0;
        window = engine::SdlWindow::open(options);
        if (!window) {
            options.offscreen = true; // no display: draw through EGL without one
            window = engine::SdlWindow::open(options);
        }
        if (!window) GTEST_SKIP() << "no display and no offscreen OpenGL ES 3 (run under xvfb-run)";
        renderer = engine::Renderer::createGles();
        if (!renderer) GTEST_SKIP() << "the display offers no usable OpenGL ES 3 context";
        renderer->setScreen(window->size(), window->framebufferViewport());
        scene.setService<engine::Renderer>(renderer.get());
    }
    void TearDown() override {
        scene.setService<engine::Renderer>(nullptr);
        scene.clear();
        renderer.reset();
        window.reset();
    }

    // Runs `frames` frames of `dt` seconds: steps, render (and present all but the last, so the last
    // frame can still be read back).
    void runFrames(int frames, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) {
            scene.time().advance(dt);
            scene.runPendingStarts();
            scene.runUpdates();
            scene.runLateUpdates();
            scene.destroyPending();
            renderer->render(scene);
            if (i + 1 < frames) window->present();
        }
    }

    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Scene scene;
};

// The pixel at (x, y) counted from the bottom left of a picture whose rows run from the top.
inline engine::Color pixelAt(const engine::Texture& t, int x, int yFromBottom) {
    const std::uint8_t* p =
        &t.pixels[(std::size_t(t.height - 1 - yFromBottom) * std::size_t(t.width) + std::size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

inline bool near(const engine::Color& a, const engine::Color& b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace test

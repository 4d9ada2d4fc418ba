#include "engine/runtime/engine.h"

#include <algorithm>
#include <thread>

namespace engine {

Engine::Engine(std::unique_ptr<Display> display, EngineOptions options)
    : m_options(options), m_display(std::move(display)), m_scene(std::make_unique<Scene>(options.seed)) {
    m_scene->setService<Pointer>(&m_pointer);
    m_scene->setService<Display>(m_display.get());
    m_scene->setService<Engine>(this);
    m_tweens = std::make_unique<Tweens>(*m_scene);
}

Engine::~Engine() {
    m_scene->clear(); // every onDestroy runs while the subsystems still exist
    m_scene.reset();
}

void Engine::frame() {
    m_scene->time().advance(nextFrameSeconds());
    readInput();
    m_scene->runPendingStarts();
    m_scene->runUpdates();
    m_tweens->stepSequencesAndTimers();
    m_tweens->stepTweens();
    m_scene->runLateUpdates();
    m_scene->destroyPending();
    m_display->present();
    paceFrame();
}

double Engine::nextFrameSeconds() {
    if (m_options.fixedStep) return m_options.fixedDt;
    auto now = std::chrono::steady_clock::now();
    double seconds = m_firstFrame ? 1.0 / std::max(1, m_scene->time().targetFrameRate())
                                  : std::chrono::duration<double>(now - m_lastFrame).count();
    m_firstFrame = false;
    m_lastFrame = now;
    // A long stall (a dragged window, a debugger) must not leap the game forward.
    return std::min(seconds, 0.1);
}

void Engine::readInput() {
    m_pointer.beginFrame();
    double now = m_scene->time().realtimeSinceStartup();
    if (!m_display->pollEvents(m_pointer, now)) m_running = false;
    if (m_script) m_script->applyDue(m_pointer, now);
}

void Engine::paceFrame() {
    if (m_options.fixedStep) return;
    int fps = m_scene->time().targetFrameRate();
    if (fps <= 0) return;
    auto frameEnd = m_lastFrame + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(frameEnd);
}

} // namespace engine

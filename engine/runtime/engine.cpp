#include "engine/runtime/engine.h"

#include "engine/audio/audio_components.h"
#include "engine/motion/animation_components.h"
#include "engine/physics/physics_components.h"
#include "engine/ui/ui_components.h"

#include <algorithm>
#include <thread>

namespace engine {

Engine::Engine(std::unique_ptr<Display> display, EngineOptions options)
    : m_options(options), m_resources(m_files, options.assetsFolder, options.overlayFolder),
      m_templates(m_resources, m_registry),
      m_preferences(
          std::make_unique<Preferences>(m_files, options.dataFolder.empty() ? "." : options.dataFolder)),
      m_display(std::move(display)), m_scene(std::make_unique<Scene>(options.seed)) {
    m_resources.setGeneratedFolder(options.generatedFolder);
    m_scene->setService<FileSystem>(&m_files);
    m_scene->setService<Resources>(&m_resources);
    m_scene->setService<ComponentRegistry>(&m_registry);
    m_scene->setService<TemplateLibrary>(&m_templates);
    m_scene->setService<Preferences>(m_preferences.get());
    m_scene->setService<Pointer>(&m_pointer);
    m_scene->setService<Display>(m_display.get());
    m_scene->setService<Engine>(this);
    m_tweens = std::make_unique<Tweens>(*m_scene);

    m_animation = std::make_unique<AnimationSystem>(*m_scene);
    m_animation->useResources(m_resources);
    registerAnimationComponents(m_registry);

    m_physics = std::make_unique<PhysicsWorld>(*m_scene);
    registerPhysicsComponents(m_registry);

    m_ui = std::make_unique<UiSystem>(m_display->size());
    m_ui->attach(*m_scene);
    m_ui->setResources(&m_resources);
    registerUiComponents(m_registry);

    m_audio = std::make_unique<AudioSystem>(AudioSystem::openBackend(m_display->headless()));
    m_audio->attach(*m_scene);
    m_audio->setResources(&m_resources);
    registerAudioComponents(m_registry);
}

Engine::~Engine() {
    m_scene->clear(); // every onDestroy runs while the subsystems still exist
    // Subsystems unregister from the scene as they go, so they go before it, newest first.
    m_physics.reset();
    m_animation.reset();
    m_audio.reset();
    m_ui.reset();
    m_tweens.reset();
    m_scene.reset();
}

void Engine::frame() {
    m_scene->time().advance(nextFrameSeconds());
    readInput();
    m_scene->runPendingStarts();
    m_scene->runUpdates();
    m_tweens->stepSequencesAndTimers();
    m_tweens->stepTweens();
    m_animation->step();
    m_physics->detectTriggers();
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
    m_audio->update(m_scene->time().unscaledDeltaTime());
    m_ui->processPointer(m_pointer);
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

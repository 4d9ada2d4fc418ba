#include "engine/runtime/engine.h"

#include "engine/audio/audio_components.h"
#include "engine/core/log.h"
#include "engine/motion/animation_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_components.h"

#include <algorithm>

namespace engine {

Engine::Engine(std::unique_ptr<Display> display, EngineOptions options)
    : m_options(options), m_resources(m_files, options.assetsFolder, options.overlayFolder),
      m_templates(m_resources, m_registry),
      m_preferences(
          std::make_unique<Preferences>(m_files, options.dataFolder.empty() ? "." : options.dataFolder)),
      m_display(std::move(display)), m_clock(options.simulationStep),
      m_scene(std::make_unique<Scene>(options.seed)) {
    m_resources.setGeneratedFolder(options.generatedFolder);
    m_sourceEvents.reserve(16); // a frame's pointer events from a scripted source: no growth at a first press
    m_scene->setService<FileSystem>(&m_files);
    m_scene->setService<Resources>(&m_resources);
    m_scene->setService<ComponentRegistry>(&m_registry);
    m_scene->setService<TemplateLibrary>(&m_templates);
    m_scene->setService<Preferences>(m_preferences.get());
    m_scene->setService<Pointer>(&m_pointer);
    m_scene->setService<Keyboard>(&m_keyboard);
    m_network.setForcedOffline(options.offline);
    m_scene->setService<NetworkReachability>(&m_network);
    m_scene->setService<Display>(m_display.get());
    m_scene->setService<Engine>(this);
    m_tweens = std::make_unique<Tweens>(*m_scene);

    m_animation = std::make_unique<AnimationSystem>(*m_scene);
    m_animation->useResources(m_resources);
    m_animation->setViewSource([this]() -> std::optional<ViewFrustum> {
        Camera* camera = mainCamera();
        if (!camera) return std::nullopt;
        return camera->frustum();
    });
    registerAnimationComponents(m_registry);

    m_physics = std::make_unique<PhysicsWorld>(*m_scene);
    registerPhysicsComponents(m_registry);

    m_renderer = m_display->drawsWithGpu() ? Renderer::createGles() : Renderer::createNull();
    m_scene->setService<Renderer>(m_renderer.get());
    m_renderer->setResources(&m_resources);
    registerRenderComponents(m_registry);

    m_ui = std::make_unique<UiSystem>(m_display->size());
    m_ui->attach(*m_scene);
    m_ui->setResources(&m_resources);
    m_ui->setDecodesPixels(m_display->drawsWithGpu()); // a screen that draws nothing reads no image
    registerUiComponents(m_registry);

    m_audio = std::make_unique<AudioSystem>(AudioSystem::openBackend(m_display->headless()));
    m_audio->attach(*m_scene);
    m_audio->setResources(&m_resources);
    registerAudioComponents(m_registry);
}

Engine::~Engine() {
    m_scene->clear(); // every onDestroy runs while the subsystems still exist
    // Subsystems unregister from the scene as they go, so they go before it, newest first.
    m_renderer.reset();
    m_physics.reset();
    m_animation.reset();
    m_audio.reset();
    m_ui.reset();
    m_tweens.reset();
    m_scene.reset();
}

void Engine::frame() {
    m_lastFrameSeconds = nextFrameSeconds();
    ++m_framesShown;
    m_stepsOfLastFrame = m_clock.stepsFor(m_lastFrameSeconds);
    for (int i = 0; i < m_stepsOfLastFrame && m_running; ++i) {
        // The drawing lays the UI out after the last step; between steps it is laid out here, so each
        // step's pointer meets the UI as the step before left it, as at one step a frame.
        if (i > 0) m_ui->layOut(m_display->size());
        step();
    }
    render();
    m_display->present();
}

void Engine::step() {
    m_scene->time().advance(m_clock.step());
    readInput();
    m_scene->runPendingStarts();
    m_scene->runUpdates();
    m_tweens->stepSequencesAndTimers();
    m_tweens->stepTweens();
    m_animation->step();
    m_physics->detectTriggers();
    m_scene->runLateUpdates();
    m_scene->destroyPending();
}

Camera* Engine::mainCamera() {
    // Looked up again only when the one found last is gone, off or untagged: a search walks the scene.
    Camera* camera = m_mainCamera.get();
    if (!camera || !camera->isActiveAndEnabled() || !camera->object().compareTag("MainCamera")) {
        camera = Camera::main(*m_scene);
        m_mainCamera = camera;
    }
    return camera;
}

double Engine::nextFrameSeconds() {
    if (!m_options.measureFrameTime) return m_options.frameTime;
    auto now = std::chrono::steady_clock::now();
    double seconds = m_firstFrame ? 1.0 / std::max(1, m_scene->time().targetFrameRate())
                                  : std::chrono::duration<double>(now - m_lastFrame).count();
    m_firstFrame = false;
    m_lastFrame = now;
    // A long stall (a dragged window, a debugger) must not leap the game forward: at most six steps.
    return std::min(seconds, 0.1);
}

void Engine::readInput() {
    m_pointer.beginFrame();
    m_keyboard.beginFrame();
    double now = m_scene->time().realtimeSinceStartup();
    if (!m_display->pollEvents(m_pointer, now)) m_running = false;
    m_display->takeKeys(m_keyboard);
    if (m_script) m_script->applyDue(m_pointer, now);
    if (m_source) {
        m_sourceEvents.clear();
        m_source->emit(now, m_pointer, m_sourceEvents);
        for (PointerEvent& event : m_sourceEvents) {
            event.time = now;
            m_pointer.apply(event);
        }
    }
    m_audio->update(m_scene->time().unscaledDeltaTime());
    m_ui->processPointer(m_pointer);
}

void Engine::render() {
    // The headless screen shows nothing: drawing it would only cost time (cameras rendered on request,
    // such as a photo capture, still draw). The UI is laid out all the same, for what reads its rects.
    if (!m_display->drawsWithGpu()) {
        m_ui->layOut(m_display->size());
        return;
    }
    const std::vector<UiDrawList>& lists = m_ui->buildDrawLists(m_display->size()); // also lays the UI out
    m_renderer->setScreen(m_display->size(), m_display->framebufferViewport());
    const std::vector<int>& orders = m_ui->drawListOrders();
    for (std::size_t i = 0; i < lists.size(); ++i)
        m_renderer->submitUi(lists[i], orders[i]);
    m_renderer->render(*m_scene);
    takeDueScreenshots();
    // A window paces itself to the game's frame rate; a headless run goes as fast as it can.
    m_display->setTargetFrameRate(m_options.measureFrameTime ? m_scene->time().targetFrameRate() : 0);
}

void Engine::scheduleScreenshot(std::string path, double gameTime) {
    m_screenshots.push_back({std::move(path), gameTime});
}

void Engine::takeDueScreenshots() {
    double now = m_scene->time().time();
    for (std::size_t i = 0; i < m_screenshots.size();) {
        if (m_screenshots[i].gameTime > now + 1e-9) {
            ++i;
            continue;
        }
        if (m_renderer->saveScreenshot(m_files, m_screenshots[i].path))
            log::tracef("screenshot ", m_screenshots[i].path, " at ", now, " s");
        else
            ++m_failedScreenshots;
        m_screenshots.erase(m_screenshots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace engine

#pragma once
// The engine: owns the scene and every subsystem, and runs each frame as fixed simulation steps, each
// in a fixed order, then draws the last step. Nothing else runs a frame or a step; `frame()` and
// `step()` read top to bottom in that order.

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/io/file_system.h"
#include "engine/io/object_template.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "engine/motion/animation_system.h"
#include "engine/motion/tweens.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/display.h"
#include "engine/platform/keyboard.h"
#include "engine/platform/network.h"
#include "engine/platform/pointer.h"
#include "engine/platform/pointer_source.h"
#include "engine/platform/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

struct EngineOptions {
    // How long each displayed frame lasts: `frameTime` seconds (headless runs and tests), or the
    // measured real time (a window). Either way the game advances in whole steps of `simulationStep`.
    bool measureFrameTime = false;
    double frameTime = 1.0 / 60.0;
    double simulationStep = kSimulationStep;
    std::uint32_t seed = 1;
    std::string assetsFolder;    // packaged resources
    std::string generatedFolder; // resources made by the build's tools
    std::string overlayFolder;   // searched first; may be empty
    std::string dataFolder;      // preferences and other per-user files
    bool offline = false;        // report the network as unreachable
};

class Engine {
public:
    Engine(std::unique_ptr<Display> display, EngineOptions options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Scene& scene() { return *m_scene; }
    Tweens& tweens() { return *m_tweens; }
    FileSystem& files() { return m_files; }
    Resources& resources() { return m_resources; }
    ComponentRegistry& registry() { return m_registry; }
    TemplateLibrary& templates() { return m_templates; }
    Preferences& preferences() { return *m_preferences; }
    UiSystem& ui() { return *m_ui; }
    AudioSystem& audio() { return *m_audio; }
    AnimationSystem& animation() { return *m_animation; }
    PhysicsWorld& physics() { return *m_physics; }
    Renderer& renderer() { return *m_renderer; }
    NetworkReachability& network() { return m_network; }

    // Writes a PNG of the screen in the first frame whose game time reaches `gameTime`.
    void scheduleScreenshot(std::string path, double gameTime);
    // Screenshots that could not be written (each also gave an error line).
    int failedScreenshots() const { return m_failedScreenshots; }
    bool screenshotsPending() const { return !m_screenshots.empty(); }
    Display& display() { return *m_display; }
    const Pointer& pointer() const { return m_pointer; }
    // The keys pressed this frame (developer keys of a window; none headless).
    const Keyboard& keyboard() const { return m_keyboard; }
    // Pointer events from the display and the script are kept from now on (Pointer::recorded()).
    void recordInput() { m_pointer.startRecording(); }
    // Pointer events from a file, applied as real time reaches them (on top of the display's own).
    void setScriptedInput(ScriptedInput input) { m_script = std::move(input); }
    // The scripted input, or none.
    const ScriptedInput* scriptedInput() const { return m_script ? &*m_script : nullptr; }
    // Pointer events from a source asked in every input step (after the display and the script); the
    // engine keeps it until replaced. None removes it.
    void setPointerSource(std::unique_ptr<PointerSource> source) { m_source = std::move(source); }

    // One displayed frame: as many simulation steps as its time holds (none, one or several), then the
    // picture of the last step.
    void frame();
    // The steps the last frame ran.
    int stepsOfLastFrame() const { return m_stepsOfLastFrame; }
    // Frames shown since launch, and the real seconds the last one took (fixed headless).
    std::int64_t framesShown() const { return m_framesShown; }
    double lastFrameSeconds() const { return m_lastFrameSeconds; }
    bool running() const { return m_running; }
    void requestQuit() { m_running = false; }

private:
    // One simulation step of `simulationStep` seconds: input to end-of-frame destruction.
    void step();
    double nextFrameSeconds();
    // The scene's main camera, kept between frames.
    Camera* mainCamera();
    void readInput();
    void render();
    void takeDueScreenshots();

    struct PendingScreenshot {
        std::string path;
        double gameTime;
    };

    EngineOptions m_options;
    PosixFileSystem m_files;
    Resources m_resources;
    ComponentRegistry m_registry;
    TemplateLibrary m_templates;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<Display> m_display;
    Pointer m_pointer;
    Keyboard m_keyboard;
    NetworkReachability m_network;
    std::optional<ScriptedInput> m_script;
    std::unique_ptr<PointerSource> m_source;
    std::vector<PointerEvent> m_sourceEvents; // reused every frame
    bool m_running = true;
    StepClock m_clock;
    int m_stepsOfLastFrame = 0;
    std::int64_t m_framesShown = 0;
    double m_lastFrameSeconds = 0;
    std::chrono::steady_clock::time_point m_lastFrame;
    bool m_firstFrame = true;
    // Subsystems outlive the scene's objects: their onDestroy may still reach them.
    std::unique_ptr<Tweens> m_tweens;
    std::unique_ptr<AnimationSystem> m_animation;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::unique_ptr<Renderer> m_renderer; // after the display: its GPU context must outlive it
    Handle<Camera> m_mainCamera;          // what culling animators are tested against
    std::vector<PendingScreenshot> m_screenshots;
    int m_failedScreenshots = 0;
    std::unique_ptr<UiSystem> m_ui;
    std::unique_ptr<AudioSystem> m_audio;
    // Declared last so it goes first: components' onDestroy may still reach the subsystems above.
    std::unique_ptr<Scene> m_scene;
};

} // namespace engine

#pragma once
// A headless engine with the game's components and packaged assets (plus the build's generated ones),
// an optional overlay folder searched first for test fixtures, and scripted pointer presses. The
// machine's network never decides a test: the reachability service is removed (counts as online) unless
// a test asks for offline. Test programs that include it define FROG_ASSETS_DIR and
// FROG_GENERATED_ASSETS_DIR (tests/CMakeLists.txt).

#include "engine/runtime/engine.h"
#include "game/ads/analytics.h"
#include "game/core/project.h"
#include "game/play/play_components.h"
#include "tests/engine/io/io_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

// Analytics events kept in memory.
struct RecordedAnalytics : game::AnalyticsSink {
    std::vector<game::AnalyticsEvent> events;
    void Send(const game::AnalyticsEvent& e) override { events.push_back(e); }
};

class PlayEngine {
public:
    struct Options {
        bool offline = false;
        std::uint32_t seed = 1;
    };
    PlayEngine() : PlayEngine(Options{}) {}
    // `display` stands in for the headless screen (a test's that feeds keys, say).
    explicit PlayEngine(Options options, std::unique_ptr<engine::Display> display = nullptr) {
        engine::EngineOptions o;
        o.seed = options.seed;
        o.assetsFolder = FROG_ASSETS_DIR;
        o.generatedFolder = FROG_GENERATED_ASSETS_DIR;
        o.overlayFolder = overlay.path();
        o.dataFolder = data.path();
        o.offline = options.offline;
        if (!display) display = std::make_unique<engine::HeadlessDisplay>();
        engine = std::make_unique<engine::Engine>(std::move(display), o);
        game::registerPlayComponents(engine->registry());
        engine->scene().setService<game::AnalyticsSink>(&analytics);
        if (!options.offline) engine->scene().setService<engine::NetworkReachability>(nullptr);
    }
    ~PlayEngine() { engine.reset(); }

    engine::Scene& scene() { return engine->scene(); }
    // A fixture resource in the overlay folder, found before the packaged one of the same path.
    void overlayText(const std::string& path, const std::string& json) {
        overlay.write(path + ".json", json);
        if (path == "Project") game::Project::Forget(); // the game reads it once
    }
    engine::Object* instantiate(const std::string& path) {
        return engine->templates().instantiate(path, scene());
    }

    double now() { return scene().time().realtimeSinceStartup(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame();
    }
    // Runs frames until `seconds` of real time have passed since launch.
    void runUntil(double seconds) {
        while (now() < seconds - 1e-9)
            engine->frame();
    }
    template <class Done>
    bool runUntil(Done done, double limitSeconds) {
        while (!done()) {
            if (now() > limitSeconds) return false;
            engine->frame();
        }
        return true;
    }

    // Pointer events (window pixels, origin bottom left) applied as real time reaches them.
    void script(std::vector<engine::PointerEvent> events) {
        engine->setScriptedInput(engine::ScriptedInput(std::move(events)));
    }
    static std::vector<engine::PointerEvent> tap(double t, engine::Vec2 at, double hold = 0.05) {
        return {{t, engine::PointerEvent::Type::Down, at}, {t + hold, engine::PointerEvent::Type::Up, at}};
    }

    TempFolder overlay;
    TempFolder data;
    RecordedAnalytics analytics;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace test

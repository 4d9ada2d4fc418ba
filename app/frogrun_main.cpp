// frogrun: the game. Reads the command line, prepares the data folder and the log, builds the
// engine with a window or the headless screen, loads the start scene and runs frames until told to stop
// (or, with --runs, until that many runs have ended). With --autoplay a bot plays through the pointer.
// Built as the browser page (FROG_BROWSER_PAGE, app/web/), the display is the page's canvas and the
// browser's frame callback runs the frames.

#include "app/install_paths.h"
#include "app/options.h"
#include "app/startup_checks.h"
#ifndef __EMSCRIPTEN__
#include "app/window_setup.h"
#endif
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/stop_request.h"
#include "engine/io/preferences.h"
#include "engine/platform/crash_report.h"
#include "engine/platform/data_folder.h"
#if defined(FROG_BROWSER_PAGE)
#include "engine/platform/web/web_display.h"

#include <emscripten.h>
#elif !defined(__EMSCRIPTEN__)
#include "engine/platform/sdl/sdl_window.h"
#endif
#include "engine/render/demo_scene.h"
#include "engine/runtime/engine.h"
#include "game/ads/analytics.h"
#include "game/ads/test_ad_network.h"
#include "game/authoring/dev_launch.h"
#include "game/authoring/dev_panel.h"
#include "game/bot/auto_player.h"
#include "game/bot/keyboard_player.h"
#include "game/bot/run_report.h"
#include "game/bot/session_stats.h"
#include "game/core/dev_screens.h"
#include "game/play/play_components.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>

namespace {

constexpr const char* kGameName = "FrogRun";
constexpr const char* kStartScene = "Scenes/Start";
constexpr const char* kDemoOverlay = "Demo/Overlay";
// A bot that has seen no result for this long (real seconds) is stuck: the session ends with an error.
constexpr double kBotResultLimit = 600;
// A replay whose events have all been played and that has seen no result for this long (real seconds since
// the later of its last event and the last result) ran out of input: nothing will press for the next run.
constexpr double kReplayRunOutLimit = 60;

// SIGINT and SIGTERM: the run ends at the next frame boundary, so the recording is still written, and a
// long load under way (a large --input file) gives up at once.
volatile std::sig_atomic_t g_stopRequested = 0;
void requestStop(int) {
    g_stopRequested = 1;
    engine::requestStop();
}

std::string dataFolderOf(const app::Options& options) {
    std::string folder =
        options.dataDir.empty() ? engine::defaultDataFolder(kGameName, kGameName) : options.dataDir;
    return folder.empty() ? "." : folder;
}

bool makeDataFolder(engine::FileSystem& files, const std::string& folder) {
    engine::IoStatus made = files.makeDirectories(folder);
    if (!made) std::cerr << "frogrun: --data-dir " << folder << ": " << made.reason() << "\n";
    return made.ok();
}

// The session's seed: --seed, else the recording's being replayed, else 1 headless (a run is the same run
// every time) and the clock in a window (every session a new one).
std::uint32_t sessionSeed(const app::Options& options, const std::optional<engine::ScriptedInput>& script,
                          const char*& from) {
    if (options.seedGiven) {
        from = "--seed";
        return options.seed;
    }
    if (script && script->seed()) {
        from = "the recording";
        return *script->seed();
    }
    if (options.headless) {
        from = "the headless default";
        return options.seed;
    }
    from = "the clock";
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                 std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

// The session's pointer input in the scripted-input format with its seed, replaced atomically.
bool writeRecording(engine::Engine& engine, const std::string& path, std::uint32_t seed) {
    std::string text = engine::formatScriptedInput(engine.pointer().recorded(), seed);
    if (engine::IoStatus written = engine::writeFileAtomic(engine.files(), path, text); !written) {
        engine::log::errorf("the recording cannot be written: ", written.reason());
        std::cerr << "frogrun: --record " << path << " cannot be written: " << written.reason() << "\n";
        return false;
    }
    engine::log::tracef("recorded ", engine.pointer().recorded().size(), " pointer events in ", path);
    return true;
}

// The wipe of --reset-data is not among them: it happens before the game starts (wipeSavedData).
game::DevLaunchRequest devRequestOf(const app::Options& options) {
    game::DevLaunchRequest request;
    request.level = options.level;
    request.money = options.money;
    request.openScreen = options.openScreen;
    return request;
}

// The developer tools on the game: the F2 panel, and the command line's requests.
game::DevLaunch& addDevTools(engine::Scene& scene, const app::Options& options) {
    engine::Object& tools = scene.createObject("DevTools");
    tools.addComponent<game::DevPanel>();
    auto& launch = tools.addComponent<game::DevLaunch>();
    launch.Request = devRequestOf(options);
    return launch;
}

#ifdef __EMSCRIPTEN__
// The page's canvas (the browser page), or the headless screen (under node, where no GPU draws).
std::unique_ptr<engine::Display> openDisplay(const app::Options& options) {
    const engine::Vec2 screen{float(options.screenWidth), float(options.screenHeight)};
    if (options.headless && options.screenshots.empty())
        return std::make_unique<engine::HeadlessDisplay>(screen);
#ifdef FROG_BROWSER_PAGE
    engine::WebDisplayOptions page;
    page.logicalSize = screen;
    return engine::WebDisplay::open(page);
#else
    return nullptr; // under node: no GPU to draw screenshots on
#endif
}
#else
// A window for a person: titled, with the frog's icon, where the last session left it or as large as
// the display allows. Headless runs have none, unless they take screenshots, which then draw on an
// offscreen surface of the logical size (no display, no audio device).
std::unique_ptr<engine::Display> openDisplay(const app::Options& options, engine::FileSystem& files,
                                             const app::GameFolders& folders, const std::string& dataFolder,
                                             engine::SdlWindow*& window) {
    window = nullptr;
    const engine::Vec2 screen{float(options.screenWidth), float(options.screenHeight)};
    if (options.headless && options.screenshots.empty())
        return std::make_unique<engine::HeadlessDisplay>(screen);
    engine::WindowOptions windowOptions;
    if (options.headless)
        windowOptions.offscreen = true;
    else
        windowOptions = app::gameWindowOptions(files, folders, dataFolder);
    windowOptions.title = kGameName;
    windowOptions.logicalSize = screen;
    std::unique_ptr<engine::SdlWindow> opened = engine::SdlWindow::open(windowOptions);
    if (opened && !options.headless) window = opened.get();
    return opened;
}
#endif

#ifndef __EMSCRIPTEN__
// A build with AddressSanitizer frees everything at exit, so its leak check still sees what was not freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreeEverythingAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFreeEverythingAtExit = true;
#else
constexpr bool kFreeEverythingAtExit = false;
#endif
#else
constexpr bool kFreeEverythingAtExit = false;
#endif

// A headless session without a window ends without tearing its scene, engine and caches down object by
// object: the operating system takes the whole memory back at once, a few milliseconds sooner in a
// one-level process. Nothing is lost by it: saves are written durably as they happen, the log is closed
// by then, analytics and run lines are written as they come (the streams are flushed here). A window or a
// sound device is closed in order, by the destructors.
void endHeadlessSession(const app::Options& options, int status) {
    if (kFreeEverythingAtExit || !options.headless || !options.screenshots.empty()) return;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
#endif

#ifdef FROG_BROWSER_PAGE
// The browser calls back once a frame; main has returned to it by then, but its locals stay (the loop
// is entered by unwinding the stack without destroying them). When the session ends, the page is told
// its exit status.
int runFrames(const std::function<bool()>& frame, const std::function<int()>& finish) {
    static std::function<bool()> s_frame;
    static std::function<int()> s_finish;
    s_frame = frame;
    s_finish = finish;
    emscripten_set_main_loop(
        [] {
            if (s_frame()) return;
            emscripten_cancel_main_loop();
            emscripten_force_exit(s_finish());
        },
        0, true);
    return 0; // not reached
}
#else
// Frames until the session ends; the exit status.
int runFrames(const std::function<bool()>& frame, const std::function<int()>& finish) {
    while (frame()) {
    }
    return finish();
}
#endif

// --reset-data: every stored preference goes before the start scene reads the record, so the session is
// the one a fresh data folder gives. Wiped once the game is up, the boot would already have built the
// saved level, and the random generator would carry that build into every later course.
bool wipeSavedData(engine::Preferences& preferences) {
    preferences.deleteAll();
    if (!preferences.save()) {
        std::cerr << "frogrun: --reset-data: the emptied preferences could not be written (see the log)\n";
        return false;
    }
    engine::log::trace("the saved data is wiped; back to level 1");
    return true;
}

// True once a scripted input has played its last event and neither it nor a result came for `limit`
// seconds.
bool replayRanOut(const engine::Engine& engine, double lastResult, double limit) {
    const engine::ScriptedInput* script = engine.scriptedInput();
    if (!script || !script->finished()) return false;
    double lastEvent = script->events().empty() ? 0.0 : script->events().back().time;
    double now = const_cast<engine::Engine&>(engine).scene().time().realtimeSinceStartup();
    return now - std::max(lastEvent, lastResult) > limit;
}

bool shouldStop(const engine::Engine& engine, const app::Options& options, long frames) {
    if (options.frames && frames >= *options.frames) return true;
    if (options.seconds &&
        const_cast<engine::Engine&>(engine).scene().time().realtimeSinceStartup() >= *options.seconds - 1e-9)
        return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    app::ParseResult parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "frogrun: " << parsed.error << "\n\n" << app::usage();
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    if (options.version) {
        std::cout << app::versionLine() << "\n";
        return 0;
    }

    engine::log::setStderrTraces(options.verbose); // the log file gets every line either way

    // The screens opened by name; it outlives the engine, whose scene holds it as a service.
    game::DevScreens devScreens;
    game::registerDevScreens(devScreens);
    if (!options.openScreen.empty() && !devScreens.has(options.openScreen)) {
        std::string known;
        for (const std::string& name : devScreens.names())
            known += (known.empty() ? "" : ", ") + name;
        std::cerr << "frogrun: --open " << options.openScreen
                  << ": no such screen; known: " << (known.empty() ? "none" : known) << "\n";
        return 2;
    }

    std::string searched;
    std::optional<app::GameFolders> folders = app::locateGameFolders(app::programFolder(argv[0]), searched);
    if (!folders) {
        std::cerr << "frogrun: the game's assets are not beside the program (looked in " << searched
                  << "); reinstall the game\n";
        return 1;
    }

    // Everything is checked before the first write, so a bad flag leaves nothing behind.
    std::string dataFolder = dataFolderOf(options);
    if (std::string error = app::checkStartupPaths(options, dataFolder); !error.empty()) {
        std::cerr << "frogrun: " << error << "\n";
        return 2;
    }
    // The program's own files (input script, data folder, analytics); the engine has its own FileSystem for
    // the rest.
    engine::PosixFileSystem files;
    std::optional<engine::ScriptedInput> script;
    if (!options.inputFile.empty()) {
        script = engine::ScriptedInput::load(files, options.inputFile);
        if (!script && engine::stopRequested()) {
            std::cerr << "frogrun: stopped while reading --input " << options.inputFile << "\n";
            return 1;
        }
        if (!script) {
            std::cerr << "frogrun: --input " << options.inputFile << " cannot be used (see the line above)\n";
            return 2;
        }
    }
    if (!makeDataFolder(files, dataFolder)) return 2;
    std::string logFile = options.logFile.empty() ? dataFolder + "/frogrun.log" : options.logFile;
    engine::log::openFile(logFile);
    engine::installCrashReport(logFile);
    engine::log::tracef(app::versionLine(), " starting; data folder ", dataFolder);

    engine::EngineOptions engineOptions;
    engineOptions.measureFrameTime = !options.headless;
    engineOptions.frameTime = options.dt;
    const char* seedFrom = "";
    const std::uint32_t seed = sessionSeed(options, script, seedFrom);
    engine::log::tracef("seed ", seed, " (", seedFrom, ")");
    engineOptions.seed = seed;
    engineOptions.assetsFolder = folders->assets;
    engineOptions.generatedFolder = folders->generated;
    engineOptions.overlayFolder = options.assetsDir;
    engineOptions.dataFolder = dataFolder;
    engineOptions.offline = options.offline;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<engine::Display> display = openDisplay(options);
#else
    engine::SdlWindow* window = nullptr; // the engine owns it; kept to remember its placement at exit
    std::unique_ptr<engine::Display> display = openDisplay(options, files, *folders, dataFolder, window);
    if (!display && engine::SdlWindow::lastFailure() == engine::SdlWindow::OpenFailure::NoGles3) {
        std::cerr << "frogrun: " << app::kNoGlesMessage << "\n";
        engine::log::closeFile();
        return 1;
    }
#endif
    if (!display) {
        std::cerr << "frogrun: no window can be opened here (see the log); --headless runs without one\n";
        engine::log::closeFile();
        return 1;
    }
    // Before the engine, so it outlives the scene whose analytics service it is.
    game::JsonLinesAnalyticsSink analytics(files, dataFolder);
    game::AdNetworkChoice adChoice; // a service of the engine's scene, so made before it
    engine::Engine engine(std::move(display), engineOptions);
    game::registerPlayComponents(engine.registry());
    engine.scene().setService<game::AnalyticsSink>(&analytics);
    engine.scene().setService<game::DevScreens>(&devScreens);
    // Before the start scene: the flow controller reads it when it starts.
    if (!options.ads.empty()) {
        adChoice.mode = game::ParseAdNetworkMode(options.ads).value_or(game::AdNetworkMode::Instant);
        engine.scene().setService<game::AdNetworkChoice>(&adChoice);
    }
    if (script) engine.setScriptedInput(std::move(*script));
    if (!options.recordFile.empty()) engine.recordInput();
    for (const auto& shot : options.screenshots)
        engine.scheduleScreenshot(shot.file, shot.at);

    if (options.demo) {
        engine::buildDemoScene(engine.scene(), engine.renderer());
        if (!engine.templates().instantiate(kDemoOverlay, engine.scene())) {
            std::cerr << "frogrun: the demo overlay \"" << kDemoOverlay
                      << "\" cannot be loaded (see the log)\n";
            engine::log::closeFile();
            return 1;
        }
    }
    const bool wiped = options.demo || !options.resetData || wipeSavedData(engine.preferences());
    if (!options.demo && !engine.templates().instantiate(kStartScene, engine.scene())) {
        std::cerr << "frogrun: the start scene \"" << kStartScene << "\" cannot be loaded (see the log)\n";
        engine::log::closeFile();
        return 1;
    }

    game::DevLaunch* devLaunch = options.demo ? nullptr : &addDevTools(engine.scene(), options);
    engine::Handle<game::DevLaunch> launch(devLaunch);
    if (options.autoplay)
        engine.setPointerSource(std::make_unique<game::AutoPlayer>(engine.scene(), seed));
    else if (!options.demo)
        engine.setPointerSource(std::make_unique<game::KeyboardPlayer>(engine.scene()));
    const bool reportRuns = options.autoplay || options.runs;
    const int statsEvery = options.statsEvery.value_or(0);
    engine::Scene& scene = engine.scene();
    game::RunReport report(scene, options.runs.value_or(0), [&](const game::RunLine& line) {
        engine::log::trace(game::FormatRunLine(line));
        if (reportRuns) std::cout << game::FormatRunLine(line) << std::endl;
        // Taken as the result arrives, the same moment of every level, so the lines compare.
        if (statsEvery > 0 && line.run % statsEvery == 0) {
            std::string stats = game::FormatSessionStats(game::TakeSessionStats(scene, line.run));
            engine::log::trace(stats);
            std::cout << stats << std::endl;
        }
    });

    long frames = 0;
    bool stuck = false;
    bool ranOut = false;
    auto frame = [&] {
        if (!engine.running() || g_stopRequested || shouldStop(engine, options, frames)) return false;
        engine.frame();
        ++frames;
        report.AfterFrame();
        if (report.Finished()) return false;
        if (options.autoplay &&
            engine.scene().time().realtimeSinceStartup() - report.LastResultTime() > kBotResultLimit) {
            stuck = true;
            return false;
        }
        if (options.runs && replayRanOut(engine, report.LastResultTime(), kReplayRunOutLimit)) {
            ranOut = true;
            return false;
        }
        return true;
    };
    auto finish = [&] {
        engine::log::tracef("frogrun stopping after ", frames, " frames");
        int status = wiped ? 0 : 1;
        if (stuck) {
            engine::log::errorf("autoplay: no result for ", kBotResultLimit, " s; the game is stuck");
            std::cerr << "frogrun: --autoplay saw no result for " << kBotResultLimit
                      << " s: the game is stuck (see the log)\n";
            status = 1;
        } else if (ranOut) {
            engine::log::errorf("--input: every event played and no result for ", kReplayRunOutLimit,
                                " s after run ", report.Runs(), " of ", *options.runs, "; the input ran out");
            std::cerr << "frogrun: the --input events ran out after " << report.Runs() << " of the "
                      << *options.runs << " runs asked for (no result for " << kReplayRunOutLimit
                      << " s after the last event)\n";
            status = 1;
        } else if (options.runs && report.Runs() < *options.runs) {
            std::cerr << "frogrun: the session ended after " << report.Runs() << " of the " << *options.runs
                      << " runs asked for\n";
            status = 1;
        }
        if (report.ExtraResults() > 0) {
            std::cerr << "frogrun: " << report.ExtraResults()
                      << " run(s) gave a second result (see the log)\n";
            status = 1;
        }
#ifndef __EMSCRIPTEN__
        if (window) app::rememberWindow(files, dataFolder, *window);
#endif
        // The window's close button ends the loop like the end of a timed run: the recording is kept either
        // way.
        if (!options.recordFile.empty() && !writeRecording(engine, options.recordFile, seed)) status = 1;
        if (engine.failedScreenshots() > 0 || engine.screenshotsPending()) {
            std::cerr << "frogrun: "
                      << (engine.screenshotsPending() ? "the run ended before every --at time"
                                                      : "a screenshot could not be written")
                      << " (see the log)\n";
            status = 1;
        }
        if (launch && !launch->Request.Empty() && (!launch->Done() || launch->Failed())) {
            std::cerr << "frogrun: "
                      << (launch->Done() ? "a developer request was not carried out"
                                         : "the run ended before the game entered its first level, so the "
                                           "developer requests were not carried out")
                      << " (see the log)\n";
            status = 1;
        }
        engine::log::closeFile();
        return status;
    };
    const int status = runFrames(frame, finish);
#ifndef __EMSCRIPTEN__
    endHeadlessSession(options, status);
#endif
    return status;
}

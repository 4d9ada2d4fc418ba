// Heap allocations of every frame of an autoplayed session, set up as `frogrun --headless --autoplay`
// sets it up (analytics lines and the log written to a data folder, the machine's own network check,
// the bot's finger), from a fresh data folder until a run on level 20 has ended: levels 1 to 20 with
// the lottery, the snakes and every screen between runs. bench/allocation_counter.h counts every malloc
// of the process, the C library's own included.
//
// Each frame falls in one phase, by the game's messages it carried:
//   load    the frame that entered a level (a result screen's button): the level build
//   wait    the level standing built, before the start press
//   run     the start press through the last frame before the result, so the run's start and ending
//   result  the frame the result arrived in
//   screens the result's screens, up to the button that enters the next level
// The goal: none in any run frame, at most 10 on a result frame; the load's count is reported.
// Boot (the start scene up to the first level standing built) is reported apart.
//
// SESSION_ALLOC_TRACE=FILE writes the call stack of each allocation outside boot and load to FILE, one
// line per allocation (phase, then return addresses as module+offset), for addr2line to name, after a
// line "# frame N PHASE COUNT" for each frame that allocated.

#include "bench/allocation_counter.h"
#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/runtime/engine.h"
#include "game/ads/analytics.h"
#include "game/bot/auto_player.h"
#include "game/bot/run_report.h"
#include "game/flow/game_main.h"
#include "game/play/play_components.h"
#include "tests/engine/io/io_test_support.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <string>

namespace {

using namespace game;

enum Phase { Boot, Load, Wait, Run, Result, Screens, PhaseCount };
constexpr std::array<const char*, PhaseCount> kPhaseNames{"boot", "load", "wait", "run", "result", "screens"};

struct PhaseCounts {
    long long frames = 0, allocations = 0, max = 0, framesWithAny = 0;
    void add(long long n) {
        ++frames;
        allocations += n;
        max = std::max(max, n);
        if (n > 0) ++framesWithAny;
    }
};

// Which phase the frame just run belongs to, from the messages it carried.
struct PhaseTracker {
    bool entered = false, started = false, resulted = false;
    Phase current = Boot; // the phase the next frame without a message continues
    Phase classify() {
        Phase frame = current;
        if (resulted)
            frame = Result, current = Screens;
        else if (started)
            frame = Run, current = Run;
        else if (entered)
            frame = Load, current = Wait;
        entered = started = resulted = false;
        return frame;
    }
};

// Call stacks of the allocations of one frame, taken inside malloc into fixed storage.
namespace stacks {
constexpr int kDepth = 24, kPerFrame = 256;
void* frames[kPerFrame][kDepth];
int depths[kPerFrame];
int count = 0;
bool inside = false;
FILE* out = nullptr;
void take() {
    if (inside || count >= kPerFrame) return;
    inside = true;
    depths[count] = backtrace(frames[count], kDepth);
    ++count;
    inside = false;
}
void write(const char* phase, long long frame, long long made) {
    if (made > 0) std::fprintf(out, "# frame %lld %s %lld\n", frame, phase, made);
    for (int i = 0; i < count; ++i) {
        std::fprintf(out, "%s", phase);
        for (int d = 2; d < depths[i]; ++d) { // past take() and malloc
            Dl_info info;
            if (dladdr(frames[i][d], &info) && info.dli_fname)
                std::fprintf(out, " %s+%#lx", info.dli_fname,
                             (unsigned long)((char*)frames[i][d] - (char*)info.dli_fbase));
        }
        std::fprintf(out, "\n");
    }
}
} // namespace stacks

struct Session {
    std::array<PhaseCounts, PhaseCount> phases;
    int runs = 0, lastLevel = 0;
};

Session playSession(std::uint32_t seed, int lastLevel) {
    test::TempFolder data;
    engine::PosixFileSystem files;
    engine::log::setStderrTraces(false);
    engine::log::openFile(data.path() + "/frogrun.log");
    engine::EngineOptions options;
    options.seed = seed;
    options.assetsFolder = FROG_ASSETS_DIR;
    options.generatedFolder = FROG_GENERATED_ASSETS_DIR;
    options.dataFolder = data.path();
    Session session;
    {
        JsonLinesAnalyticsSink analytics(files, data.path());
        engine::Engine engine(std::make_unique<engine::HeadlessDisplay>(), options);
        registerPlayComponents(engine.registry());
        engine.scene().setService<AnalyticsSink>(&analytics);
        engine.setPointerSource(std::make_unique<AutoPlayer>(engine.scene(), seed));
        engine.templates().instantiate("Scenes/Start", engine.scene());

        PhaseTracker tracker;
        bool done = false;
        RunReport report(engine.scene(), 0, [&](const RunLine& line) {
            bench::NotCounted bookkeeping;
            session.runs = line.run;
            session.lastLevel = line.level;
            if (line.level >= lastLevel) done = true;
        });
        // Heard after the flow controller's own handlers, which registered first.
        auto onEnter = [&](EventMsgArgs*) { tracker.entered = true; };
        auto onStart = [&](EventMsgArgs*) { tracker.started = true; };
        auto onResult = [&](EventMsgArgs*) { tracker.resulted = true; };
        GameMain* main = nullptr;
        long long frameNumber = 0;
        while (!done && engine.scene().time().realtimeSinceStartup() < 7200) {
            long long before = bench::allocations.load(std::memory_order_relaxed);
            engine.frame();
            ++frameNumber;
            long long made = bench::allocations.load(std::memory_order_relaxed) - before;
            report.AfterFrame();
            if (!main && (main = GameMain::Existing(engine.scene()))) {
                main->RegisterMessage(EventMsgID::EnterGame, MessageHandler::Of(onEnter));
                main->RegisterMessage(EventMsgID::GameStart, MessageHandler::Of(onStart));
                main->RegisterMessage(EventMsgID::Result, MessageHandler::Of(onResult));
            }
            Phase phase = tracker.classify();
            session.phases[phase].add(made);
            if (stacks::out) {
                bench::onAllocation = nullptr;
                if (phase != Boot && phase != Load) stacks::write(kPhaseNames[phase], frameNumber, made);
                stacks::count = 0;
                bench::onAllocation = stacks::take;
            }
        }
        bench::onAllocation = nullptr;
    }
    engine::log::closeFile();
    return session;
}

void BM_SessionAllocations(benchmark::State& state) {
    const auto seed = static_cast<std::uint32_t>(state.range(0));
    constexpr int kLastLevel = 20;
    Session session;
    if (const char* path = std::getenv("SESSION_ALLOC_TRACE"); path && !stacks::out) {
        stacks::out = std::fopen(path, "w");
        void* warm[4];
        backtrace(warm, 4); // loads the unwinder now, not inside malloc
    }
    for (auto _ : state)
        session = playSession(seed, kLastLevel);
    if (session.lastLevel < kLastLevel) state.SkipWithError("the session did not reach level 20");
    std::printf("seed %u: %d runs, levels 1 to %d\n", seed, session.runs, session.lastLevel);
    std::printf("  %-8s %8s %12s %10s %14s\n", "phase", "frames", "allocations", "max/frame",
                "frames with any");
    for (int p = 0; p < PhaseCount; ++p) {
        const PhaseCounts& c = session.phases[p];
        std::printf("  %-8s %8lld %12lld %10lld %14lld\n", kPhaseNames[p], c.frames, c.allocations, c.max,
                    c.framesWithAny);
        state.counters[std::string(kPhaseNames[p]) + "_max"] = double(c.max);
    }
    const PhaseCounts& load = session.phases[Load];
    state.counters["load_mean"] = load.frames ? double(load.allocations) / double(load.frames) : 0;
    state.counters["run_total"] = double(session.phases[Run].allocations);
    state.counters["runs"] = session.runs;
}
BENCHMARK(BM_SessionAllocations)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

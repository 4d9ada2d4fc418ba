// The autoplay bot under load, as a soak of many levels uses it: its own cost per frame (the input step's
// look at the screens and the course, its path planning, its finger) and its heap allocations per frame
// once warm (goal none, so a long session does not grow), over whole autoplayed runs; and the speed of
// those runs (game seconds per CPU second). Global operator new is replaced below to count.

#include "bench/allocation_counter.h"
#include "engine/core/log.h"
#include "game/bot/auto_player.h"
#include "game/bot/run_report.h"
#include "tests/game/play_engine.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace game;

// The bot, with the time and the allocations of its own calls counted.
struct MeasuredBot final : engine::PointerSource {
    explicit MeasuredBot(engine::Scene& scene) : bot(scene, 1) {}
    void emit(double now, const engine::Pointer& pointer, std::vector<engine::PointerEvent>& out) override {
        long long before = bench::allocations.load();
        auto start = std::chrono::steady_clock::now();
        bot.emit(now, pointer, out);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (counting) allocations += bench::allocations.load() - before;
        ++frames;
    }
    AutoPlayer bot;
    double seconds = 0;
    long long frames = 0, allocations = 0;
    bool counting = false;
};

void BM_AutoplayedRuns(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    double botSeconds = 0, cpuSeconds = 0, gameSeconds = 0;
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        engine::log::setStderrTraces(false);
        test::PlayEngine play;
        auto owned = std::make_unique<MeasuredBot>(play.scene());
        MeasuredBot& bot = *owned;
        play.engine->setPointerSource(std::move(owned));
        play.instantiate("Scenes/Start");
        // The first run warms the pools and the bot's lists; the rest is measured.
        RunReport report(play.scene(), runs + 1, [&](const RunLine& line) {
            if (line.run == 1) bot.counting = true, bot.seconds = 0, bot.frames = 0;
        });
        auto start = std::chrono::steady_clock::now();
        double from = 0;
        while (!report.Finished() && play.now() < 3600) {
            play.engine->frame();
            report.AfterFrame();
            if (!bot.counting) {
                start = std::chrono::steady_clock::now();
                from = play.scene().time().realtimeSinceStartup();
            }
        }
        double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(spent);
        if (!report.Finished()) state.SkipWithError("the session did not end within an hour of game time");
        cpuSeconds += spent;
        gameSeconds += play.scene().time().realtimeSinceStartup() - from;
        botSeconds += bot.seconds;
        frames += bot.frames;
        allocations += bot.allocations;
    }
    state.counters["bot_us_per_frame"] = frames ? botSeconds * 1e6 / double(frames) : 0;
    state.counters["bot_allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
    state.counters["game_s_per_cpu_s"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
}
BENCHMARK(BM_AutoplayedRuns)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

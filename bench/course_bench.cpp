// The course under load: building the largest level warm and the first level of a process cold, each
// against a bare parse of the level file; a headless run of level 1 from the start press to its Result
// (game seconds per CPU second; goal at least 1000x), the heap allocations of a frame while the frog
// runs (goal none), and the animators' step of a running level alone. Global operator new is replaced
// below to count.

#include "bench/allocation_counter.h"
#include "engine/core/log.h"
#include "engine/motion/animation_system.h"
#include "engine/motion/animator.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/project.h"
#include "game/core/user.h"
#include "game/flow/flow_ports.h"
#include "game/flow/game_main.h"
#include "game/level/table_data.h"
#include "game/player/player.h"
#include "tests/game/play_engine.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using namespace game;

// The game booted from its start scene on the packaged levels, waiting on level 1.
struct BootedGame {
    BootedGame() {
        engine::log::setStderrTraces(false);
        play.instantiate("Scenes/Start");
        play.runUntil([&] { return builder() && builder()->Own; }, 5.0);
    }
    GameLevelMgr* builder() { return GameLevelMgr::Existing(play.scene()); }
    Player* runner() { return builder() ? builder()->Own.get() : nullptr; }
    void pressStart() {
        play.script({{play.now() + 0.6, engine::PointerEvent::Type::Down, {270, 200}}});
        play.runUntil([&] { return runner() && runner()->Data()->State == PlayerState::Move; },
                      play.now() + 2);
    }
    test::PlayEngine play;
};

struct LargestLevel {
    int id = 1;
    std::size_t parts = 0;
};

// Builds every level of the table once and names the one with the most parts.
LargestLevel findLargestLevel(BootedGame& game) {
    GameLevelMgr& builder = *game.builder();
    LargestLevel largest;
    for (const LevelTable& row : TableDataMgr::Instance(game.play.scene()).GetValues<LevelTable>()) {
        builder.LoadLevel(row.ID);
        game.play.frames(1);
        if (builder.AllParts().size() > largest.parts) largest = {row.ID, builder.AllParts().size()};
    }
    return largest;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    BootedGame game;
    GameLevelMgr& builder = *game.builder();
    const LargestLevel largest = findLargestLevel(game);
    for (auto _ : state) {
        builder.LoadLevel(largest.id);
        state.PauseTiming();
        game.play.frames(1); // the previous course goes at the end of the frame; parts start
        state.ResumeTiming();
    }
    state.counters["level"] = largest.id;
    state.counters["parts"] = double(largest.parts);
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

// The yardstick of a level build: a bare parse of the level-group file it is built from.
void BM_BareParseOfTheLevelFile(benchmark::State& state) {
    BootedGame game;
    std::optional<std::string> text =
        game.play.engine->resources().text("LevelConfig/LevelGroup", engine::ResourceKind::Json);
    if (!text) return state.SkipWithError("no LevelConfig/LevelGroup");
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(*text));
    state.counters["bytes"] = double(text->size());
}
BENCHMARK(BM_BareParseOfTheLevelFile)->Unit(benchmark::kMillisecond);

// The piece of a fresh builder's first build that reads the level file: its text parsed into records.
void BM_LevelFileIntoRecords(benchmark::State& state) {
    BootedGame game;
    std::optional<std::string> text =
        game.play.engine->resources().text("LevelConfig/LevelGroup", engine::ResourceKind::Json);
    if (!text) return state.SkipWithError("no LevelConfig/LevelGroup");
    for (auto _ : state)
        benchmark::DoNotOptimize(LevelGroupConfigList::Parse(*text));
}
BENCHMARK(BM_LevelFileIntoRecords)->Unit(benchmark::kMillisecond);

// The first build of a fresh builder (the level file not yet read into records) on a warm engine: every
// template, clip, mesh, material and sound of every level already loaded by an earlier builder, which is
// destroyed with its level before the new one is made. It reads the level file from the resources, parses
// it into records, makes its pool's effects and runners and builds the largest level.
void BM_FirstBuildOfAFreshBuilderWarmEngine(benchmark::State& state) {
    BootedGame game;
    const LargestLevel largest = findLargestLevel(game);
    engine::Scene& scene = game.play.scene();
    for (auto _ : state) {
        state.PauseTiming();
        GameLevelMgr* old = game.builder();
        if (engine::Object* level = old->LevelRoot()) scene.destroy(level);
        scene.destroy(&old->object());
        game.play.frames(1);
        GameLevelMgr& fresh = GameLevelMgr::Instance(scene);
        state.ResumeTiming();
        fresh.LoadLevel(largest.id);
        state.PauseTiming();
        game.play.frames(1);
        state.ResumeTiming();
    }
    state.counters["level"] = largest.id;
    state.counters["parts"] = double(game.builder()->AllParts().size());
}
BENCHMARK(BM_FirstBuildOfAFreshBuilderWarmEngine)->Unit(benchmark::kMillisecond);

// Cold: the first build of a process, in a fresh engine (no resource, template, mesh or material cached)
// and a fresh builder (the level file not yet read into records), after the game's own boot, as a player's
// first level is built. Only the build counts, in this thread's CPU time. Argument 0 builds the level the
// game asks for (level 1 on a fresh data folder); 1 builds the largest level in its place.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Stands in for the game's level builder and times its first LoadLevel.
struct TimedFirstBuild : LevelBuilder {
    explicit TimedFirstBuild(LevelBuilder* builder, int replacement) : inner(builder), level(replacement) {}
    void LoadLevel(int levelID) override {
        double from = threadSeconds();
        inner->LoadLevel(builds == 0 && level ? level : levelID);
        if (builds++ == 0) seconds = threadSeconds() - from;
    }
    void StartRun() override { inner->StartRun(); }
    void AddPrizeDiamonds(int value) override { inner->AddPrizeDiamonds(value); }
    LevelBuilder* inner;
    int level;
    int builds = 0;
    double seconds = 0;
};

void BM_FirstLevelBuildCold(benchmark::State& state) {
    engine::log::setStderrTraces(false);
    int level = 0;
    if (state.range(0)) {
        BootedGame game;
        level = findLargestLevel(game).id;
    }
    std::size_t parts = 0;
    for (auto _ : state) {
        Project::Forget(); // read once a process
        test::PlayEngine play;
        play.instantiate("Scenes/Start");
        LevelBuilder* builder = play.scene().service<LevelBuilder>();
        if (!builder) return state.SkipWithError("no level builder in the start scene");
        TimedFirstBuild timed(builder, level);
        play.scene().setService<LevelBuilder>(&timed);
        bool built = play.runUntil([&] { return timed.builds > 0; }, 5.0);
        play.scene().setService<LevelBuilder>(builder);
        if (!built) return state.SkipWithError("no level built within five seconds of the boot");
        state.SetIterationTime(timed.seconds);
        if (GameLevelMgr* mgr = GameLevelMgr::Existing(play.scene())) parts = mgr->AllParts().size();
    }
    state.counters["level"] = level ? level : 1;
    state.counters["parts"] = double(parts);
}
BENCHMARK(BM_FirstLevelBuildCold)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Its yardstick: the same file read from a fresh engine's resources and parsed, in the same clock.
void BM_BareParseOfTheLevelFileCold(benchmark::State& state) {
    engine::log::setStderrTraces(false);
    for (auto _ : state) {
        test::PlayEngine play;
        double from = threadSeconds();
        std::optional<std::string> text =
            play.engine->resources().text("LevelConfig/LevelGroup", engine::ResourceKind::Json);
        if (!text) return state.SkipWithError("no LevelConfig/LevelGroup");
        benchmark::DoNotOptimize(nlohmann::json::parse(*text));
        state.SetIterationTime(threadSeconds() - from);
    }
}
BENCHMARK(BM_BareParseOfTheLevelFileCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Timed by hand: only the frames from the start press to the Result count, not the boot.
void BM_HeadlessRunOfLevel1(benchmark::State& state) {
    double gameSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        BootedGame game;
        bool result = false;
        auto onResult = [&](EventMsgArgs*) { result = true; };
        GameMain::Existing(game.play.scene())
            ->RegisterMessage(EventMsgID::Result, MessageHandler::Of(onResult));
        game.pressStart();
        double from = game.play.scene().time().time();
        auto start = std::chrono::steady_clock::now();
        game.play.runUntil([&] { return result; }, game.play.now() + 120);
        double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(spent);
        cpuSeconds += spent;
        gameSeconds += game.play.scene().time().time() - from;
        if (!result) state.SkipWithError("no Result within two minutes of game time");
    }
    state.counters["game_s_per_cpu_s"] = gameSeconds / cpuSeconds;
    state.counters["game_s"] = gameSeconds / double(state.iterations());
}
BENCHMARK(BM_HeadlessRunOfLevel1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Every frame from the first in Move to the last, with no warm-up: what a run needs is made when the level
// is loaded. Reports the mean and the worst single frame.
void BM_AllocationsPerFrameWhileRunning(benchmark::State& state) {
    long long frames = 0, allocations = 0, worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BootedGame game;
        game.pressStart();
        state.ResumeTiming();
        if (!game.runner() || game.runner()->Data()->State != PlayerState::Move) {
            state.SkipWithError("the runner never got to Move");
            break;
        }
        for (int frame = 0; game.runner()->Data()->State == PlayerState::Move; ++frame) {
            if (frame == 60 * 120) {
                state.SkipWithError("still in Move after two minutes of frames");
                break;
            }
            long long before = bench::allocations.load();
            game.play.frames(1);
            long long made = bench::allocations.load() - before;
            allocations += made;
            worst = std::max(worst, made);
            ++frames;
        }
    }
    state.counters["move_frames"] = double(frames) / double(state.iterations());
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
    state.counters["worst_frame_allocs"] = double(worst);
}
BENCHMARK(BM_AllocationsPerFrameWhileRunning)->Unit(benchmark::kMillisecond)->Iterations(2);

// The animation step of a level being run, alone: the game is played to `seconds` after the start press
// (the frog amid the course, the camera behind it), then only the animators step on, a step of game time
// each iteration, every animator of the level as the game made it. Argument 0 is level 1; 1 is the
// largest level. The rest of the frame does not run between steps, so the animators' data stays warmer
// than in a session: a floor for their share of a frame.
void BM_AnimatorsOfARunningLevel(benchmark::State& state) {
    constexpr double kSeconds = 4;
    BootedGame game;
    int level = 1;
    if (state.range(0)) {
        level = findLargestLevel(game).id;
        game.builder()->LoadLevel(level);
        game.play.frames(1);
    }
    game.pressStart();
    game.play.runUntil(game.play.now() + kSeconds);
    if (!game.runner() || game.runner()->Data()->State != PlayerState::Move)
        return state.SkipWithError("the runner is not running");
    engine::Scene& scene = game.play.scene();
    std::vector<engine::Animator*> animators;
    for (engine::Object* root : scene.roots())
        root->getComponentsInChildren<engine::Animator>(animators);
    engine::AnimationSystem& animation = game.play.engine->animation();
    // What a step does, counted on a second of steps before the timed ones (the same in every build).
    long long posed = 0;
    for (int step = 0; step < 60; ++step) {
        scene.time().advance(engine::kSimulationStep);
        animation.step();
        for (const engine::Animator* a : animators)
            posed += a->posedLastStep();
    }
    for (auto _ : state) {
        scene.time().advance(engine::kSimulationStep);
        animation.step();
    }
    state.counters["level"] = level;
    state.counters["animators"] = double(animation.animatorCount());
    state.counters["posed_per_step"] = double(posed) / 60.0;
}
BENCHMARK(BM_AnimatorsOfARunningLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

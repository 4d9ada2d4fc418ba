// JSON reading against text size: the engine's reader (duplicate keys, caps, stop requests) and its flat
// document beside a bare nlohmann::json::parse, on the shape that used to take quadratic time (an array
// of many small objects: a recorded session, a level's parts), at 1, 10 and 100 MB. The time per byte
// should stay flat from one size to the next.

#include "engine/io/json.h"
#include "engine/io/json_document.h"
#include "engine/platform/scripted_input.h"

#include <benchmark/benchmark.h>
#include <map>
#include <string>

using namespace engine;

namespace {

// A recording of `megabytes` MB in the scripted-input format (some 50 bytes an event).
const std::string& recording(int megabytes) {
    static std::map<int, std::string> made;
    std::string& text = made[megabytes];
    if (!text.empty()) return text;
    const std::size_t size = std::size_t(megabytes) * 1000 * 1000;
    text = "[";
    for (int i = 0; text.size() < size; ++i) {
        if (i) text += ",\n";
        text += R"({"t":)" + std::to_string(i * 0.0166) + R"(,"type":")" + (i % 3 ? "move" : "down") +
                R"(","x":)" + std::to_string(100 + i % 340) + R"(,"y":)" + std::to_string(200 + i % 500) +
                "}";
    }
    text += "]";
    return text;
}

const JsonLimits kRoomy{.maxBytes = std::size_t(1) << 30};

void setFigures(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = recording(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    setFigures(state, text.size());
}

// What the engine did before: nlohmann's parser with a callback (to see each key) that keeps everything.
// After each object it keeps, that parser looks through the parent array for discarded values: quadratic
// in the array's length, so it is measured at 1 and 10 MB only (100 MB would take the better part of an
// hour).
void BM_NlohmannCallbackParse(benchmark::State& state) {
    const std::string& text = recording(static_cast<int>(state.range(0)));
    auto keep = [](int, nlohmann::json::parse_event_t, nlohmann::json&) { return true; };
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text, keep));
    setFigures(state, text.size());
}

void BM_ParseJson(benchmark::State& state) {
    const std::string& text = recording(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(text, "bench", kRoomy));
    setFigures(state, text.size());
}

// The same text into a flat document read in place, without the tree (what the level file is read with).
void BM_JsonDocument(benchmark::State& state) {
    const std::string& text = recording(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonDocument::parse(text, "bench", kRoomy));
    setFigures(state, text.size());
}

void BM_ForEachJsonArrayElement(benchmark::State& state) {
    const std::string& text = recording(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t n = 0;
        forEachJsonArrayElement(
            text, "bench", [&](const Json&, std::size_t) { return ++n; }, kRoomy);
        benchmark::DoNotOptimize(n);
    }
    setFigures(state, text.size());
}

void BM_ScriptedInputParse(benchmark::State& state) {
    const std::string& text = recording(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptedInput::parse(text, "bench"));
    setFigures(state, text.size());
}

} // namespace

BENCHMARK(BM_NlohmannParse)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NlohmannCallbackParse)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParseJson)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JsonDocument)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ForEachJsonArrayElement)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ScriptedInputParse)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

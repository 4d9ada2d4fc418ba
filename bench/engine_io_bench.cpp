// Costs of the io layer on the paths the game takes: decoding a template, copying it into a scene,
// parsing a large JSON text, and a durable preferences save.

#include "engine/core/scene.h"
#include "engine/io/object_template.h"
#include "engine/io/preferences.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

using namespace engine;

namespace {

// Times io work on inputs generated in memory. The text from templateText names the type and
// fields that registry() defines for Spin, so a change to one must be carried to the others. One
// benchmark parses that text on every pass; another parses it once and times the copying. The JSON
// and preferences benchmarks share nothing with them, and the last one saves into a temporary
// folder.
struct Spin : Component {
    Vec3 axis{0, 1, 0};
    float speed = 0;
    Handle<Object> target;
};

// A root with `count` children, each with a component that references its neighbour.
std::string templateText(int count) {
    std::string text = R"({"name": "Course", "children": [)";
    for (int i = 0; i < count; ++i) {
        if (i) text += ",";
        // The target wraps round: with 50 children P0 names P1 and P49 names P0, so every
        // reference but the last points to a child later in the text.
        text +=
            R"({"name": "P)" + std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(i) +
            R"(], "rotation": [0, 90, 0], "components": [{"type": "Spin", "speed": 2.5, "axis": [0, 1, 0], "target": "P)" +
            std::to_string((i + 1) % count) + R"("}]})";
    }
    return text + "]}";
}

ComponentRegistry& registry() {
    static ComponentRegistry r;
    // A static initializer runs once, so Spin is defined a single time however often registry() is
    // called.
    static bool defined = [] {
        r.define<Spin>("Spin")
            .field("axis", &Spin::axis)
            .field("speed", &Spin::speed)
            .field("target", &Spin::target);
        return true;
    }();
    (void)defined;
    return r;
}

void decodeTemplate(benchmark::State& state) {
    std::string text = templateText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseObjectTemplate(text, "bench", registry()));
    // Items are children, 50 a pass with Arg(50); the root is not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(decodeTemplate)->Arg(50);

void instantiateTemplate(benchmark::State& state) {
    auto decoded = parseObjectTemplate(templateText(static_cast<int>(state.range(0))), "bench", registry());
    Scene scene;
    for (auto _ : state) {
        Object* copy = decoded->instantiate(scene);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        scene.runPendingStarts(); // as the next frame would, so the start queue does not grow
        // Removing the copy untimed keeps the scene from gaining 51 objects a pass.
        scene.destroyImmediate(copy);
        scene.destroyPending();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(instantiateTemplate)->Arg(50);

void parseLargeJson(benchmark::State& state) {
    std::string text = "[";
    for (int i = 0; i < 5000; ++i)
        text += std::string(i ? "," : "") + R"({"id": )" + std::to_string(i) +
                R"(, "kind": "PartNPC", "pos": [1.5, 0, 12.25], "count": 3})";
    text += "]";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(text, "bench"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(parseLargeJson);

void savePreferences(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "frogrun-bench-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so from here on folder holds the real path.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    PosixFileSystem fs;
    Preferences prefs(fs, folder);
    // Set once outside the loop, so the passes time save() alone.
    prefs.setString("FrogRun_SAVE_DATA", std::string(300, 'x'));
    for (auto _ : state)
        if (!prefs.save()) state.SkipWithError("save failed");
    std::filesystem::remove_all(folder);
}
BENCHMARK(savePreferences)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

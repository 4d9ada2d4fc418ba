// The game's spine under load: sending a pooled payload message (which must allocate nothing once a
// record of its type is pooled), a data-table row lookup, and parsing a level-group file of 20 groups.

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/resources.h"
#include "game/core/event_msg.h"
#include "game/level/level_group_config.h"
#include "game/level/table_data.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <unistd.h>

// Every allocation of the program is counted, so a benchmark can state how many its loop made.
static std::atomic<long long> g_allocations{0};

// A request for 0 bytes asks malloc for 1, because malloc(0) may return null and null is taken
// here to mean that memory ran out. The standard library's default array form calls this function,
// so arrays are counted too.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC sees malloc behind the replaced operator new and takes the matching free for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Memory from the replaced operator new comes from malloc, so it has to go back through free.
// Releases are not counted.
void operator delete(void* p) noexcept {
    std::free(p);
}
// Compilers may call this sized form when they know the object's size. It has to be replaced along
// with the plain one so that both end in free, which needs no size.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace game;

// The handler only stores the value, so the measured time is nearly all acquiring, filling and
// delivering the message.
struct HudStub {
    int shown = 0;
    // The cast is unchecked. It relies on this handler being registered for the Money message
    // alone.
    void HandlerMoney(EventMsgArgs* args) { shown = static_cast<EventMsgArgs_Money*>(args)->Value; }
};

void BM_SendPooledMoneyMessage(benchmark::State& state) {
    GameMessages bus;
    HudStub hud;
    bus.RegisterMessage(EventMsgID::Money, MessageHandler::Bind<&HudStub::HandlerMoney>(&hud));
    bus.SendMessage(ReferencePool::Acquire<EventMsgArgs_Money>().Fill(0)); // the pool now holds one
    // The starting count is read after registration and the warm-up send, so what those two
    // allocate is left out.
    long long before = g_allocations.load();
    int total = 0;
    for (auto _ : state) {
        // The amount changes with each send, and the handler's result is handed to DoNotOptimize,
        // so the compiler cannot drop the store as unused.
        bus.SendMessage(ReferencePool::Acquire<EventMsgArgs_Money>().Fill(++total));
        benchmark::DoNotOptimize(hud.shown);
    }
    // The difference is taken before the counter is added below, since adding an entry to the
    // counters may itself allocate.
    long long made = g_allocations.load() - before;
    state.counters["allocs_per_send"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    // The average could round a rare allocation away in the report, so the raw difference is
    // tested: a single allocation in the whole loop turns the run into an error.
    if (made != 0) state.SkipWithError("sending a pooled payload allocated");
}
BENCHMARK(BM_SendPooledMoneyMessage);

// Table files in a temporary assets folder, removed afterwards.
struct TableFiles {
    std::string root;
    TableFiles() {
        // mkdtemp replaces the six X characters in place with a unique ending, so it needs a
        // writable string, and `pattern` itself holds the folder's name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "frogrun-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
        std::filesystem::create_directories(root + "/Cfg");
    }
    ~TableFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of the statement, so the text has
        // reached the file before anything reads it.
        std::ofstream(root + "/Cfg/" + name + ".json", std::ios::binary) << text;
    }
};

// Rows are numbered from 1 to `rows` without gaps, which the lookup benchmark counts on. A comma
// goes before every row but the first.
std::string levelTable(int rows) {
    std::string text = R"({"tables":[)";
    for (int id = 1; id <= rows; ++id) {
        if (id > 1) text += ",";
        text += R"({"ID":)" + std::to_string(id) +
                R"(,"SkyColor":"8FD3FF","FogColor":"CFEFFF","RoadRes":"road_1","EndRes":"end_1",)"
                R"("Group1":["start_1"],"Group2":["a","b"],"Group3":["c"],"Group4":["d","e"]})";
    }
    return text + "]}";
}

// The order of the setup matters: the files are written and the resources are registered with the
// scene before Init is called. `files` is declared before the objects that use its folder, so the
// folder is removed only after they are gone.
void BM_TableRowLookup(benchmark::State& state) {
    engine::log::setStderrTraces(false);
    TableFiles files;
    // The names listed here match the three table files written below. Only LevelTable is looked
    // up, so the other two hold next to nothing.
    files.write("MappingTable", R"({"tables":["LevelTable","ParamTable","TeamTable"]})");
    files.write("ParamTable", R"({"tables":[{"ID":1,"Value":"20"}]})");
    files.write("TeamTable", R"({"tables":[]})");
    files.write("LevelTable", levelTable(20));
    engine::PosixFileSystem fs;
    engine::Resources resources(fs, files.root);
    engine::Scene scene;
    scene.setService<engine::Resources>(&resources);
    auto& tables = TableDataMgr::Instance(scene);
    tables.Init();
    int id = 0;
    for (auto _ : state) {
        // Cycles through the ids 1 to 20 (id 0 gives 1, 19 gives 20, 20 gives 1 again), so each
        // lookup asks for a row that levelTable(20) wrote.
        const LevelTable* row = tables.GetValue<LevelTable>(id % 20 + 1);
        benchmark::DoNotOptimize(row);
        ++id;
    }
}
BENCHMARK(BM_TableRowLookup);

// The text is made by filling the config types and calling ToJson, so it follows the format when
// those types change, with no JSON kept by hand here.
std::string levelGroupFile(int groups) {
    LevelGroupConfigList list;
    for (int g = 0; g < groups; ++g) {
        LevelGroupConfig group;
        group.GroupName = "group_" + std::to_string(g);
        group.Length = 25;
        for (int i = 0; i < 8; ++i) {
            PartDiamondConfig diamond;
            diamond.ResName = "diamond";
            // The eight diamonds lie 2.5 apart, from z = -10 to 7.5.
            diamond.Pos = {0, 0, -10.0f + 2.5f * static_cast<float>(i)};
            group.PartDiamondLst.push_back(diamond);
        }
        PartAdditionPropConfig gate;
        gate.ResName = "addition_prop";
        gate.AddType = TeamCountChangeEnum::Jia;
        group.PartAdditionPropLst.push_back(gate);
        PartWearConfig hat;
        hat.ResName = "wear_hat";
        group.PartWearLst.push_back(hat);
        list.lst.push_back(std::move(group));
    }
    return list.ToJson();
}

void BM_ParseLevelGroupFile20Groups(benchmark::State& state) {
    std::string text = levelGroupFile(20);
    for (auto _ : state) {
        auto list = LevelGroupConfigList::Parse(text);
        benchmark::DoNotOptimize(list);
    }
    // Bytes parsed in total, which is the number of iterations times the text's length; the
    // library turns it into a throughput figure.
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(text.size()));
}
BENCHMARK(BM_ParseLevelGroupFile20Groups);

} // namespace

BENCHMARK_MAIN();

// The bot's runs of the levels, and their summary.

#include "game/authoring/balance.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/io/json.h"
#include "engine/io/preferences.h"
#include "engine/runtime/engine.h"
#include "game/ads/analytics.h"
#include "game/bot/auto_player.h"
#include "game/bot/run_report.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/game_data.h"
#include "game/core/project.h"
#include "game/parts/part_hazards.h"
#include "game/play/play_components.h"
#include "game/player/player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace game {
namespace {

// A run without a result for this long (game time from the launch) counts as stuck.
constexpr double kRunLimit = 120;
// How close (x and z, world units) a deadly part must be to the runner to have been what killed it.
constexpr float kReach = 1.6f;

// Plays levels with a bot in a headless engine and turns the results into statistics. PlayLevels
// makes one job per level and seed, forks workers that call PlayLevelOnce, and gets the results
// back through pipes as text lines, written by encode and parsed by decode. SummariseBalance
// groups the runs by level in ascending order, and the table, the JSON and the curve functions
// work from that list; BalanceTable and LevelsToAfford count on its order. Each run builds its own
// engine and writes its own save, so runs can go on side by side.
struct DiscardedAnalytics : AnalyticsSink {
    void Send(const AnalyticsEvent&) override {}
};

// Owns a folder for the length of a scope, so that each return from PlayLevelOnce, the early one
// included, removes what the run wrote.
class TempFolder {
public:
    TempFolder() {
        // In memory where the system has such a folder: every save of a run syncs its file to the disk.
        std::error_code error;
        // With an error code, is_directory answers false instead of throwing when the path is
        // missing, and the system's temporary folder is used.
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path(error);
        std::string pattern = (base / "frogrun-balance-XXXXXX").string();
        // mkdtemp replaces the X characters in place with a unique ending, so the pattern must be
        // a writable string. On failure m_path stays empty, and the destructor then removes
        // nothing.
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Tests a square around the runner, not a circle, and ignores height. Offsets of 1 in x and 1.5 in
// z count as near; an offset of 1.7 in either does not.
bool near(const engine::Vec3& a, const engine::Vec3& b) {
    return std::abs(a.x - b.x) < kReach && std::abs(a.z - b.z) < kReach;
}

// What stood at the runner when it died: a moving snake, a snake in the grass, or else the last hazard.
DeathCause causeAt(const GameLevelMgr& builder, const engine::Vec3& runner) {
    // Hazard is the answer when nothing deadly is found nearby. A snake returns at once, while an
    // eater is only remembered, so a snake later in the list still takes precedence over it.
    DeathCause cause = DeathCause::Hazard;
    for (const auto& part : builder.AllParts()) {
        if (!part) continue;
        // The pointer may be const because the parts are only looked at. The snake's position is
        // taken from its Target, and a snake without one is passed over.
        if (auto* snake = dynamic_cast<const PartMove*>(part.get())) {
            if (snake->Target() && near(snake->Target()->transform().position(), runner))
                return DeathCause::Snake;
        } else if (auto* hazard = dynamic_cast<const PartFixedObstacle*>(part.get())) {
            if (hazard->ChangeProperty <= -PlayerDefine::MaxProperty &&
                near(hazard->transform().position(), runner))
                cause = DeathCause::Eater;
        }
    }
    return cause;
}

// One run as a line of numbers separated by spaces; decode must read the fields in this same
// order. Level 3 with seed 2, lost to a snake after 12 diamonds picked up, becomes "3 2 0 0 0 12
// 3".
std::string encode(const BalanceRun& r) {
    std::ostringstream out;
    out << r.level << ' ' << r.seed << ' ' << r.won << ' ' << r.multiplier << ' ' << r.diamonds << ' '
        << r.collected << ' ' << static_cast<int>(r.cause) << '\n';
    return out.str();
}

// Takes a copy, so the caller's list keeps its order. An even count gives the mean of the two
// middle values: 2, 3, 5, 11 gives 4. An empty list gives 0.
double medianOf(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// False when a field is missing or is not a number, which is also how the loop in PlayLevels
// notices the end of a worker's text.
bool decode(std::istringstream& in, BalanceRun& r) {
    int won = 0, cause = 0;
    if (!(in >> r.level >> r.seed >> won >> r.multiplier >> r.diamonds >> r.collected >> cause)) return false;
    r.won = won != 0;
    // The clamp keeps the number within the enum before the cast. Stuck has to stay the last value
    // of DeathCause for this bound to hold.
    r.cause = static_cast<DeathCause>(std::clamp(cause, 0, static_cast<int>(DeathCause::Stuck)));
    return true;
}

} // namespace

const char* DeathCauseName(DeathCause cause) {
    // There is no default case, so a compiler that checks switches over enums can report a new
    // cause that has no name here.
    switch (cause) {
    case DeathCause::None:
        return "none";
    case DeathCause::Hazard:
        return "hazard";
    case DeathCause::Eater:
        return "eater";
    case DeathCause::Snake:
        return "snake";
    case DeathCause::Stuck:
        return "stuck";
    }
    return "?";
}

BalanceRun PlayLevelOnce(int level, std::uint32_t seed, const BalancePaths& paths) {
    BalanceRun run;
    run.level = level;
    run.seed = seed;
    // Stuck stands until a result arrives, so it is also what a run reports when the start scene
    // cannot be instantiated.
    run.cause = DeathCause::Stuck;
    // The folder and the analytics sink are declared before the engine because locals are
    // destroyed in reverse order: the engine goes first, while both still exist.
    TempFolder data;
    DiscardedAnalytics analytics;
    engine::EngineOptions options;
    options.seed = seed;
    options.assetsFolder = paths.assetsFolder;
    options.generatedFolder = paths.generatedFolder;
    options.dataFolder = data.path();
    engine::Engine engine(std::make_unique<engine::HeadlessDisplay>(), options);
    registerPlayComponents(engine.registry());
    engine::Scene& scene = engine.scene();
    scene.setService<AnalyticsSink>(&analytics);
    // A save on the level to play; everything else as for a new player.
    GameData save;
    save.level = level;
    // The save goes into the preferences before the start scene is instantiated, so it is already
    // there for whatever the scene reads as it starts.
    engine.preferences().setString(Project::Instance(scene).Setting.GameName + "_SAVE_DATA",
                                   GameDataToJson(save));
    if (!engine.templates().instantiate("Scenes/Start", scene)) return run;
    engine.setPointerSource(std::make_unique<AutoPlayer>(scene, seed));
    // Tells a reported result from a run that reached the time limit. The callback captures it and
    // `run` by reference, so both must outlive the report.
    bool ended = false;
    RunReport report(scene, 1, [&](const RunLine& line) {
        ended = true;
        run.won = line.won;
        run.multiplier = line.won ? line.multiplier : 0;
        run.diamonds = line.diamonds;
        // A win banks the diamonds picked up times the multiplier; a loss banks none.
        const GameLevelMgr* builder = GameLevelMgr::Existing(scene);
        // A win that pays 60 diamonds at multiplier 5 means 12 were picked up. For a loss the
        // count is read from the player's own data, if there still is a player.
        const Player* player = builder ? builder->Own.get() : nullptr;
        if (line.won && line.multiplier > 0)
            run.collected = line.diamonds / line.multiplier;
        else if (player && player->Data())
            run.collected = player->Data()->Diamond;
    });
    // The loop watches for the moment of death, because the surrounding parts have to be examined
    // while the runner is still where it died. `running` makes sure that a Property of 0 before
    // the first move is not taken for a death.
    bool running = false;
    DeathCause cause = DeathCause::Stuck;
    while (!report.Finished() && scene.time().realtimeSinceStartup() < kRunLimit) {
        engine.frame();
        report.AfterFrame();
        const GameLevelMgr* builder = GameLevelMgr::Existing(scene);
        const Player* player = builder ? builder->Own.get() : nullptr;
        const UnitData* unit = player ? player->Data() : nullptr;
        // Until the level, its player and the player's data exist there is nothing to examine, but
        // frames must go on being played.
        if (!unit) continue;
        if (unit->State == PlayerState::Move) {
            // Stuck doubles as "no cause recorded yet". causeAt never returns it, so the cause is
            // worked out once, on the first frame that qualifies, and later frames cannot change
            // it.
            running = true;
        } else if (running && unit->Property == 0 && cause == DeathCause::Stuck) {
            cause = causeAt(*builder, player->transform().position());
        }
    }
    // A reported loss for which no cause was recorded counts as Hazard. Without a report the cause
    // stays Stuck, as set at the top.
    if (ended)
        run.cause = run.won ? DeathCause::None : cause == DeathCause::Stuck ? DeathCause::Hazard : cause;
    return run;
}

std::vector<BalanceRun> PlayLevels(int first, int last, int runs, int workers, const BalancePaths& paths) {
    std::vector<BalanceRun> jobs;
    for (int level = first; level <= last; ++level)
        for (int seed = 1; seed <= runs; ++seed)
            jobs.push_back({level, std::uint32_t(seed)});
    // No more workers than jobs: 8 workers for 3 jobs become 3. The inner max keeps the upper
    // bound at 1 for an empty job list, since clamp needs bounds in order.
    workers = std::clamp(workers, 1, std::max(1, int(jobs.size())));
    // Each worker plays every workers-th job and writes its results down a pipe.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<Worker> started;
    // A forked child gets a copy of the stdio buffers. Flushing them first leaves no pending text
    // that a child could print a second time.
    std::fflush(nullptr);
    for (int w = 0; w < workers; ++w) {
        int pipes[2];
        if (::pipe(pipes) != 0) break;
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(pipes[0]);
            ::close(pipes[1]);
            break;
        }
        if (pid == 0) {
            ::close(pipes[0]);
            // With 3 workers, worker 1 plays jobs 1, 4, 7 and so on. Taking turns spreads the
            // seeds of one level, and so the slow levels, over the workers.
            for (std::size_t i = std::size_t(w); i < jobs.size(); i += std::size_t(workers)) {
                std::string line = encode(PlayLevelOnce(jobs[i].level, jobs[i].seed, paths));
                if (::write(pipes[1], line.data(), line.size()) != ssize_t(line.size())) break;
            }
            ::close(pipes[1]);
            // Ends the child without running the exit handlers and static destructors it inherited
            // from the parent. The run's temporary folder is gone by now, because PlayLevelOnce
            // has returned.
            std::_Exit(0);
        }
        ::close(pipes[1]);
        // The parent has just closed its write end, for two reasons: read reports the end of the
        // data only when no process holds that end, and the next child must not inherit it.
        started.push_back({pid, pipes[0]});
    }
    std::vector<BalanceRun> done;
    if (started.empty()) { // no process could be made: play here, one after the other
        for (const BalanceRun& job : jobs)
            done.push_back(PlayLevelOnce(job.level, job.seed, paths));
        return done;
    }
    // The pipes are emptied one after the other. A worker whose pipe fills up in the meantime
    // simply waits in write until its turn comes.
    for (const Worker& worker : started) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(worker.fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(n));
        ::close(worker.fd);
        // The wait comes after the pipe is read to its end. The other way round, a child blocked
        // on a full pipe would never exit and the parent would wait for it forever.
        int status = 0;
        ::waitpid(worker.pid, &status, 0);
        std::istringstream in(text);
        for (BalanceRun r; decode(in, r);)
            done.push_back(r);
    }
    // The results arrive grouped by worker; sorting brings back the order by level, then seed.
    std::sort(done.begin(), done.end(), [](const BalanceRun& a, const BalanceRun& b) {
        return std::tie(a.level, a.seed) < std::tie(b.level, b.seed);
    });
    return done;
}

std::vector<LevelBalance> SummariseBalance(const std::vector<BalanceRun>& runs) {
    // The map keeps the levels ascending. It holds pointers into `runs`, which stays unchanged
    // while they are used.
    std::map<int, std::vector<const BalanceRun*>> byLevel;
    for (const BalanceRun& r : runs)
        byLevel[r.level].push_back(&r);
    std::vector<LevelBalance> out;
    for (const auto& [level, list] : byLevel) {
        LevelBalance b;
        b.level = level;
        b.runs = int(list.size());
        double sum = 0, squares = 0, diamonds = 0;
        for (const BalanceRun* r : list) {
            diamonds += r->diamonds;
            switch (r->cause) {
            case DeathCause::Hazard:
                ++b.hazard;
                break;
            case DeathCause::Eater:
                ++b.eater;
                break;
            case DeathCause::Snake:
                ++b.snake;
                break;
            case DeathCause::Stuck:
                ++b.stuck;
                break;
            case DeathCause::None:
                break;
            }
            if (!r->won) continue;
            // b.won is still the number of earlier wins here, so the first win sets both bounds
            // instead of being compared with their initial 0. The increment must therefore stay
            // below these two lines.
            b.multiplierMin = b.won ? std::min(b.multiplierMin, r->multiplier) : r->multiplier;
            b.multiplierMax = b.won ? std::max(b.multiplierMax, r->multiplier) : r->multiplier;
            ++b.won;
            b.wonMultipliers.push_back(r->multiplier);
            b.wonCollected.push_back(r->collected);
            sum += r->multiplier;
            squares += double(r->multiplier) * r->multiplier;
        }
        if (b.won) {
            b.multiplierMean = sum / b.won;
            // The root of the mean square less the squared mean. Multipliers 3 and 5 give 34 / 2 -
            // 16 = 1, so a spread of 1. Rounding can push equal values slightly below 0, and the
            // max keeps the root from becoming NaN.
            b.multiplierSpread =
                std::sqrt(std::max(0.0, squares / b.won - b.multiplierMean * b.multiplierMean));
        }
        b.diamondsMean = b.runs ? diamonds / b.runs : 0;
        std::sort(b.wonMultipliers.begin(), b.wonMultipliers.end());
        std::sort(b.wonCollected.begin(), b.wonCollected.end());
        out.push_back(b);
    }
    return out;
}

std::string BalanceTable(const std::vector<LevelBalance>& levels) {
    std::string out = "level  runs  won   multiplier (won runs)   median  x11  picked  diamonds  "
                      "deaths: hazard eater snake stuck\n";
    char line[200];
    for (const LevelBalance& b : levels) {
        const int top = int(std::count(b.wonMultipliers.begin(), b.wonMultipliers.end(), 11));
        std::snprintf(
            line, sizeof line,
            "%5d  %4d  %3.0f%%  %5.2f ± %4.2f  %2d..%-2d  %6.1f  %3d  %6.1f  %8.1f  %14d %5d %5d %5d\n",
            b.level, b.runs, b.runs ? 100.0 * b.won / b.runs : 0.0, b.multiplierMean, b.multiplierSpread,
            b.multiplierMin, b.multiplierMax, medianOf(b.wonMultipliers), top, medianOf(b.wonCollected),
            b.diamondsMean, b.hazard, b.eater, b.snake, b.stuck);
        out += line;
    }
    if (levels.empty()) return out;
    auto summary = [&](int first, int last) {
        CurveSummary c = SummariseCurve(levels, first, last);
        std::snprintf(line, sizeof line,
                      "levels %d-%d: won %d of %d runs; won runs: median multiplier %.1f, x11 in %.0f%%, "
                      "median %.1f diamonds picked up\n",
                      c.first, c.last, c.won, c.runs, c.multiplierMedian, c.won ? 100.0 * c.top / c.won : 0.0,
                      c.collectedMedian);
        out += line;
    };
    const int first = levels.front().level, last = levels.back().level;
    summary(first, last);
    // Level 1 would colour the figures of the whole curve, so a second summary leaves it out when
    // other levels were measured too.
    if (first == 1 && last > 1) summary(2, last); // past the teaching level
    // 0 means that no answer is possible from these levels, and the line is then left out.
    if (int needed = LevelsToAfford(levels, 6000)) {
        std::snprintf(line, sizeof line,
                      "6000 diamonds (the skin's price), without videos: after %d levels won\n", needed);
        out += line;
    }
    return out;
}

CurveSummary SummariseCurve(const std::vector<LevelBalance>& levels, int first, int last) {
    CurveSummary c;
    c.first = first;
    c.last = last;
    std::vector<int> multipliers, collected;
    for (const LevelBalance& b : levels) {
        // The bounds are inclusive, and levels missing from the list are simply not counted.
        if (b.level < first || b.level > last) continue;
        c.runs += b.runs;
        c.won += b.won;
        c.top += int(std::count(b.wonMultipliers.begin(), b.wonMultipliers.end(), 11));
        multipliers.insert(multipliers.end(), b.wonMultipliers.begin(), b.wonMultipliers.end());
        collected.insert(collected.end(), b.wonCollected.begin(), b.wonCollected.end());
    }
    // The median is taken over the pooled runs, not over the medians of the levels, so a level
    // with more wins weighs more.
    c.multiplierMedian = medianOf(multipliers);
    c.collectedMedian = medianOf(collected);
    return c;
}

int LevelsToAfford(const std::vector<LevelBalance>& levels, int price) {
    if (levels.empty() || levels.front().level != 1) return 0;
    double payouts = 0;
    for (const LevelBalance& b : levels)
        if (b.won) payouts += b.diamondsMean * b.runs / b.won;
    // The loop below has no other end than reaching the price, so it must not start when a whole
    // round through the levels adds nothing.
    if (payouts <= 0) return 0;
    double banked = 0;
    for (int n = 0;; ++n) {
        // Starts again at the first level after the last. With two levels paying 100 and 200, a
        // price of 6000 takes 20 rounds of 300, so 40 levels.
        const LevelBalance& b = levels[std::size_t(n) % levels.size()];
        // diamondsMean is spread over lost runs too; this undoes that. Payouts of 30 and 0 have a
        // mean of 15, and 15 * 2 / 1 gives the 30 of the won run.
        if (b.won) banked += b.diamondsMean * b.runs / b.won; // the mean payout of a won run
        if (banked >= price) return n + 1;
    }
}

std::string BalanceJson(const std::vector<LevelBalance>& levels) {
    // The rate is a fraction here and a percentage in the table: 3 wins in 4 runs are 0.75 here
    // and 75% there.
    engine::OrderedJson array = engine::OrderedJson::array();
    for (const LevelBalance& b : levels)
        array.push_back(engine::OrderedJson{
            {"level", b.level},
            {"runs", b.runs},
            {"won", b.won},
            {"winRate", b.runs ? double(b.won) / b.runs : 0.0},
            {"multiplierMean", b.multiplierMean},
            {"multiplierSpread", b.multiplierSpread},
            {"multiplierMin", b.multiplierMin},
            {"multiplierMax", b.multiplierMax},
            {"diamondsMean", b.diamondsMean},
            {"multiplierMedian", medianOf(b.wonMultipliers)},
            {"top", std::count(b.wonMultipliers.begin(), b.wonMultipliers.end(), 11)},
            {"collectedMedian", medianOf(b.wonCollected)},
            {"deaths", {{"hazard", b.hazard}, {"eater", b.eater}, {"snake", b.snake}, {"stuck", b.stuck}}}});
    return array.dump(1) + "\n";
}

} // namespace game

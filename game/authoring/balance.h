#pragma once
// Balance of the levels: the autoplay bot plays a level headless from a fresh save set to that level, once
// per seed, and the runs of each level are summed up as a table (win rate, the finish multiplier's mean
// and spread, diamonds banked, deaths by cause). Runs go to worker processes, each with engines of its own.

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// What ended a lost run: the last transformation level lost to a hazard, a snake in the grass, a moving
// snake, or no result within the time limit.
enum class DeathCause { None, Hazard, Eater, Snake, Stuck };
const char* DeathCauseName(DeathCause cause);

struct BalanceRun {
    int level = 0;
    std::uint32_t seed = 0;
    bool won = false;
    int multiplier = 0; // the finish multiplier of a won run
    int diamonds = 0;   // banked (0 when lost)
    DeathCause cause = DeathCause::None;
    int collected = 0; // picked up on the course, before the multiplier
};

struct BalancePaths {
    std::string assetsFolder, generatedFolder;
};

// One run of `level` by the bot seeded `seed` (the game's generator too), from a save on that level, in a
// temporary data folder removed afterwards.
BalanceRun PlayLevelOnce(int level, std::uint32_t seed, const BalancePaths& paths);

// Runs `runs` seeds (1 .. runs) of every level from `first` to `last` on up to `workers` processes; the
// runs come back ordered by level, then seed.
std::vector<BalanceRun> PlayLevels(int first, int last, int runs, int workers, const BalancePaths& paths);

struct LevelBalance {
    int level = 0;
    int runs = 0, won = 0;
    double multiplierMean = 0, multiplierSpread = 0; // over won runs; spread is the standard deviation
    int multiplierMin = 0, multiplierMax = 0;
    double diamondsMean = 0;                       // banked per run, lost runs counting 0
    std::vector<int> wonMultipliers, wonCollected; // of each won run, ascending
    int hazard = 0, eater = 0, snake = 0, stuck = 0;
};

std::vector<LevelBalance> SummariseBalance(const std::vector<BalanceRun>& runs);

// The won runs of several levels together: how often the top multiplier came, the median multiplier and
// the median of the diamonds picked up before it.
struct CurveSummary {
    int first = 0, last = 0;
    int runs = 0, won = 0;
    int top = 0; // won runs at 11
    double multiplierMedian = 0, collectedMedian = 0;
};
CurveSummary SummariseCurve(const std::vector<LevelBalance>& levels, int first, int last);

// Levels a player must win, one after another from level 1, for the mean payout of the won runs to add
// up to `price` (the layouts repeat after the last one measured, as the game's level numbers do); 0
// when the levels measured do not start at 1 or pay nothing.
int LevelsToAfford(const std::vector<LevelBalance>& levels, int price);
// A fixed-width table with a header line, one line per level; or a JSON array of one object per level.
std::string BalanceTable(const std::vector<LevelBalance>& levels);
std::string BalanceJson(const std::vector<LevelBalance>& levels);

} // namespace game

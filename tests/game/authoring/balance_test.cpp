// Balance: the bot's runs of a level from a save on it, worker processes giving back every run, and the
// summary per level.

#include "game/authoring/balance.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

const BalancePaths kPaths{FROG_ASSETS_DIR, FROG_GENERATED_ASSETS_DIR};

TEST(BalanceTest, RunsOfTheBotComeBackFromTheWorkersInLevelAndSeedOrder) {
    std::vector<BalanceRun> runs = PlayLevels(1, 2, 2, 3, kPaths);
    ASSERT_EQ(runs.size(), 4u);
    const std::pair<int, std::uint32_t> order[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].level, order[i].first);
        EXPECT_EQ(runs[i].seed, order[i].second);
        EXPECT_NE(runs[i].cause, DeathCause::Stuck) << "every run reaches a result";
        if (runs[i].won) {
            EXPECT_GE(runs[i].multiplier, 1);
            EXPECT_LE(runs[i].multiplier, 11);
            EXPECT_GT(runs[i].diamonds, 0);
        }
    }
    // Level 1 has no hazard: a lost run there would be a fault of the bot or the course.
    EXPECT_TRUE(runs[0].won && runs[1].won);
}

TEST(BalanceTest, TheSummaryCountsWinsMultipliersDiamondsAndCauses) {
    std::vector<BalanceRun> runs = {
        {3, 1, true, 5, 100, DeathCause::None, 20}, {3, 2, true, 7, 140, DeathCause::None, 20},
        {3, 3, false, 0, 0, DeathCause::Snake},     {3, 4, false, 0, 0, DeathCause::Hazard},
        {4, 1, false, 0, 0, DeathCause::Eater},     {4, 2, false, 0, 0, DeathCause::Stuck},
    };
    std::vector<LevelBalance> levels = SummariseBalance(runs);
    ASSERT_EQ(levels.size(), 2u);
    const LevelBalance& three = levels[0];
    EXPECT_EQ(three.runs, 4);
    EXPECT_EQ(three.won, 2);
    EXPECT_DOUBLE_EQ(three.multiplierMean, 6);
    EXPECT_DOUBLE_EQ(three.multiplierSpread, 1);
    EXPECT_EQ(three.multiplierMin, 5);
    EXPECT_EQ(three.multiplierMax, 7);
    EXPECT_DOUBLE_EQ(three.diamondsMean, 60);
    EXPECT_EQ(three.snake, 1);
    EXPECT_EQ(three.hazard, 1);
    EXPECT_EQ(levels[1].won, 0);
    EXPECT_EQ(levels[1].eater, 1);
    EXPECT_EQ(levels[1].stuck, 1);
    std::string table = BalanceTable(levels);
    EXPECT_NE(table.find("    3     4   50%   6.00 ± 1.00   5..7      6.0    0    20.0      60.0             "
                         "  1     0     "
                         "1     0"),
              std::string::npos)
        << table;
    EXPECT_NE(
        table.find("levels 3-4: won 2 of 6 runs; won runs: median multiplier 6.0, x11 in 0%, median 20.0 "
                   "diamonds picked up"),
        std::string::npos)
        << table;
    EXPECT_NE(BalanceJson(levels).find("\"winRate\": 0.5"), std::string::npos);
}

TEST(BalanceTest, TheCurveTakesMediansOfWonRunsAndTheSkinsPriceAddsUpPayouts) {
    std::vector<BalanceRun> runs = {
        {1, 1, true, 11, 110, DeathCause::None, 10}, {1, 2, false, 0, 0, DeathCause::Eater, 4},
        {2, 1, true, 5, 50, DeathCause::None, 10},   {2, 2, true, 7, 210, DeathCause::None, 30},
        {2, 3, true, 6, 120, DeathCause::None, 20},
    };
    std::vector<LevelBalance> levels = SummariseBalance(runs);
    CurveSummary all = SummariseCurve(levels, 1, 2);
    EXPECT_EQ(all.runs, 5);
    EXPECT_EQ(all.won, 4);
    EXPECT_EQ(all.top, 1);
    EXPECT_DOUBLE_EQ(all.multiplierMedian, 6.5); // 5 6 7 11
    EXPECT_DOUBLE_EQ(all.collectedMedian, 15);   // 10 10 20 30: a lost run's diamonds do not count
    CurveSummary second = SummariseCurve(levels, 2, 2);
    EXPECT_EQ(second.top, 0);
    EXPECT_DOUBLE_EQ(second.multiplierMedian, 6);
    // A won run pays 110 on level 1 and 380 / 3 on level 2, the layouts repeating: eight levels won bank
    // 946.7 diamonds, the ninth passes 1000.
    EXPECT_EQ(LevelsToAfford(levels, 1000), 9);
    EXPECT_EQ(LevelsToAfford(levels, 110), 1);
    EXPECT_EQ(LevelsToAfford({levels[1]}, 1000), 0) << "not measured from level 1";
}

} // namespace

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
        {3, 1, true, 5, 100, DeathCause::None}, {3, 2, true, 7, 140, DeathCause::None},
        {3, 3, false, 0, 0, DeathCause::Snake}, {3, 4, false, 0, 0, DeathCause::Hazard},
        {4, 1, false, 0, 0, DeathCause::Eater}, {4, 2, false, 0, 0, DeathCause::Stuck},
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
    EXPECT_NE(
        table.find("    3     4   50%   6.00 ± 1.00   5..7       60.0               1     0     1     0"),
        std::string::npos)
        << table;
    EXPECT_NE(BalanceJson(levels).find("\"winRate\": 0.5"), std::string::npos);
}

} // namespace

// The course design against the rules of docs/levels.md: every level fills the course, every slot's
// choices are the same length and exist in the authoring scenes, dangers arrive gradually, every level
// can reach the top multiplier, and the committed level table is what the design writes.

#include "game/authoring/authoring_engine.h"
#include "game/authoring/authoring_scene.h"
#include "game/authoring/level_group_export.h"
#include "game/level/table_data.h"
#include "tools/levelgen/course_design.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace levelgen;

namespace {

// The groups of the game's authoring scenes, exported as the build exports them.
game::LevelGroupConfigList sceneGroups() {
    auto engine = game::MakeAuthoringEngine(FROG_ASSETS_DIR, FROG_GENERATED_ASSETS_DIR);
    game::AuthoringScenes scenes(engine->scene());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(FROG_LEVELS_DIR))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    game::AuthoringFindings errors;
    for (const std::string& file : files)
        scenes.loadFile(file, errors);
    for (const auto& e : errors)
        ADD_FAILURE() << e.line();
    return game::MergeScenes(scenes.exportAll());
}

struct Course {
    levelgen::Course rows = designCourse();
    game::LevelGroupConfigList groups = sceneGroups();
    const std::vector<LevelRow>& levels = rows.levels;
};

const game::LevelGroupConfig& group(const Course& course, const std::string& name) {
    const game::LevelGroupConfig* g = course.groups.GetConfig(name);
    if (!g) throw std::runtime_error("no group " + name);
    return *g;
}

// The pickups of a group in rows: pickups side by side (within a unit of z) exclude each other, so a
// runner takes at most one of a row.
struct Pick {
    bool kiss;
    game::PartEnum slot;
};
std::vector<std::vector<Pick>> rowsOf(const game::LevelGroupConfig& g) {
    std::vector<std::pair<float, Pick>> picks;
    for (const auto& npc : g.PartNPCLst)
        picks.push_back({npc.Pos.z, {true, game::PartEnum::Hat}});
    for (const auto& wear : g.PartWearLst)
        picks.push_back({wear.Pos.z, {false, wear.PartType}});
    std::stable_sort(picks.begin(), picks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<Pick>> rows;
    for (std::size_t i = 0; i < picks.size();) {
        std::vector<Pick> row;
        std::size_t j = i;
        for (; j < picks.size() && picks[j].first - picks[i].first < 1.0f; ++j)
            row.push_back(picks[j].second);
        rows.push_back(row);
        i = j;
    }
    return rows;
}

int multiplierOf(int kisses, unsigned garments) {
    return std::min(1 + kisses, 7) + std::popcount(garments);
}

// The best finish over every way through the rows (one pickup of a row, or none).
int bestOf(const std::vector<std::vector<Pick>>& rows) {
    std::set<std::pair<int, unsigned>> states = {{0, 0u}}; // kisses (up to 6), garment slots as bits
    for (const auto& row : rows) {
        std::set<std::pair<int, unsigned>> next = states;
        for (const auto& [kisses, garments] : states)
            for (const Pick& p : row)
                next.insert(p.kiss ? std::make_pair(std::min(kisses + 1, 6), garments)
                                   : std::make_pair(kisses, garments | (1u << static_cast<int>(p.slot))));
        states = next;
    }
    int best = 0;
    for (const auto& [kisses, garments] : states)
        best = std::max(best, multiplierOf(kisses, garments));
    return best;
}

// A runner who takes the kiss of every row that has one, else a garment it lacks.
int kissFirst(const std::vector<std::vector<Pick>>& rows) {
    int kisses = 0;
    unsigned garments = 0;
    for (const auto& row : rows) {
        auto kiss = std::find_if(row.begin(), row.end(), [](const Pick& p) { return p.kiss; });
        if (kiss != row.end()) {
            ++kisses;
            continue;
        }
        for (const Pick& p : row)
            if (!(garments & (1u << static_cast<int>(p.slot)))) {
                garments |= 1u << static_cast<int>(p.slot);
                break;
            }
    }
    return multiplierOf(kisses, garments);
}

int dangerOf(const game::LevelGroupConfig& g) {
    int danger = 0;
    for (const auto& h : g.PartFixedObstacleLst)
        danger += h.ChangeProperty <= -7 ? 3 : 1;
    danger += 3 * int(g.PartMoveLst.size());
    return danger;
}

std::string fileText(const std::string& path) {
    std::ifstream in(std::string(FROG_ASSETS_DIR) + "/" + path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CourseDesignTest : public ::testing::Test {
protected:
    Course course;
};

TEST_F(CourseDesignTest, TwentyLevelsEachFillingTheCourseWithChoicesOfEqualLength) {
    ASSERT_EQ(course.levels.size(), 20u);
    std::set<std::string> skies;
    for (const LevelRow& level : course.levels) {
        SCOPED_TRACE("level " + std::to_string(level.ID));
        EXPECT_LE(level.groups.size(), 20u);
        float total = 0;
        for (const auto& slot : level.groups) {
            ASSERT_FALSE(slot.empty());
            float length = group(course, slot[0]).Length;
            for (const std::string& name : slot)
                EXPECT_EQ(group(course, name).Length, length) << name;
            total += length;
        }
        EXPECT_EQ(total, kCourseLength);
        EXPECT_EQ(level.groups.front().front().rfind("start", 0), 0u) << "a level opens with a start";
        EXPECT_TRUE(skies.insert(level.SkyColor + level.FogColor).second) << "each level has its own colours";
    }
}

TEST_F(CourseDesignTest, DangerArrivesGraduallyAndTheFirstLevelIsGentle) {
    auto levelDanger = [&](const LevelRow& level, bool eatersAndSnakes) {
        int worst = 0;
        bool deadly = false;
        for (const auto& slot : level.groups) {
            int d = 0;
            for (const std::string& name : slot) {
                const auto& g = group(course, name);
                d = std::max(d, dangerOf(g));
                deadly = deadly || !g.PartMoveLst.empty() ||
                         std::any_of(g.PartFixedObstacleLst.begin(), g.PartFixedObstacleLst.end(),
                                     [](const auto& h) { return h.ChangeProperty <= -7; });
            }
            worst += d;
        }
        return eatersAndSnakes ? int(deadly) : worst;
    };
    EXPECT_EQ(levelDanger(course.levels[0], false), 0) << "level 1 teaches without hazards";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(levelDanger(course.levels[i], true), 0) << "nothing deadly before level 5";
    double quarter[4] = {0, 0, 0, 0};
    for (int i = 0; i < 20; ++i)
        quarter[i / 5] += levelDanger(course.levels[i], false);
    for (int q = 1; q < 4; ++q)
        EXPECT_GT(quarter[q], quarter[q - 1]) << "levels " << q * 5 + 1 << ".." << q * 5 + 5;
}

TEST_F(CourseDesignTest, EveryLevelReachesTheTopMultiplierAndTheFirstOnlyByTheRightSides) {
    for (const LevelRow& level : course.levels) {
        // Mirrored choices are equally good: the first of each slot stands for the slot.
        std::vector<std::vector<Pick>> rows;
        for (const auto& slot : level.groups)
            for (auto& row : rowsOf(group(course, slot[0])))
                rows.push_back(row);
        EXPECT_EQ(bestOf(rows), 11) << "level " << level.ID;
        if (level.ID == 1) {
            // No hazard to avoid there, so the difficulty is the choices: a frog that always takes the
            // kiss fills too few garment slots.
            EXPECT_LT(kissFirst(rows), 11);
        }
    }
}

TEST_F(CourseDesignTest, GarmentsOfOnePathAreFarEnoughApartToBeTaken) {
    // Two garments within 0.2 s of running (1.3 units) would lose the second.
    for (const auto& g : course.groups.lst) {
        for (std::size_t i = 0; i < g.PartWearLst.size(); ++i) {
            for (std::size_t j = i + 1; j < g.PartWearLst.size(); ++j) {
                const auto &a = g.PartWearLst[i].Pos, &b = g.PartWearLst[j].Pos;
                if (std::abs(a.x - b.x) < 1.0f) {
                    EXPECT_GT(std::abs(a.z - b.z), 1.3f) << g.GroupName;
                }
            }
        }
    }
}

TEST_F(CourseDesignTest, CommittedLevelTableIsWhatTheDesignWrites) {
    EXPECT_EQ(fileText("Cfg/LevelTable.json"), levelTableText(course.rows))
        << "run frog_levelgen assets (docs/levels.md)";
    auto rows = game::ParseTableList<game::LevelTable>(levelTableText(course.rows), "LevelTable");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->tables.size(), 20u);
}

} // namespace

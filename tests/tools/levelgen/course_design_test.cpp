// The course design against the rules of docs/levels.md: every level fills the course, every slot's
// choices are the same length and exist in the authoring scenes, dangers arrive gradually, the top
// multiplier is reachable where it is meant to be, and the committed level table is what the design writes.

#include "game/level/authoring/authoring_engine.h"
#include "game/level/authoring/authoring_scene.h"
#include "game/level/authoring/level_group_export.h"
#include "game/level/table_data.h"
#include "tools/levelgen/course_design.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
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

struct Path {
    int kisses = 0;
    std::set<game::PartEnum> garments;
};

// The best a runner can take from a group: pickups side by side (within a unit of z) exclude each other,
// so of those it takes one, a kiss before a garment.
void bestThrough(const game::LevelGroupConfig& g, Path& path) {
    struct Pick {
        float z;
        bool kiss;
        game::PartEnum slot;
    };
    std::vector<Pick> picks;
    for (const auto& npc : g.PartNPCLst)
        picks.push_back({npc.Pos.z, true, game::PartEnum::Hat});
    for (const auto& wear : g.PartWearLst)
        picks.push_back({wear.Pos.z, false, wear.PartType});
    std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.z < b.z; });
    for (std::size_t i = 0; i < picks.size();) {
        std::size_t j = i;
        bool kiss = false;
        std::optional<game::PartEnum> garment;
        for (; j < picks.size() && picks[j].z - picks[i].z < 1.0f; ++j) {
            if (picks[j].kiss) {
                kiss = true;
            } else if (!path.garments.count(picks[j].slot)) {
                garment = picks[j].slot;
            }
        }
        if (kiss && path.kisses < 6) {
            ++path.kisses;
        } else if (garment) {
            path.garments.insert(*garment);
        }
        i = j;
    }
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

TEST_F(CourseDesignTest, TheTopMultiplierIsReachableOnlyWhereItIsMeantToBe) {
    for (const LevelRow& level : course.levels) {
        // Mirrored choices are equally good: the first of each slot stands for the slot.
        Path path;
        for (const auto& slot : level.groups)
            bestThrough(group(course, slot[0]), path);
        int multiplier = std::min(1 + path.kisses, 7) + int(path.garments.size());
        bool top = level.ID == 10 || level.ID == 15 || level.ID == 20;
        EXPECT_EQ(multiplier == 11, top) << "level " << level.ID << " reaches " << multiplier;
        if (level.ID == 1) {
            EXPECT_EQ(multiplier, 5);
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

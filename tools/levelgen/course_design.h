#pragma once
// The game's twenty level rows as a designer strings them together: slot by slot the groups that may fill
// it, with each level's sky and fog. `frog_levelgen` writes them as the level table. The groups themselves
// live in the authoring scenes in levels/ (docs/levels.md).

#include <string>
#include <vector>

namespace levelgen {

// Template names of the road, the finish and the scenery in "LevelPrefab/".
struct Templates {
    std::string road = "road_1";
    std::string end = "end_1";
    std::string decorate = "decorate_1";
};

struct LevelRow {
    int ID = 0;
    std::string SkyColor, FogColor;
    std::vector<std::vector<std::string>> groups; // slot by slot: the names that may fill it
};

struct Course {
    std::vector<LevelRow> levels;
};

// Length of the stretch between the start of the first group and the finish section.
constexpr float kCourseLength = 150;

Course designCourse();

// The level table's text (indented by one space, members in field order).
std::string levelTableText(const Course& course, const Templates& names = {});

} // namespace levelgen

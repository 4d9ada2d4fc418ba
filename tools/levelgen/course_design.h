#pragma once
// The game's twenty levels as a designer lays them out: a catalogue of named groups (stretches of course
// built from a few placement helpers) and the level rows that string them together, with each level's sky
// and fog. `frog_levelgen` writes them as the level-group file and the level table; docs/levels.md gives
// the rules they follow.

#include "game/level/level_group_config.h"

#include <array>
#include <string>
#include <vector>

namespace levelgen {

// Template names of the course parts in "LevelPrefab/".
struct Templates {
    std::string road = "road_1";
    std::string end = "end_1";
    std::string diamond = "diamond";
    std::string decorate = "decorate_1";
    std::array<std::string, 2> npc{"npc_1", "npc_2"}; // taken in turn, so neighbours differ
    std::string mud = "obs_3";                        // steps the frog back one level and stays
    std::string hazard = "obs_1";                     // steps the frog back one level and disappears
    std::string eater = "obs_2";                      // a snake in the grass: ends the run
    std::string snake = "move_snake"; // slithers towards the runner once it crosses its trigger
    std::array<std::string, 4> wear{"wear_hat_1", "wear_clothes_1", "wear_pants_1", "wear_shoe_1"};
    std::array<std::string, 4> wearAlt{"wear_hat_2", "wear_clothes_2", "wear_pants_2", "wear_shoe_2"};
};

struct LevelRow {
    int ID = 0;
    std::string SkyColor, FogColor;
    std::vector<std::vector<std::string>> groups; // slot by slot: the names that may fill it
};

struct Course {
    game::LevelGroupConfigList groups;
    std::vector<LevelRow> levels;
};

// Length of the stretch between the start of the first group and the finish section.
constexpr float kCourseLength = 150;

Course designCourse(const Templates& names = {});

// The files' texts (indented by one space, members in field order).
std::string levelGroupText(const Course& course);
std::string levelTableText(const Course& course, const Templates& names = {});

} // namespace levelgen

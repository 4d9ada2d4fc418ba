// The course design: the twenty level rows.

#include "tools/levelgen/course_design.h"

#include <nlohmann/json.hpp>

namespace levelgen {
namespace {

struct Palette {
    const char* sky;
    const char* fog;
};
// One sky and fog per level, bright and clear, the fog a pale version of the horizon.
constexpr Palette kPalettes[20] = {
    {"4C9BF5", "CFE8FA"}, {"5FB8F0", "D8F1F7"}, {"F59E6B", "FCE1CC"}, {"7ACF8E", "DDF3DC"},
    {"9C8CF0", "E3DDFB"}, {"F07FA6", "FBDCE7"}, {"46C6C6", "D2F2EF"}, {"F5C04C", "FBEFCF"},
    {"6F8FF0", "D9E2FB"}, {"E86A5A", "F9D6CC"}, {"58B6E8", "E2F4FA"}, {"B58CF0", "ECE0FB"},
    {"5FCFA0", "D8F5E8"}, {"F28F5C", "FBE0D0"}, {"4F7FE0", "CFDDF8"}, {"EF8CC8", "FADDF0"},
    {"3FB0D8", "CDEDF6"}, {"E8B43E", "F8EBC8"}, {"8A7BE8", "DEDAF8"}, {"FF7A59", "FFE0D4"},
};

using Slots = std::vector<std::vector<std::string>>;
std::vector<std::string> lr(const std::string& name) {
    return {name + "_l", name + "_r"};
}

std::vector<Slots> levelSlots() {
    return {
        // 1: a straight run of kisses and diamonds, one garment in the middle; one turn to the side.
        {{"start"},
         {"gems_c"},
         {"kiss_c"},
         lr("gems"),
         {"kiss_c"},
         {"wear_hat_c"},
         {"gems_c"},
         {"kiss_c"},
         {"runout_15"}},
        // 2: the first hazard, beside a kiss.
        {{"start"},
         {"gems_weave"},
         {"kiss_c"},
         lr("kiss_or_hazard"),
         {"gems_c"},
         {"wear_shoe_c"},
         {"kiss_c"},
         {"runout_20"}},
        // 3: walls with a gap.
        {{"start"},
         {"kiss_c"},
         {"gap_l", "gap_c", "gap_r"},
         lr("kiss_or_hazard"),
         lr("wear_pants_or_hazard"),
         {"gems_weave"},
         {"kiss_c"},
         {"runout_15"}},
        // 4: a kiss or a garment.
        {{"start_wide"},
         {"kiss_c"},
         lr("kiss_or_wear_hat"),
         {"gems_c"},
         lr("wear_clothes_or_hazard"),
         {"kiss_kiss_weave"},
         {"runout_30"}},
        // 5: snakes in the grass.
        {{"start"},
         {"kiss_c"},
         lr("kiss_or_eater"),
         {"gap_c"},
         lr("wear_hat_or_hazard"),
         lr("kiss"),
         {"gems_c"},
         {"runout_20"}},
        // 6: the first slithering snake.
        {{"start"},
         {"kiss_c"},
         lr("snake"),
         {"wear_clothes_c"},
         lr("kiss_or_hazard"),
         {"kiss_c"},
         {"runout_25"}},
        // 7
        {{"start_wide"},
         lr("kiss_or_hazard"),
         {"gap_weave"},
         lr("kiss_or_wear_pants"),
         {"gap_l", "gap_r"},
         lr("wear_shoe_or_hazard"),
         {"kiss_c"},
         {"runout_10"}},
        // 8
        {{"start"},
         {"kiss_c"},
         lr("kiss_or_eater"),
         lr("snake"),
         lr("kiss_or_wear_shoe"),
         {"eater_gap_c"},
         {"runout_20"}},
        // 9
        {{"start"},
         lr("kiss_wear_hat"),
         {"gap_weave"},
         lr("kiss_or_hazard"),
         {"kiss_kiss_weave"},
         lr("gems"),
         {"runout_25"}},
        // 10: all four garments and six kisses lie on one path: the top of the finish for a clean run.
        {{"start"},
         lr("kiss_wear_hat"),
         lr("kiss_wear_clothes"),
         {"gap_c"},
         lr("kiss_wear_pants"),
         lr("kiss_wear_shoe"),
         {"kiss_kiss_weave"},
         {"runout_5"}},
        // 11: the course's lottery marker, before the last kiss (the wheel opens there when switched on).
        {{"start_wide"},
         lr("kiss_or_eater"),
         {"snake_c"},
         lr("kiss_or_wear_clothes"),
         lr("kiss_or_hazard"),
         {"kiss_lottery_c"},
         {"runout_15"}},
        // 12 (a kiss before the walls: a frog at level 1 dies at the first touch)
        {{"start"},
         lr("kiss_wear_pants"),
         {"gap_weave"},
         lr("snake"),
         lr("kiss_or_eater"),
         {"eater_gap_c"},
         {"runout_15"}},
        // 13
        {{"start"},
         lr("kiss_or_eater"),
         {"kiss_kiss_weave"},
         lr("wear_hat_or_hazard"),
         {"snake_c"},
         lr("kiss_or_wear_shoe"),
         {"runout_10"}},
        // 14
        {{"start_wide"},
         lr("kiss_wear_clothes"),
         lr("gap"),
         lr("kiss_or_eater"),
         lr("snake"),
         lr("kiss"),
         {"runout_20"}},
        // 15: the top again, with snakes in the grass for hazards.
        {{"start"},
         lr("kiss_wear_shoe"),
         lr("kiss_or_eater"),
         lr("kiss_wear_hat"),
         lr("kiss_wear_pants"),
         lr("kiss_or_eater"),
         lr("kiss_wear_clothes")},
        // 16
        {{"start"},
         {"snake_c"},
         lr("kiss_or_eater"),
         {"gap_weave"},
         lr("kiss_wear_clothes"),
         lr("kiss_or_hazard"),
         {"runout_10"}},
        // 17
        {{"start_wide"},
         lr("kiss_or_eater"),
         lr("snake"),
         lr("kiss_wear_hat"),
         {"kiss_kiss_weave"},
         lr("wear_pants_or_hazard"),
         {"runout_10"}},
        // 18
        {{"start"},
         lr("kiss_or_eater"),
         {"eater_gap_c"},
         lr("snake"),
         lr("kiss_or_wear_pants"),
         lr("kiss_wear_shoe"),
         {"runout_15"}},
        // 19 (a kiss before the walls, as in 12)
        {{"start"},
         lr("kiss_wear_clothes"),
         {"gap_weave"},
         {"snake_c"},
         lr("kiss_or_eater"),
         lr("kiss_or_eater"),
         {"runout_10"}},
        // 20: the last layout: every garment and kiss on one path between snakes.
        {{"start"},
         lr("kiss_wear_hat"),
         lr("snake_kiss"),
         lr("kiss_wear_clothes"),
         lr("kiss_quick"),
         lr("kiss_wear_pants"),
         lr("kiss_wear_shoe")},
    };
}

} // namespace

Course designCourse() {
    Course course;
    std::vector<Slots> slots = levelSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        LevelRow row;
        row.ID = int(i) + 1;
        row.SkyColor = kPalettes[i % 20].sky;
        row.FogColor = kPalettes[i % 20].fog;
        row.groups = slots[i];
        course.levels.push_back(std::move(row));
    }
    return course;
}

std::string levelTableText(const Course& course, const Templates& names) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const LevelRow& level : course.levels) {
        nlohmann::ordered_json row;
        row["ID"] = level.ID;
        row["DecorateRes"] = names.decorate;
        row["RoadTextrueRes"] = "";
        row["SkyColor"] = level.SkyColor;
        row["FogColor"] = level.FogColor;
        row["LotteryRes"] = "";
        row["RoadRes"] = names.road;
        row["EndRes"] = names.end;
        row["EndGroupName"] = "";
        for (std::size_t s = 0; s < level.groups.size(); ++s)
            row["Group" + std::to_string(s + 1)] = level.groups[s];
        rows.push_back(row);
    }
    nlohmann::ordered_json root;
    root["tables"] = rows;
    return root.dump(1) + "\n";
}

} // namespace levelgen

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
        // 1: kisses straight ahead, one turn; at each choice a garment on one side and a kiss on the other,
        // no hazard. Only the garment side at every choice reaches the top.
        {{"start"},
         {"kiss_kiss_c"},
         lr("kiss_pick_hat"),
         lr("gems"),
         lr("kiss_pick_clothes"),
         lr("kiss_pick_pants"),
         lr("kiss_pick_shoe"),
         {"runout_10"}},
        // 2: the first hazard, beside a kiss; a kiss then a garment down one side.
        {{"start"},
         {"kiss_kiss_c"},
         lr("kiss_pick_hat"),
         lr("kiss_or_hazard"),
         lr("kiss_wear_clothes"),
         lr("kiss_pick_pants"),
         lr("kiss_pick_shoe"),
         {"runout_5"}},
        // 3: walls with a gap; the first swap of sides.
        {{"start"},
         lr("kiss_wear_hat"),
         {"gap_c"},
         lr("kiss_pick_clothes"),
         {"kiss_kiss_weave"},
         lr("kiss_wear_pants"),
         lr("kiss_swap_shoe"),
         {"runout_5"}},
        // 4: swaps and a weave of walls.
        {{"start_wide"},
         {"kiss_kiss_c"},
         lr("kiss_wear_hat"),
         lr("kiss_swap_clothes"),
         {"gap_weave"},
         lr("kiss_wear_pants"),
         lr("kiss_swap_shoe"),
         {"runout_5"}},
        // 5: snakes in the grass.
        {{"start"},
         {"kiss_kiss_c"},
         lr("kiss_wear_hat_eater"),
         lr("kiss_or_eater"),
         lr("kiss_wear_clothes"),
         lr("kiss_swap_pants"),
         lr("kiss_wear_shoe"),
         {"runout_5"}},
        // 6: the first slithering snake.
        {{"start"},
         {"kiss_kiss_c"},
         lr("snake_kiss_wear_hat"),
         lr("kiss_wear_clothes"),
         lr("kiss_swap_pants"),
         lr("kiss_wear_shoe"),
         lr("kiss_quick"),
         {"runout_5"}},
        // 7
        {{"start_wide"},
         lr("kiss_wear_hat"),
         {"gap_weave"},
         lr("kiss_swap_clothes"),
         {"kiss_kiss_weave"},
         lr("kiss_wear_pants_eater"),
         lr("kiss_swap_shoe")},
        // 8
        {{"start"},
         lr("kiss_or_eater"),
         lr("snake_kiss_wear_hat"),
         lr("kiss_swap_clothes"),
         lr("kiss_wear_pants"),
         lr("kiss_wear_shoe_eater"),
         lr("kiss_quick")},
        // 9
        {{"start"},
         {"kiss_kiss_weave"},
         lr("kiss_wear_hat_eater"),
         {"gap_weave"},
         lr("kiss_swap_clothes"),
         lr("kiss_wear_pants"),
         lr("kiss_swap_shoe")},
        // 10: every kiss and garment down one side at a time, hazards across the other: a festival.
        {{"start"},
         lr("kiss_wear_hat"),
         lr("kiss_wear_clothes"),
         {"gap_c"},
         lr("kiss_wear_pants"),
         lr("kiss_wear_shoe"),
         {"kiss_kiss_weave"},
         {"runout_5"}},
        // 11: the course's lottery marker before the last kiss, in place of the run-out (the wheel opens there
        // when switched on).
        {{"start_wide"},
         lr("kiss_wear_hat_eater"),
         lr("snake_kiss_wear_clothes"),
         lr("kiss_swap_pants"),
         lr("kiss_swap_shoe"),
         {"kiss_kiss_weave"},
         {"kiss_lottery_c"}},
        // 12
        {{"start"},
         lr("kiss_swap_pants"),
         {"kiss_kiss_weave"},
         lr("snake_kiss_wear_hat"),
         lr("kiss_wear_clothes_eater"),
         lr("kiss_swap_shoe"),
         {"runout_10"}},
        // 13
        {{"start"},
         lr("kiss_wear_hat_eaters"),
         {"kiss_kiss_c"},
         {"eater_gap_c"},
         lr("snake_kiss_wear_shoe"),
         lr("kiss_swap_clothes"),
         lr("kiss_swap_pants")},
        // 14
        {{"start_wide"},
         lr("kiss_wear_clothes_eater"),
         lr("gap"),
         {"kiss_kiss_c"},
         lr("snake_kiss_wear_pants"),
         lr("kiss_swap_hat"),
         lr("kiss_swap_shoe")},
        // 15: the festival again, with snakes in the grass for hazards.
        {{"start"},
         lr("kiss_wear_shoe_eaters"),
         lr("kiss_or_eater"),
         lr("kiss_swap_hat"),
         lr("kiss_wear_pants_eater"),
         lr("kiss_or_eater"),
         lr("kiss_swap_clothes")},
        // 16
        {{"start"},
         lr("snake_kiss_wear_clothes"),
         {"eater_gap_c"},
         {"kiss_kiss_c"},
         lr("kiss_swap_hat"),
         lr("kiss_wear_pants_eaters"),
         lr("kiss_swap_shoe")},
        // 17
        {{"start_wide"},
         lr("kiss_wear_hat_eaters"),
         lr("snake_kiss_wear_pants"),
         {"kiss_kiss_weave"},
         lr("kiss_swap_clothes"),
         lr("kiss_swap_shoe"),
         {"runout_10"}},
        // 18
        {{"start"},
         lr("kiss_or_eater"),
         lr("snake_kiss_wear_shoe"),
         lr("kiss_swap_hat"),
         lr("kiss_wear_clothes_eaters"),
         lr("kiss_swap_pants"),
         lr("kiss_quick")},
        // 19
        {{"start"},
         lr("kiss_wear_clothes_eaters"),
         {"eater_gap_c"},
         {"kiss_kiss_c"},
         lr("snake_kiss_wear_hat"),
         lr("kiss_swap_pants"),
         lr("kiss_swap_shoe")},
        // 20: the last layout: every garment and kiss down one side between snakes.
        {{"start"},
         lr("kiss_swap_hat"),
         lr("snake_kiss"),
         lr("kiss_wear_clothes_eaters"),
         lr("kiss_quick"),
         lr("kiss_swap_pants"),
         lr("kiss_wear_shoe_eater")},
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

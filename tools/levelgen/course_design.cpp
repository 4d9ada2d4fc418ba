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
        // 2: the first number gate, alone; the first hazard, beside a kiss; choices of a kiss or a garment
        {{"start"},
         lr("choose_hat"),
         {"kisses_c"},
         {"gates_c"},
         lr("choose_clothes"),
         lr("kiss_or_hazard"),
         {"kiss_kiss_c"},
         lr("choose_pants"),
         lr("kiss_quick"),
         lr("pick_shoe"),
         {"runout_10"}},
        // 3: the first steps, alone; walls with a gap
        {{"start"},
         lr("choose_hat"),
         {"kiss_kiss_c"},
         {"steps_c"},
         lr("choose_clothes"),
         lr("choose_pants"),
         {"gap_c"},
         lr("choose_shoe"),
         {"kiss_kiss_weave"},
         {"kisses_c"},
         {"runout_5"}},
        // 4: the first goods, by the barriers; kisses first, then a garment at every choice
        {{"start_wide"},
         {"kisses_c"},
         {"goods_c"},
         {"kisses_c"},
         {"gap_weave"},
         {"kisses_c"},
         lr("pick_hat"),
         lr("pick_clothes"),
         lr("pick_pants"),
         lr("pick_shoe"),
         {"runout_15"}},
        // 5: snakes in the grass; the first mud, alone
        {{"start"},
         lr("choose_hat"),
         {"kisses_c"},
         lr("choose_clothes"),
         {"mud_c"},
         lr("choose_pants"),
         lr("choose_shoe"),
         lr("kiss_or_eater"),
         lr("kiss_eater"),
         {"kisses_c"},
         {"runout_5"}},
        // 6: the first slithering snake; mud with a gap
        {{"start"},
         lr("choose_hat"),
         {"kisses_c"},
         lr("choose_clothes"),
         lr("choose_pants"),
         lr("mud_gap"),
         lr("choose_shoe"),
         lr("snake_kiss"),
         {"kisses_c"},
         {"kiss_c"}},
        // 7: gates to choose between; a weave of mud
        {{"start_wide"},
         {"kisses_c"},
         {"kiss_kiss_weave"},
         lr("gate_pick"),
         {"mud_weave"},
         {"kisses_c"},
         lr("pick_hat"),
         lr("pick_clothes"),
         lr("pick_pants"),
         lr("pick_shoe")},
        // 8: steps beside mud; an eater and a snake
        {{"start"},
         lr("choose_hat"),
         lr("kiss_quick"),
         lr("choose_shoe"),
         lr("step_gems"),
         lr("choose_clothes"),
         lr("choose_pants"),
         lr("snake_kiss"),
         {"kisses_c"},
         {"kisses_c"}},
        // 9: goods beside a kiss; gates that multiply and divide
        {{"start"},
         lr("choose_hat"),
         lr("goods_kiss"),
         lr("choose_clothes"),
         lr("gate_times"),
         lr("choose_pants"),
         lr("choose_shoe"),
         {"kisses_c"},
         lr("kiss_eater"),
         {"kisses_c"},
         {"runout_5"}},
        // 10: a festival: kisses first, then a garment at every choice
        {{"start"},
         {"kisses_c"},
         {"kiss_kiss_c"},
         {"gates_c"},
         {"kisses_c"},
         lr("pick_hat"),
         lr("gate_pick"),
         lr("pick_clothes"),
         lr("pick_pants"),
         lr("pick_shoe"),
         {"runout_10"}},
        // 11: the course's lottery marker before a last kiss
        {{"start_wide"},
         lr("choose_hat"),
         {"kisses_c"},
         lr("choose_clothes"),
         lr("choose_pants"),
         lr("choose_shoe"),
         lr("kiss_eater"),
         lr("snake_kiss"),
         lr("kiss_quick"),
         {"kiss_lottery_c"}},
        // 12: a snake, mud and an eater
        {{"start"},
         lr("choose_hat"),
         lr("choose_clothes"),
         {"kisses_c"},
         lr("choose_pants"),
         lr("mud_gap"),
         lr("choose_shoe"),
         lr("snake_kiss"),
         {"kisses_c"},
         lr("mud_kiss")},
        // 13: eaters in the middle, a gap between eaters
        {{"start"},
         lr("choose_hat"),
         lr("choose_clothes"),
         lr("kiss_eaters"),
         lr("choose_pants"),
         lr("choose_shoe"),
         {"kisses_c"},
         {"eater_gap_c"},
         {"kisses_c"},
         lr("mud_kiss"),
         {"runout_10"}},
        // 14: every choice first, then a snake and an eater
        {{"start_wide"},
         lr("choose_hat"),
         lr("choose_clothes"),
         lr("choose_pants"),
         lr("choose_shoe"),
         {"kisses_c"},
         lr("snake_kiss"),
         lr("mud_kiss"),
         lr("kiss_quick"),
         {"kisses_c"},
         {"runout_5"}},
        // 15: the festival again, among snakes
        {{"start"},
         {"kisses_c"},
         lr("kiss_eaters"),
         {"kisses_c"},
         lr("kiss_quick"),
         lr("snake"),
         lr("pick_hat"),
         lr("pick_clothes"),
         lr("pick_pants"),
         lr("pick_shoe")},
        // 16: eaters in the middle, a weave of mud
        {{"start"},
         lr("choose_hat"),
         lr("choose_clothes"),
         {"kisses_c"},
         lr("choose_pants"),
         lr("choose_shoe"),
         lr("kiss_eaters"),
         {"mud_weave"},
         {"kisses_c"},
         lr("kiss_eater")},
        // 17: eaters in the middle, a snake
        {{"start_wide"},
         lr("choose_hat"),
         lr("choose_clothes"),
         lr("kiss_eaters"),
         lr("choose_pants"),
         lr("snake_kiss"),
         lr("choose_shoe"),
         {"kisses_c"},
         {"kisses_c"},
         lr("kiss_quick")},
        // 18: every choice early; eaters and a snake after
        {{"start"},
         lr("choose_hat"),
         lr("choose_clothes"),
         {"kisses_c"},
         lr("choose_pants"),
         lr("choose_shoe"),
         lr("kiss_eaters"),
         lr("snake_kiss"),
         lr("kiss_quick"),
         {"kisses_c"}},
        // 19: a gap between eaters, a snake, eaters in the middle
        {{"start"},
         lr("choose_hat"),
         lr("choose_clothes"),
         lr("choose_pants"),
         lr("snake_kiss"),
         lr("choose_shoe"),
         lr("kiss_eaters"),
         {"kisses_c"},
         {"kisses_c"},
         {"runout_10"}},
        // 20: the last: eaters, a snake and mud around the one path to the top
        {{"start"},
         lr("choose_hat"),
         lr("choose_clothes"),
         lr("kiss_eaters"),
         lr("snake_kiss_wear_shoe"),
         lr("choose_pants"),
         {"kisses_c"},
         {"kisses_c"},
         {"mud_weave"}},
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

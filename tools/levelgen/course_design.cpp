// The course design: group catalogue and the twenty level rows.

#include "tools/levelgen/course_design.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace levelgen {
namespace {

using game::LevelGroupConfig;
using game::PartEnum;

// Lanes across the road, and the y of every part (templates carry their own height).
// The road is 6 wide between its barriers.
constexpr float L = -1.4f, C = 0.0f, R = 1.4f;
constexpr float kWide = 2.2f;
constexpr int kObstacleLayer = 1;

template <class Record>
Record placed(const std::string& res, float x, float z) {
    Record r;
    r.Pos = {x, 0, z};
    r.ResName = res;
    r.Rotation = engine::Quat(1, 0, 0, 0);
    r.Scale = {1, 1, 1};
    r.layerEnum = kObstacleLayer;
    return r;
}

// One group under construction; z is along the course from the group's middle (-length/2 .. +length/2).
class Group {
public:
    Group(const Templates& names, std::string name, float length) : m_names(names) {
        m_group.GroupName = std::move(name);
        m_group.Length = length;
    }
    Group& gem(float x, float z) {
        m_group.PartDiamondLst.push_back(placed<game::PartDiamondConfig>(m_names.diamond, x, z));
        return *this;
    }
    // `count` diamonds evenly from z0 to z1 in one lane.
    Group& gems(float x, float z0, float z1, int count) {
        for (int i = 0; i < count; ++i)
            gem(x, count == 1 ? z0 : z0 + (z1 - z0) * float(i) / float(count - 1));
        return *this;
    }
    Group& kiss(float x, float z) {
        const std::string& res = m_names.npc[m_group.PartNPCLst.size() % m_names.npc.size()];
        m_group.PartNPCLst.push_back(placed<game::PartNPCConfig>(res, x, z));
        return *this;
    }
    Group& wear(PartEnum slot, float x, float z, bool alternative = false) {
        const auto& set = alternative ? m_names.wearAlt : m_names.wear;
        auto record = placed<game::PartWearConfig>(set[std::size_t(slot)], x, z);
        record.PartType = slot;
        m_group.PartWearLst.push_back(record);
        return *this;
    }
    // A hazard that costs one transformation level.
    Group& hazard(float x, float z) {
        auto record = placed<game::PartFixedObstacleConfig>(m_names.hazard, x, z);
        record.ChangeProperty = -1;
        m_group.PartFixedObstacleLst.push_back(record);
        return *this;
    }
    // A mud puddle: costs one level and stays.
    Group& mud(float x, float z) {
        auto record = placed<game::PartFixedObstacleConfig>(m_names.mud, x, z);
        record.ChangeProperty = -1;
        m_group.PartFixedObstacleLst.push_back(record);
        return *this;
    }
    // A snake in the grass that ends the run.
    Group& eater(float x, float z) {
        auto record = placed<game::PartFixedObstacleConfig>(m_names.eater, x, z);
        record.ChangeProperty = -100;
        m_group.PartFixedObstacleLst.push_back(record);
        return *this;
    }
    // A snake lying at z that sets off towards the runner when it crosses the trigger at triggerZ
    // (relative to the group, as our level files keep it).
    Group& snake(float x, float z, float triggerZ) {
        auto record = placed<game::PartMoveConfig>(m_names.snake, x, z);
        record.TriggerPos = {0, 0, triggerZ};
        m_group.PartMoveLst.push_back(record);
        return *this;
    }
    LevelGroupConfig done() { return std::move(m_group); }

private:
    const Templates& m_names;
    LevelGroupConfig m_group;
};

const char* slotName(PartEnum slot) {
    switch (slot) {
    case PartEnum::Hat:
        return "hat";
    case PartEnum::Clothes:
        return "clothes";
    case PartEnum::Pants:
        return "pants";
    case PartEnum::Shoe:
        return "shoe";
    }
    return "?";
}
constexpr PartEnum kSlots[] = {PartEnum::Hat, PartEnum::Clothes, PartEnum::Pants, PartEnum::Shoe};

// Mirrored groups are made from their left version: every x turns to -x.
LevelGroupConfig mirrored(LevelGroupConfig g, std::string name) {
    g.GroupName = std::move(name);
    auto flip = [](auto& list) {
        for (auto& r : list) {
            r.Pos.x = -r.Pos.x;
            if constexpr (requires { r.TriggerPos; }) r.TriggerPos.x = -r.TriggerPos.x;
        }
    };
    flip(g.PartDiamondLst);
    flip(g.PartNPCLst);
    flip(g.PartWearLst);
    flip(g.PartFixedObstacleLst);
    flip(g.PartMoveLst);
    return g;
}

void catalogue(const Templates& n, std::vector<LevelGroupConfig>& out) {
    auto add = [&](LevelGroupConfig g) { out.push_back(std::move(g)); };
    // Both sides of a group whose left version is given: name_l and name_r.
    auto sides = [&](const std::string& name, LevelGroupConfig left) {
        LevelGroupConfig right = mirrored(left, name + "_r");
        left.GroupName = name + "_l";
        add(std::move(left));
        add(std::move(right));
    };

    // Starts: the runner stands 25 units in, 10 past the middle of the first 30.
    add(Group(n, "start", 30).gems(C, 12, 14.5f, 2).done());
    add(Group(n, "start_wide", 30).gem(L, 13).gem(R, 13).done());
    for (int length : {5, 10, 15, 20, 25, 30, 35, 40})
        add(Group(n, "runout_" + std::to_string(length), float(length)).done());

    // Diamonds only: learn to steer.
    add(Group(n, "gems_c", 15).gems(C, -6, 6, 5).done());
    sides("gems", Group(n, "", 15).gems(L, -6, 6, 5).done());
    add(Group(n, "gems_weave", 20)
            .gem(L, -7.5f)
            .gem(C, -4.5f)
            .gem(R, -1.5f)
            .gem(R, 1.5f)
            .gem(C, 4.5f)
            .gem(L, 7.5f)
            .done());

    // Kisses.
    add(Group(n, "kiss_c", 15).gems(C, -6, -3.5f, 2).kiss(C, 2).done());
    sides("kiss", Group(n, "", 15).gem(C, -6).gem(L * 0.5f, -3.5f).kiss(L, 2).done());
    // A kiss on one side, a hazard on the other: the first real choice.
    sides("kiss_or_hazard", Group(n, "", 20).gems(L, -8, -4, 3).kiss(L, 2).hazard(R, 2).done());
    // The same with a snake in the grass: a wrong choice ends the run.
    sides("kiss_or_eater", Group(n, "", 20).gems(L, -8, -4, 3).kiss(L, 2).eater(R, 2).done());
    // Two kisses for a runner who weaves between two hazards.
    add(Group(n, "kiss_kiss_weave", 20).kiss(L, -5).hazard(R, -5).hazard(L, 5).kiss(R, 5).gem(C, 0).done());

    // Garments: easy in the middle, or on one side with a hazard on the other.
    for (PartEnum slot : kSlots) {
        std::string s = slotName(slot);
        add(Group(n, "wear_" + s + "_c", 15).gems(C, -6, -3.5f, 2).wear(slot, C, 2).done());
        sides("wear_" + s + "_or_hazard",
              Group(n, "", 20).gems(L, -8, -4, 3).wear(slot, L, 2).hazard(R, 2).done());
        // A kiss or a garment: both good, only one can be had.
        sides("kiss_or_wear_" + s,
              Group(n, "", 20).gems(C, -8, -5, 2).kiss(L, 2).wear(slot, R, 2, true).done());
        // A kiss and then a garment down one side, hazards across the other and the middle: the way to the
        // top of the finish.
        sides(
            "kiss_wear_" + s,
            Group(n, "", 20).kiss(L, -5).hazard(R, -5).hazard(C, 0.5f).wear(slot, L, 5).hazard(R, 5).done());
    }

    // Hazard walls with a gap.
    add(Group(n, "gap_c", 15).hazard(L, 0).hazard(R, 0).gems(C, -4, 4, 3).done());
    sides("gap", Group(n, "", 15).hazard(C, 0).hazard(R, 0).gems(L, -4, 4, 3).done());
    add(Group(n, "gap_weave", 20)
            .hazard(L, -5)
            .hazard(C, -5)
            .hazard(C, 5)
            .hazard(R, 5)
            .gem(R, -5)
            .gem(L, 5)
            .done());
    add(Group(n, "eater_gap_c", 15).eater(L, 0).eater(R, 0).gems(C, -4, 4, 3).done());

    // Snakes: one lies ahead and slithers at the runner once it crosses the trigger 24 units before it.
    sides("snake", Group(n, "", 30).snake(L, 12, -12).gems(R, -8, 8, 5).gem(L, -10).done());
    // A snake down one side and a kiss on the other.
    sides("snake_kiss", Group(n, "", 30).snake(L, 12, -12).gems(R, -8, 0, 3).kiss(R, 6).done());
    // A quick kiss beside a hazard, for tight courses.
    sides("kiss_quick", Group(n, "", 10).kiss(L, 0).hazard(R, 0).done());
    // A snake down the middle swings 1.2 to each side: the way past it hugs a barrier.
    add(Group(n, "snake_c", 30).snake(C, 12, -12).gems(-kWide, -4, 8, 3).gems(kWide, -4, 8, 3).done());
}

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
        {{"start"}, {"gems_c"}, {"kiss_c"}, lr("gems"), {"kiss_c"}, {"wear_hat_c"}, {"gems_c"}, {"kiss_c"}},
        // 2: the first hazard, beside a kiss.
        {{"start"},
         {"gems_weave"},
         {"kiss_c"},
         lr("kiss_or_hazard"),
         {"gems_c"},
         {"wear_shoe_c"},
         {"kiss_c"}},
        // 3: walls with a gap.
        {{"start"},
         {"kiss_c"},
         {"gap_l", "gap_c", "gap_r"},
         lr("kiss_or_hazard"),
         lr("wear_pants_or_hazard"),
         {"gems_weave"},
         {"kiss_c"}},
        // 4: a kiss or a garment.
        {{"start_wide"},
         {"kiss_c"},
         lr("kiss_or_wear_hat"),
         {"gems_c"},
         lr("wear_clothes_or_hazard"),
         {"kiss_kiss_weave"}},
        // 5: snakes in the grass.
        {{"start"},
         {"kiss_c"},
         lr("kiss_or_eater"),
         {"gap_c"},
         lr("wear_hat_or_hazard"),
         lr("kiss"),
         {"gems_c"}},
        // 6: the first slithering snake.
        {{"start"}, {"kiss_c"}, lr("snake"), {"wear_clothes_c"}, lr("kiss_or_hazard"), {"kiss_c"}},
        // 7
        {{"start_wide"},
         lr("kiss_or_hazard"),
         {"gap_weave"},
         lr("kiss_or_wear_pants"),
         {"gap_l", "gap_r"},
         lr("wear_shoe_or_hazard"),
         {"kiss_c"}},
        // 8
        {{"start"}, {"kiss_c"}, lr("kiss_or_eater"), lr("snake"), lr("kiss_or_wear_shoe"), {"eater_gap_c"}},
        // 9
        {{"start"},
         lr("kiss_wear_hat"),
         {"gap_weave"},
         lr("kiss_or_hazard"),
         {"kiss_kiss_weave"},
         lr("gems")},
        // 10: all four garments and six kisses lie on one path: the top of the finish for a clean run.
        {{"start"},
         lr("kiss_wear_hat"),
         lr("kiss_wear_clothes"),
         {"gap_c"},
         lr("kiss_wear_pants"),
         lr("kiss_wear_shoe"),
         {"kiss_kiss_weave"}},
        // 11
        {{"start_wide"},
         lr("kiss_or_eater"),
         {"snake_c"},
         lr("kiss_or_wear_clothes"),
         lr("kiss_or_hazard"),
         {"kiss_c"}},
        // 12
        {{"start"}, {"gap_weave"}, lr("kiss_wear_pants"), lr("snake"), lr("kiss_or_eater"), {"eater_gap_c"}},
        // 13
        {{"start"},
         lr("kiss_or_hazard"),
         {"kiss_kiss_weave"},
         lr("wear_hat_or_hazard"),
         {"snake_c"},
         lr("kiss_or_wear_shoe")},
        // 14
        {{"start_wide"}, lr("kiss_wear_clothes"), lr("gap"), lr("kiss_or_eater"), lr("snake"), lr("kiss")},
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
         lr("kiss_or_hazard")},
        // 17
        {{"start_wide"},
         lr("kiss_or_hazard"),
         lr("snake"),
         lr("kiss_wear_hat"),
         {"kiss_kiss_weave"},
         lr("wear_pants_or_hazard")},
        // 18
        {{"start"},
         lr("kiss_or_eater"),
         {"eater_gap_c"},
         lr("snake"),
         lr("kiss_or_wear_pants"),
         lr("kiss_wear_shoe")},
        // 19
        {{"start"},
         {"gap_weave"},
         lr("kiss_wear_clothes"),
         {"snake_c"},
         lr("kiss_or_eater"),
         lr("kiss_or_hazard")},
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

Course designCourse(const Templates& names) {
    Course course;
    catalogue(names, course.groups.lst);
    std::vector<Slots> slots = levelSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        LevelRow row;
        row.ID = int(i) + 1;
        row.SkyColor = kPalettes[i % 20].sky;
        row.FogColor = kPalettes[i % 20].fog;
        float length = 0;
        for (auto& slot : slots[i]) {
            if (const game::LevelGroupConfig* g = course.groups.GetConfig(slot.front())) length += g->Length;
            row.groups.push_back(slot);
        }
        // An empty stretch before the finish fills what the level's groups leave of the course.
        if (int rest = int(std::lround(kCourseLength - length)); rest > 0)
            row.groups.push_back({"runout_" + std::to_string(rest)});
        course.levels.push_back(std::move(row));
    }
    return course;
}

std::string levelGroupText(const Course& course) {
    return nlohmann::ordered_json::parse(course.groups.ToJson()).dump(1) + "\n";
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

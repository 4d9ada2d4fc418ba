#pragma once
// The one table of course part kinds. Each entry names a kind's component, its record in the level-group
// file (the list and its member of LevelGroupConfig), the name its component has in templates, whether
// the level builder places it from the groups, and the part it plays on the course. The builder, the level
// tools (export, import, lint, preview), the bot's view of the course and the tests all walk this table,
// so a new kind is its own files (its part, its record) and one entry here.

#include "game/level/level_group_config.h"
#include "game/parts/part_addition_prop.h"
#include "game/parts/part_end.h"
#include "game/parts/part_ground.h"
#include "game/parts/part_hazards.h"
#include "game/parts/part_npc.h"
#include "game/parts/part_pickups.h"
#include "game/parts/part_wear.h"

#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace game {

// What a kind is to a player looking at the course (the bot's view, the level preview).
enum class PartRole { Road, Finish, Diamond, Goods, Kiss, Wear, Hazard, Snake, Step, Gate, Lottery };

template <class Part, class Record>
struct CoursePartKind {
    using PartType = Part;
    using RecordType = Record;

    std::string_view list;                          // "PartDiamondLst"
    std::vector<Record> LevelGroupConfig::*records; // that list in a group
    std::string_view component;                     // "PartDiamond", as templates name it
    bool placedFromGroups;                          // false: the builder places it itself (road, finish)
    PartRole role;
};

// In the order the builder places a group's parts (runs depend on it: parts start, and draw from the
// game's random generator, in the order they were made).
inline constexpr std::tuple kPartKinds{
    CoursePartKind<PartRoad, PartRoadConfig>{"PartRoadLst", &LevelGroupConfig::PartRoadLst, "PartRoad", false,
                                             PartRole::Road},
    CoursePartKind<PartGeneralGoods, PartGeneralGoodsConfig>{"PartGeneralGoodsLst",
                                                             &LevelGroupConfig::PartGeneralGoodsLst,
                                                             "PartGeneralGoods", true, PartRole::Goods},
    CoursePartKind<PartWear, PartWearConfig>{"PartWearLst", &LevelGroupConfig::PartWearLst, "PartWear", true,
                                             PartRole::Wear},
    CoursePartKind<PartDiamond, PartDiamondConfig>{"PartDiamondLst", &LevelGroupConfig::PartDiamondLst,
                                                   "PartDiamond", true, PartRole::Diamond},
    CoursePartKind<PartNPC, PartNPCConfig>{"PartNPCLst", &LevelGroupConfig::PartNPCLst, "PartNPC", true,
                                           PartRole::Kiss},
    CoursePartKind<PartMove, PartMoveConfig>{"PartMoveLst", &LevelGroupConfig::PartMoveLst, "PartMove", true,
                                             PartRole::Snake},
    CoursePartKind<PartStep, PartStepConfig>{"PartStepLst", &LevelGroupConfig::PartStepLst, "PartStep", true,
                                             PartRole::Step},
    CoursePartKind<PartFixedObstacle, PartFixedObstacleConfig>{"PartFixedObstacleLst",
                                                               &LevelGroupConfig::PartFixedObstacleLst,
                                                               "PartFixedObstacle", true, PartRole::Hazard},
    CoursePartKind<PartAdditionProp, PartAdditionPropConfig>{"PartAdditionPropLst",
                                                             &LevelGroupConfig::PartAdditionPropLst,
                                                             "PartAdditionProp", true, PartRole::Gate},
    CoursePartKind<PartLottery, PartLotteryConfig>{"PartLotteryLst", &LevelGroupConfig::PartLotteryLst,
                                                   "PartLottery", true, PartRole::Lottery},
    CoursePartKind<PartEnd, PartEndConfig>{"PartEndLst", &LevelGroupConfig::PartEndLst, "PartEnd", false,
                                           PartRole::Finish},
};

// Calls `visit(kind)` for every entry, in table order.
template <class Visit>
constexpr void ForEachPartKind(Visit&& visit) {
    std::apply([&](const auto&... kind) { (visit(kind), ...); }, kPartKinds);
}

// The role of a placed part; none for a component of no kind in the table.
inline std::optional<PartRole> RoleOf(const PartBase& part) {
    std::optional<PartRole> role;
    ForEachPartKind([&](const auto& kind) {
        using Part = typename std::decay_t<decltype(kind)>::PartType;
        if (!role && dynamic_cast<const Part*>(&part)) role = kind.role;
    });
    return role;
}

} // namespace game

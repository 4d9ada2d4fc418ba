#pragma once
// The level-group file ("LevelConfig/LevelGroup"): every named stretch of course with the records of the
// parts placed on it. Read once into these records; written by the level tools.

#include "engine/core/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class LayerEnum : int { Default = 0, Obstacle = 1, Skeleton = 2, Plane = 3 };
enum class GeneralGoodsEnum : int { Other = 0, Money = 1, Nipple = 2, Slide = 3 };
// 0 is no operation: it is what a record without an AddType holds.
enum class TeamCountChangeEnum : int { Jia = 1, Jian = 2, Cheng = 3, Chu = 4 };
enum class PartEnum : int { Hat = 0, Clothes = 1, Pants = 2, Shoe = 3 };

// One placed course part. A record without Rotation or Scale stands unrotated at scale 1.
struct PartConfigBase {
    engine::Vec3 Pos{0, 0, 0};
    std::string ResName;
    engine::Quat Rotation{1, 0, 0, 0}; // (w, x, y, z): the identity
    engine::Vec3 Scale{1, 1, 1};
    int layerEnum = 0;

    virtual ~PartConfigBase() = default;

protected:
    PartConfigBase() = default;
    PartConfigBase(const PartConfigBase&) = default;
    PartConfigBase& operator=(const PartConfigBase&) = default;
};

struct PartRoadConfig : PartConfigBase {};
struct PartFixedObstacleConfig : PartConfigBase {
    int ChangeProperty = 0;
};
struct PartGeneralGoodsConfig : PartConfigBase {
    GeneralGoodsEnum GeneralGoods = GeneralGoodsEnum::Other;
    int Value = 1;
};
struct PartNPCConfig : PartConfigBase {};
struct PartWearConfig : PartConfigBase {
    PartEnum PartType = PartEnum::Hat;
};
struct PartDiamondConfig : PartConfigBase {};
struct PartMoveConfig : PartConfigBase {
    engine::Vec3 TriggerPos{0, 0, 0};
};
struct PartStepConfig : PartConfigBase {};
struct PartEndConfig : PartConfigBase {};
struct PartAdditionPropConfig : PartConfigBase {
    TeamCountChangeEnum AddType = static_cast<TeamCountChangeEnum>(0);
    int Value = 1;
};
struct PartLotteryConfig : PartConfigBase {};

// Record kinds of the format that no group list carries; kept so the record set is complete.
struct PartAnimalConfig : PartConfigBase {
    int Value = 1;
    float Multiple = 0;
};
struct PartHammerConfig : PartConfigBase {
    float DelayActive = 0;
};
struct PartHammer2Config : PartConfigBase {
    float DelayActive = 0, UpTime = 0, UpWaitTime = 0, DownTime = 0, DownWaitTime = 0;
    engine::Vec3 EndAngle{0, 0, 0};
    int Ease = 0;
};
struct PartRandomBoxConfig : PartConfigBase {
    int min = 0;
    int max = 0;
};
struct PartSpringBoardConfig : PartConfigBase {};
struct PartRotationConfig : PartConfigBase {
    float DelayActive = 0;
    float RotationSpeed = 0;
    int State = 0;
    int RotationXYZ = 0;
    engine::Vec3 Offest{0, 0, 0};
    float Range = 0;
};
struct PartTriggerDoorConfig : PartConfigBase {
    int DoorType = 0;
    engine::Vec3 TriggerPos{0, 0, 0};
};
struct PartAbsorbConfig : PartConfigBase {
    bool Left = false;
};

struct LevelGroupConfig {
    std::string GroupName;
    float Length = 0;
    std::vector<PartRoadConfig> PartRoadLst;
    std::vector<PartFixedObstacleConfig> PartFixedObstacleLst;
    std::vector<PartGeneralGoodsConfig> PartGeneralGoodsLst;
    std::vector<PartNPCConfig> PartNPCLst;
    std::vector<PartWearConfig> PartWearLst;
    std::vector<PartDiamondConfig> PartDiamondLst;
    std::vector<PartMoveConfig> PartMoveLst;
    std::vector<PartStepConfig> PartStepLst;
    std::vector<PartEndConfig> PartEndLst;
    std::vector<PartAdditionPropConfig> PartAdditionPropLst;
    std::vector<PartLotteryConfig> PartLotteryLst;
};

struct LevelGroupConfigList {
    std::vector<LevelGroupConfig> lst;

    // The first group of that exact name, in file order; none when no group has it. Logs nothing.
    const LevelGroupConfig* GetConfig(std::string_view groupName) const;

    // None, with an error line, when the text is not JSON; otherwise every group it holds, members of the
    // wrong kind taking their defaults with an error line each.
    static std::optional<LevelGroupConfigList> Parse(std::string_view text);
    // The file's text: members named and ordered as the records' fields, base fields first.
    std::string ToJson() const;
};

} // namespace game

// Collecting the level-group records from an authoring scene.

#include "game/authoring/export_level_group_mono.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/authoring/authoring_components.h"
#include "game/parts/part_addition_prop.h"
#include "game/parts/part_end.h"
#include "game/parts/part_ground.h"
#include "game/parts/part_hazards.h"
#include "game/parts/part_npc.h"
#include "game/parts/part_pickups.h"
#include "game/parts/part_wear.h"

namespace game {
namespace {

using engine::Transform;

// The five base fields from a placed part, relative to its group.
void setPartBaseData(PartConfigBase& record, const PartBase& part, const Transform& group) {
    ExportLevelGroupMono::Placement placed = ExportLevelGroupMono::PlacementInGroup(part.transform(), group);
    record.Pos = placed.position;
    record.ResName = part.ResName;
    record.Rotation = placed.rotation;
    record.Scale = placed.scale;
    record.layerEnum = static_cast<int>(part.layerEnum);
}

template <class Part, class Config, class CopyOwn>
void exportKind(std::vector<Config>& list, const char* listName, const Transform& group, GroupSource* source,
                CopyOwn copyOwn) {
    std::vector<Part*> parts;
    group.object().getComponentsInChildren<Part>(parts, false);
    for (Part* part : parts) {
        if (!part->enabled()) continue;
        Config record;
        setPartBaseData(record, *part, group);
        copyOwn(*part, record, source);
        if (source) source->parts.push_back({listName, list.size(), part->object().path()});
        list.push_back(std::move(record));
    }
}

template <class Part, class Config>
void exportKind(std::vector<Config>& list, const char* listName, const Transform& group,
                GroupSource* source) {
    exportKind<Part>(list, listName, group, source, [](const Part&, Config&, GroupSource*) {});
}

} // namespace

ExportLevelGroupMono::Placement ExportLevelGroupMono::PlacementInGroup(const Transform& part,
                                                                       const Transform& group) {
    Placement placed{part.localPosition(), part.localRotation(), part.localScale()};
    for (const Transform* above = part.parent(); above && above != &group; above = above->parent()) {
        placed.position =
            above->localPosition() + above->localRotation() * (above->localScale() * placed.position);
        placed.rotation = above->localRotation() * placed.rotation;
        placed.scale = above->localScale() * placed.scale;
    }
    return placed;
}

engine::Vec3 ExportLevelGroupMono::PointInGroup(const Transform& object, const engine::Vec3& point,
                                                const Transform& group) {
    if (&object == &group) return point;
    Placement placed = PlacementInGroup(object, group);
    return placed.position + placed.rotation * (placed.scale * point);
}

LevelGroupConfigList ExportLevelGroupMono::Export(std::vector<GroupSource>* sources) const {
    LevelGroupConfigList list;
    for (const engine::Object* folder : object().children()) {
        if (folder->children().empty() || !folder->activeSelf()) continue;
        for (const engine::Object* group : folder->children()) {
            if (!group->activeSelf()) continue;
            LevelGroupConfig& cfg = list.lst.emplace_back();
            GroupSource* source = nullptr;
            if (sources) {
                source = &sources->emplace_back();
                source->path = group->path();
            }
            cfg.GroupName = group->name();
            if (const auto* length = group->getComponent<LevelGroupLength>()) {
                cfg.Length = length->Length;
                if (source) source->hasLength = true;
            }
            const Transform& tf = group->transform();
            Road(cfg, tf, source);
            FixedObstacle(cfg, tf, source);
            GeneralGoods(cfg, tf, source);
            Diamond(cfg, tf, source);
            Wear(cfg, tf, source);
            NPC(cfg, tf, source);
            End(cfg, tf, source);
            AdditionProp(cfg, tf, source);
            Lottery(cfg, tf, source);
            Move(cfg, tf, source);
            Step(cfg, tf, source);
        }
    }
    return list;
}

void ExportLevelGroupMono::Road(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportKind<PartRoad>(cfg.PartRoadLst, "PartRoadLst", groupTF, source);
}

void ExportLevelGroupMono::FixedObstacle(LevelGroupConfig& cfg, const Transform& groupTF,
                                         GroupSource* source) {
    exportKind<PartFixedObstacle>(cfg.PartFixedObstacleLst, "PartFixedObstacleLst", groupTF, source,
                                  [](const PartFixedObstacle& part, PartFixedObstacleConfig& record,
                                     GroupSource*) { record.ChangeProperty = part.ChangeProperty; });
}

void ExportLevelGroupMono::GeneralGoods(LevelGroupConfig& cfg, const Transform& groupTF,
                                        GroupSource* source) {
    exportKind<PartGeneralGoods>(
        cfg.PartGeneralGoodsLst, "PartGeneralGoodsLst", groupTF, source,
        [](const PartGeneralGoods& part, PartGeneralGoodsConfig& record, GroupSource*) {
            record.GeneralGoods = part.GeneralGoods;
            record.Value = part.Value;
        });
}

void ExportLevelGroupMono::Diamond(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportKind<PartDiamond>(cfg.PartDiamondLst, "PartDiamondLst", groupTF, source);
}

void ExportLevelGroupMono::Wear(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportKind<PartWear>(
        cfg.PartWearLst, "PartWearLst", groupTF, source,
        [](const PartWear& part, PartWearConfig& record, GroupSource*) { record.PartType = part.PartType; });
}

void ExportLevelGroupMono::NPC(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportKind<PartNPC>(cfg.PartNPCLst, "PartNPCLst", groupTF, source);
}

void ExportLevelGroupMono::End(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportKind<PartEnd>(cfg.PartEndLst, "PartEndLst", groupTF, source);
}

void ExportLevelGroupMono::AdditionProp(LevelGroupConfig& cfg, const Transform& groupTF,
                                        GroupSource* source) {
    exportKind<PartAdditionProp>(
        cfg.PartAdditionPropLst, "PartAdditionPropLst", groupTF, source,
        [](const PartAdditionProp& part, PartAdditionPropConfig& record, GroupSource*) {
            record.AddType = part.AddType;
            record.Value = part.Value;
        });
}

void ExportLevelGroupMono::Lottery(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportKind<PartLottery>(cfg.PartLotteryLst, "PartLotteryLst", groupTF, source);
}

void ExportLevelGroupMono::Move(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    // Our level files keep the snake's trigger relative to its group, like the part itself (PartMove).
    exportKind<PartMove>(cfg.PartMoveLst, "PartMoveLst", groupTF, source,
                         [&groupTF](const PartMove& part, PartMoveConfig& record, GroupSource* src) {
                             const engine::Object* trigger = part.object().find("trigger");
                             if (trigger) {
                                 record.TriggerPos = PointInGroup(trigger->transform(), {0, 0, 0}, groupTF);
                             } else if (src) {
                                 src->problems.emplace_back(part.object().path(),
                                                            "the moving hazard has no child \"trigger\"");
                             }
                         });
}

void ExportLevelGroupMono::Step(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportKind<PartStep>(cfg.PartStepLst, "PartStepLst", groupTF, source);
}

} // namespace game

// Collecting the level-group records from an authoring scene.

#include "game/authoring/export_level_group_mono.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/authoring/authoring_components.h"
#include "game/parts/part_kinds.h"

#include <type_traits>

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

// The fields a kind adds to the five base fields; most kinds add none.
template <class Part, class Config>
void copyOwn(const Part&, Config&, const Transform&, GroupSource*) {}

// For this pair of types overload resolution prefers this plain function to the empty template
// above. A kind with fields of its own needs such an overload, declared before exportKind: in this
// unnamed namespace a later one would not be found, and the template would silently copy nothing.
void copyOwn(const PartFixedObstacle& part, PartFixedObstacleConfig& record, const Transform&, GroupSource*) {
    record.ChangeProperty = part.ChangeProperty;
}

void copyOwn(const PartGeneralGoods& part, PartGeneralGoodsConfig& record, const Transform&, GroupSource*) {
    record.GeneralGoods = part.GeneralGoods;
    record.Value = part.Value;
}

void copyOwn(const PartWear& part, PartWearConfig& record, const Transform&, GroupSource*) {
    record.PartType = part.PartType;
}

void copyOwn(const PartAdditionProp& part, PartAdditionPropConfig& record, const Transform&, GroupSource*) {
    record.AddType = part.AddType;
    record.Value = part.Value;
}

// Our level files keep the snake's trigger relative to its group, like the part itself (PartMove).
void copyOwn(const PartMove& part, PartMoveConfig& record, const Transform& group, GroupSource* source) {
    const engine::Object* trigger = part.object().find("trigger");
    // Without the child the record is still exported, with TriggerPos as the record type leaves
    // it; the problem is noted only if the caller passed a source.
    if (trigger) {
        record.TriggerPos = ExportLevelGroupMono::PointInGroup(trigger->transform(), {0, 0, 0}, group);
    } else if (source) {
        source->problems.emplace_back(part.object().path(), "the moving hazard has no child \"trigger\"");
    }
}

// Appends a record for every active part of the kind on or below the group, in hierarchy order.
template <class Kind>
void exportKind(const Kind& kind, LevelGroupConfig& cfg, const Transform& group, GroupSource* source) {
    using Part = typename Kind::PartType;
    std::vector<Part*> parts;
    // The false leaves out parts on inactive objects; the enabled() test below also drops a
    // disabled component on an active object.
    group.object().getComponentsInChildren<Part>(parts, false);
    // kind.records is a pointer to a member, which picks this kind's own list out of the group's
    // record.
    auto& list = cfg.*kind.records;
    for (Part* part : parts) {
        if (!part->enabled()) continue;
        typename Kind::RecordType record;
        setPartBaseData(record, *part, group);
        copyOwn(*part, record, group, source);
        // Must run before the push_back: the list's size is now the index the record is about to
        // get, so the third record is noted as 2.
        if (source) source->parts.push_back({std::string(kind.list), list.size(), part->object().path()});
        list.push_back(std::move(record));
    }
}

// The exporter of the kind whose component is Part.
template <class Part>
void exportPart(LevelGroupConfig& cfg, const Transform& group, GroupSource* source) {
    // Walks the whole table, but the call is compiled only for the entry whose PartType is Part.
    // decay_t strips the const reference from the lambda's parameter type so that PartType can be
    // named. A component absent from the table would export nothing and raise no error.
    ForEachPartKind([&](const auto& kind) {
        if constexpr (std::is_same_v<typename std::decay_t<decltype(kind)>::PartType, Part>)
            exportKind(kind, cfg, group, source);
    });
}

} // namespace

ExportLevelGroupMono::Placement ExportLevelGroupMono::PlacementInGroup(const Transform& part,
                                                                       const Transform& group) {
    // Starts with the part's own local placement and climbs towards the group, wrapping each
    // object's placement around the result. The loop stops short of the group, whose own placement
    // must not be counted in. For a direct child it never runs, and the local values are returned
    // as they are.
    Placement placed{part.localPosition(), part.localRotation(), part.localScale()};
    for (const Transform* above = part.parent(); above && above != &group; above = above->parent()) {
        // A part at (1, 0, 0) below an unrotated object at (0, 0, 5) with scale 2 comes out at (2,
        // 0, 5): scaled first, then rotated, then moved.
        placed.position =
            above->localPosition() + above->localRotation() * (above->localScale() * placed.position);
        placed.rotation = above->localRotation() * placed.rotation;
        placed.scale = above->localScale() * placed.scale;
    }
    return placed;
}

engine::Vec3 ExportLevelGroupMono::PointInGroup(const Transform& object, const engine::Vec3& point,
                                                const Transform& group) {
    // The group needs its own case: PlacementInGroup would start from the group's local placement
    // and add it to a point that is already in the group's space.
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
            // The reference stays good while this group is filled, because the list grows again
            // only when the next group begins.
            LevelGroupConfig& cfg = list.lst.emplace_back();
            GroupSource* source = nullptr;
            if (sources) {
                // Entries are appended and the vector is not cleared, so entry i belongs to group
                // i only if the caller passes it in empty.
                source = &sources->emplace_back();
                source->path = group->path();
            }
            cfg.GroupName = group->name();
            // Without the component Length keeps the record's default; hasLength lets the caller
            // tell that from a length that was really given.
            if (const auto* length = group->getComponent<LevelGroupLength>()) {
                cfg.Length = length->Length;
                if (source) source->hasLength = true;
            }
            const Transform& tf = group->transform();
            ForEachPartKind([&](const auto& kind) { exportKind(kind, cfg, tf, source); });
        }
    }
    return list;
}

// The exporters by kind: each the table's entry for its component.
void ExportLevelGroupMono::Road(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    // Like the other exporters here this appends and clears nothing, so a second call for the same
    // group would double its records.
    exportPart<PartRoad>(cfg, groupTF, source);
}

void ExportLevelGroupMono::FixedObstacle(LevelGroupConfig& cfg, const Transform& groupTF,
                                         GroupSource* source) {
    exportPart<PartFixedObstacle>(cfg, groupTF, source);
}

void ExportLevelGroupMono::GeneralGoods(LevelGroupConfig& cfg, const Transform& groupTF,
                                        GroupSource* source) {
    exportPart<PartGeneralGoods>(cfg, groupTF, source);
}

void ExportLevelGroupMono::Diamond(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportPart<PartDiamond>(cfg, groupTF, source);
}

void ExportLevelGroupMono::Wear(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportPart<PartWear>(cfg, groupTF, source);
}

void ExportLevelGroupMono::NPC(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportPart<PartNPC>(cfg, groupTF, source);
}

void ExportLevelGroupMono::End(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportPart<PartEnd>(cfg, groupTF, source);
}

void ExportLevelGroupMono::AdditionProp(LevelGroupConfig& cfg, const Transform& groupTF,
                                        GroupSource* source) {
    exportPart<PartAdditionProp>(cfg, groupTF, source);
}

void ExportLevelGroupMono::Lottery(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    exportPart<PartLottery>(cfg, groupTF, source);
}

void ExportLevelGroupMono::Move(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    // The one kind whose copyOwn uses the group's transform and can add to source->problems,
    // through its "trigger" child.
    exportPart<PartMove>(cfg, groupTF, source);
}

void ExportLevelGroupMono::Step(LevelGroupConfig& cfg, const Transform& groupTF, GroupSource* source) {
    // PartStep has no copyOwn overload, so its records carry just the five base fields.
    exportPart<PartStep>(cfg, groupTF, source);
}

} // namespace game

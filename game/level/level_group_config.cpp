// Reading and writing the level-group file.

#include "game/level/level_group_config.h"

#include "engine/core/log.h"
#include "game/core/json_fields.h"

namespace game {
namespace {

using engine::JsonNode;
using json::NodeFieldReader;
using json::OrderedJson;

// Turns the level-group JSON into records and back. Parse walks the root's "lst" and builds one
// group per object; eachList pairs each part list with its key, and readList fills every record
// through readBase and then the readOwn overload for its kind. ToJson takes the same path outwards
// with writeList, writeBase and writeOwn. A list added to eachList is therefore both read and
// written, while a new field has to be added to the read and the write function separately.
template <class E>
void readEnum(NodeFieldReader& r, const char* key, E& out) {
    // Starts from the field's present value and stores only when Int reports success, so a missing
    // or unusable member leaves the record's default standing.
    int value = static_cast<int>(out);
    if (r.Int(key, value)) out = static_cast<E>(value);
}

OrderedJson vec3(const engine::Vec3& v) {
    return OrderedJson{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

void readBase(NodeFieldReader& r, PartConfigBase& c) {
    r.Vec3("Pos", c.Pos);
    r.String("ResName", c.ResName);
    r.Quat("Rotation", c.Rotation);
    r.Vec3("Scale", c.Scale);
    r.Int("layerEnum", c.layerEnum);
}

void writeBase(OrderedJson& j, const PartConfigBase& c) {
    j["Pos"] = vec3(c.Pos);
    j["ResName"] = c.ResName;
    // The members are named one by one because the engine's quaternion lists w first while the
    // file puts it last.
    j["Rotation"] =
        OrderedJson{{"x", c.Rotation.x}, {"y", c.Rotation.y}, {"z", c.Rotation.z}, {"w", c.Rotation.w}};
    j["Scale"] = vec3(c.Scale);
    j["layerEnum"] = c.layerEnum;
}

// Own fields of each record kind, read and written in field order after the base fields.
void readOwn(NodeFieldReader&, PartConfigBase&) {}
// Kinds without an overload of their own, such as PartRoadConfig, convert to the base and land in
// this empty pair; PartWearConfig matches its exact overload instead. A kind that gains its first
// own field needs both overloads, or the field is silently neither read nor written.
void writeOwn(OrderedJson&, const PartConfigBase&) {}

void readOwn(NodeFieldReader& r, PartFixedObstacleConfig& c) {
    r.Int("ChangeProperty", c.ChangeProperty);
}
void writeOwn(OrderedJson& j, const PartFixedObstacleConfig& c) {
    j["ChangeProperty"] = c.ChangeProperty;
}
void readOwn(NodeFieldReader& r, PartGeneralGoodsConfig& c) {
    readEnum(r, "GeneralGoods", c.GeneralGoods);
    r.Int("Value", c.Value);
}
void writeOwn(OrderedJson& j, const PartGeneralGoodsConfig& c) {
    j["GeneralGoods"] = static_cast<int>(c.GeneralGoods);
    j["Value"] = c.Value;
}
void readOwn(NodeFieldReader& r, PartWearConfig& c) {
    readEnum(r, "PartType", c.PartType);
}
void writeOwn(OrderedJson& j, const PartWearConfig& c) {
    j["PartType"] = static_cast<int>(c.PartType);
}
void readOwn(NodeFieldReader& r, PartMoveConfig& c) {
    r.Vec3("TriggerPos", c.TriggerPos);
}
void writeOwn(OrderedJson& j, const PartMoveConfig& c) {
    j["TriggerPos"] = vec3(c.TriggerPos);
}
void readOwn(NodeFieldReader& r, PartAdditionPropConfig& c) {
    readEnum(r, "AddType", c.AddType);
    r.Int("Value", c.Value);
}
void writeOwn(OrderedJson& j, const PartAdditionPropConfig& c) {
    j["AddType"] = static_cast<int>(c.AddType);
    j["Value"] = c.Value;
}

template <class T>
void readList(NodeFieldReader& group, const char* key, std::vector<T>& out) {
    std::optional<JsonNode> list = group.Array(key);
    if (!list) return;
    out.reserve(list->size());
    std::size_t i = 0;
    for (JsonNode item : list->children()) {
        // The index advances before the object check, so skipped items count too and the path
        // gives the position in the file: the third wear record of the first group is "LevelGroup
        // lst[0].PartWearLst[2]".
        std::string where = group.where() + "." + key + "[" + std::to_string(i++) + "]";
        if (!item.isObject()) {
            engine::log::errorf(where, ": expected an object, found ", item.typeName(), "; skipped");
            continue;
        }
        NodeFieldReader r(item, where);
        // A fresh record for each item, so that fields absent from this one take their defaults
        // and not the previous item's values.
        T record;
        readBase(r, record);
        readOwn(r, record);
        out.push_back(std::move(record));
    }
}

template <class T>
void writeList(OrderedJson& group, const char* key, const std::vector<T>& list) {
    // Starts as an array, so a list without records is written as [] and not as null.
    OrderedJson array = OrderedJson::array();
    for (const T& record : list) {
        OrderedJson j;
        writeBase(j, record);
        writeOwn(j, record);
        array.push_back(std::move(j));
    }
    group[key] = std::move(array);
}

// The eleven part lists, in field order, for reading and writing alike.
template <class Group, class Visit>
void eachList(Group& g, Visit&& visit) {
    // The order of these calls sets the order of the members in the written file. Reading goes by
    // key, so there it affects only the order of the error lines.
    visit("PartRoadLst", g.PartRoadLst);
    visit("PartFixedObstacleLst", g.PartFixedObstacleLst);
    visit("PartGeneralGoodsLst", g.PartGeneralGoodsLst);
    visit("PartNPCLst", g.PartNPCLst);
    visit("PartWearLst", g.PartWearLst);
    visit("PartDiamondLst", g.PartDiamondLst);
    visit("PartMoveLst", g.PartMoveLst);
    visit("PartStepLst", g.PartStepLst);
    visit("PartEndLst", g.PartEndLst);
    visit("PartAdditionPropLst", g.PartAdditionPropLst);
    visit("PartLotteryLst", g.PartLotteryLst);
}

} // namespace

// The result points into lst, so it holds only until lst is changed or destroyed.
const LevelGroupConfig* LevelGroupConfigList::GetConfig(std::string_view groupName) const {
    for (const LevelGroupConfig& group : lst)
        if (group.GroupName == groupName) return &group;
    return nullptr;
}

std::optional<LevelGroupConfigList> LevelGroupConfigList::Parse(std::string_view text) {
    // Read in place: the file is large and read once, and the tree of it cost more than the parse.
    std::optional<engine::JsonDocument> document =
        engine::JsonDocument::parse(text, "LevelConfig/LevelGroup");
    if (!document) {
        engine::log::error("LevelGroup: the file is unreadable; no group can be read");
        return std::nullopt;
    }
    LevelGroupConfigList list;
    JsonNode root = document->root();
    if (!root.isObject()) {
        engine::log::errorf("LevelGroup: expected an object at the root, found ", root.typeName());
        return list;
    }
    NodeFieldReader top(root, "LevelGroup");
    std::optional<JsonNode> groups = top.Array("lst");
    if (!groups) return list;
    list.lst.reserve(groups->size());
    std::size_t i = 0;
    for (JsonNode item : groups->children()) {
        std::string where = "LevelGroup lst[" + std::to_string(i++) + "]";
        if (!item.isObject()) {
            engine::log::errorf(where, ": expected an object, found ", item.typeName(), "; skipped");
            continue;
        }
        NodeFieldReader r(item, where);
        LevelGroupConfig group;
        r.String("GroupName", group.GroupName);
        r.Float("Length", group.Length);
        // The generic lambda lets readList deduce the record type from each vector, which in turn
        // selects the readOwn overload.
        eachList(group, [&r](const char* key, auto& records) { readList(r, key, records); });
        // A group is kept even when its name or some of its lists could not be read; only an item
        // that is no object is dropped.
        list.lst.push_back(std::move(group));
    }
    return list;
}

std::string LevelGroupConfigList::ToJson() const {
    OrderedJson groups = OrderedJson::array();
    for (const LevelGroupConfig& group : lst) {
        OrderedJson j;
        j["GroupName"] = group.GroupName;
        j["Length"] = group.Length;
        eachList(group, [&j](const char* key, const auto& records) { writeList(j, key, records); });
        groups.push_back(std::move(j));
    }
    OrderedJson root;
    root["lst"] = std::move(groups);
    return root.dump();
}

} // namespace game

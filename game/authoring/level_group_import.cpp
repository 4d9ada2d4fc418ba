// Writing a level-group file as an authoring scene.

#include "game/authoring/level_group_import.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/io/json.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "game/assets/asset_path_util.h"
#include "game/authoring/authoring_scene.h"
#include "game/authoring/level_group_export.h"
#include "game/parts/part_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace game {
namespace {

using engine::Object;
using engine::OrderedJson;

// Builds an authoring scene from a level-group list and can check that exporting the scene gives
// the list back. ImportLevelGroup puts each group in a family folder, and Importer turns its
// records into nodes, comparing each with a template copy held by TemplateDefaults to leave out
// what is equal. writeScene then lays the tree out as text. Problems go to the caller's list of
// findings while the work continues, and a single new one discards the whole scene.
// CheckImportRoundTrip is a separate step that loads the finished text and compares its export
// with the list.
OrderedJson number(float v) {
    return OrderedJson(ShortestFloat(v));
}
OrderedJson vec3(const engine::Vec3& v) {
    return OrderedJson::array({number(v.x), number(v.y), number(v.z)});
}
OrderedJson quat(const engine::Quat& q) {
    return OrderedJson::array({number(q.x), number(q.y), number(q.z), number(q.w)});
}
// Compares exactly, without a tolerance: a value that is merely close must still be written, or
// the export would give the template's number instead of the record's.
bool same(const engine::Vec3& a, const engine::Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(const engine::Quat& a, const engine::Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// "City_01" gives "City", a name without "_" is its own family, and a name that starts with "_" or
// is empty goes to "groups".
std::string familyOf(const std::string& group) {
    std::string family = group.substr(0, group.find('_'));
    return family.empty() ? "groups" : family;
}

// Copies of the part templates, made once each to read what a record need not repeat.
class TemplateDefaults {
public:
    // The holder is made inactive before any copy is put under it, as the copies serve only to be
    // read.
    explicit TemplateDefaults(engine::Scene& scene)
        : m_scene(scene), m_holder(scene.createObject("import templates")) {
        m_holder.setActive(false);
    }
    // The copies sit under the holder and go with it, so pointers from copyOf are valid only as
    // long as this object lives.
    ~TemplateDefaults() { m_scene.destroyImmediate(&m_holder); }
    // A second owner of the same holder would destroy it twice.
    TemplateDefaults(const TemplateDefaults&) = delete;
    TemplateDefaults& operator=(const TemplateDefaults&) = delete;

    // The copy of "LevelPrefab/<resName>"; none when there is no such template.
    Object* copyOf(const std::string& resName) {
        auto it = m_copies.find(resName);
        if (it != m_copies.end()) return it->second;
        Object* copy = nullptr;
        auto* templates = m_scene.service<engine::TemplateLibrary>();
        auto* resources = m_scene.service<engine::Resources>();
        // Uses the exporter's own test of names, so import accepts no name that the export check
        // would refuse.
        if (templates && resources && ResNameProblem(resName, *resources).empty())
            copy = templates->instantiate(AssetPathUtil::GetLevelPrefabPath(resName), m_scene, &m_holder);
        // A null result is stored as well, so a missing template is looked up once however many
        // records name it.
        m_copies.emplace(resName, copy);
        return copy;
    }

private:
    engine::Scene& m_scene;
    Object& m_holder;
    std::map<std::string, Object*> m_copies;
};

class Importer {
public:
    // `file` and `errors` are kept as references and must outlive the importer. The registry may
    // be null; enumValue then finds no names and fails.
    Importer(engine::Scene& scene, const std::string& file, AuthoringFindings& errors)
        : m_defaults(scene), m_file(file), m_errors(errors),
          m_registry(scene.service<engine::ComponentRegistry>()) {}

    OrderedJson group(const LevelGroupConfig& g) {
        // Set before the records are visited, because fail and kind read the group's name through
        // it.
        m_group = &g;
        OrderedJson parts = OrderedJson::array();
        // In the table's order of kinds, the exporter's too, so each list comes back in its own order.
        ForEachPartKind([&](const auto& k) {
            // The table entry supplies both the component class to read defaults from and the
            // member pointer to the list of records. The temporary string behind c_str() lives
            // until the call returns.
            kind<typename std::decay_t<decltype(k)>::PartType>(std::string(k.component).c_str(), g.*k.records,
                                                               parts);
        });
        OrderedJson node;
        node["name"] = g.GroupName;
        node["components"] =
            OrderedJson::array({OrderedJson{{"type", "LevelGroupLength"}, {"Length", number(g.Length)}}});
        // A group without records gets no "children" member at all.
        if (!parts.empty()) node["children"] = std::move(parts);
        return node;
    }

private:
    // ImportLevelGroup notices a failure only by the growth of this list, so whatever drops a
    // record must come through here.
    void fail(const std::string& part, const std::string& message) {
        m_errors.push_back({m_file, m_group->GroupName, part, message});
    }

    template <class E>
    bool enumValue(E value, const std::string& part, const char* field, OrderedJson& out) {
        // A scene stores enumeration values by name, so a number without a registered name cannot
        // be written. `out` is changed only on success.
        const engine::EnumNames* names = m_registry ? m_registry->enums().find<E>() : nullptr;
        const std::string* name = names ? names->nameOf(static_cast<std::int64_t>(value)) : nullptr;
        if (!name) {
            fail(part, std::string(field) + " " + std::to_string(static_cast<int>(value)) +
                           " is no member of its enumeration, so a scene cannot hold it");
            return false;
        }
        out[field] = *name;
        return true;
    }

    template <class Part, class Config>
    void kind(const char* type, const std::vector<Config>& records, OrderedJson& parts) {
        // A record that fails is skipped, not the rest of the list, so one run reports the
        // problems of all records. A node is added to `parts` only after every step has succeeded.
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Config& r = records[i];
            std::string label = r.ResName.empty() ? std::string(type) : r.ResName;
            std::string where = m_group->GroupName + "/" + label;
            Object* copy = m_defaults.copyOf(r.ResName);
            const Part* defaults = copy ? copy->getComponent<Part>() : nullptr;
            // Covers two cases, told apart by `copy`: no such template, or a template without the
            // component of this kind.
            if (!defaults) {
                fail(where, copy ? "the template \"" + r.ResName + "\" carries no " + type
                                 : "ResName \"" + r.ResName + "\" names no template in LevelPrefab/");
                continue;
            }
            OrderedJson node;
            node["name"] = label;
            node["template"] = AssetPathUtil::GetLevelPrefabPath(r.ResName);
            // The position is written for every record, while rotation and scale appear only where
            // they differ from the template's.
            node["position"] = vec3(r.Pos);
            const engine::Transform& t = copy->transform();
            // The rotation is normalised for the comparison alone; the scene receives the record's
            // own numbers.
            if (!same(glm::normalize(r.Rotation), t.localRotation())) node["rotation"] = quat(r.Rotation);
            if (!same(r.Scale, t.localScale())) node["scale"] = vec3(r.Scale);
            OrderedJson component{{"type", type}};
            if (r.ResName != defaults->ResName) component["ResName"] = r.ResName;
            // The name is looked up only when the layer differs, so a value equal to the
            // template's needs no name.
            if (static_cast<LayerEnum>(r.layerEnum) != defaults->layerEnum &&
                !enumValue(static_cast<LayerEnum>(r.layerEnum), where, "layerEnum", component))
                continue;
            // The overload follows from the static types of the component and the record.
            if (!ownFields(*defaults, r, where, component)) continue;
            // "type" is the first member, so a size above 1 means that at least one field
            // overrides the template.
            if (component.size() > 1) node["components"] = OrderedJson::array({std::move(component)});
            // Resolved at compile time, since only PartMoveConfig can be passed to trigger.
            if constexpr (std::is_same_v<Config, PartMoveConfig>) {
                if (!trigger(*copy, r, where, node)) continue;
            }
            parts.push_back(std::move(node));
        }
    }

    // Taken by kinds without an overload of their own. A kind that gains a field needs one,
    // because this version would accept the record and leave the field out unnoticed.
    bool ownFields(const PartBase&, const PartConfigBase&, const std::string&, OrderedJson&) { return true; }
    bool ownFields(const PartFixedObstacle& d, const PartFixedObstacleConfig& r, const std::string&,
                   OrderedJson& c) {
        if (r.ChangeProperty != d.ChangeProperty) c["ChangeProperty"] = r.ChangeProperty;
        return true;
    }
    bool ownFields(const PartGeneralGoods& d, const PartGeneralGoodsConfig& r, const std::string& where,
                   OrderedJson& c) {
        if (r.GeneralGoods != d.GeneralGoods && !enumValue(r.GeneralGoods, where, "GeneralGoods", c))
            return false;
        if (r.Value != d.Value) c["Value"] = r.Value;
        return true;
    }
    bool ownFields(const PartWear& d, const PartWearConfig& r, const std::string& where, OrderedJson& c) {
        // True without writing anything when the value equals the template's; otherwise the result
        // is that of the name lookup.
        return r.PartType == d.PartType || enumValue(r.PartType, where, "PartType", c);
    }
    bool ownFields(const PartAdditionProp& d, const PartAdditionPropConfig& r, const std::string& where,
                   OrderedJson& c) {
        if (r.AddType != d.AddType && !enumValue(r.AddType, where, "AddType", c)) return false;
        if (r.Value != d.Value) c["Value"] = r.Value;
        return true;
    }

    // The snake's trigger child goes where the record's TriggerPos (relative to the group) says.
    bool trigger(const Object& copy, const PartMoveConfig& r, const std::string& where, OrderedJson& node) {
        const Object* child = copy.find("trigger");
        if (!child) {
            fail(where, "the template \"" + r.ResName + "\" has no child \"trigger\"");
            return false;
        }
        engine::Quat rotation = glm::normalize(r.Rotation);
        // Scale first, then rotation, then translation. With Pos (1, 0, 10), no rotation and scale
        // 2, a local (0, 0, 3) lands at (1, 0, 16).
        auto inGroup = [&](const engine::Vec3& local) { return r.Pos + rotation * (r.Scale * local); };
        // The template's own trigger already lands on the recorded place, so no override is
        // written.
        if (same(inGroup(child->transform().localPosition()), r.TriggerPos)) return true;
        // The same steps undone in reverse: (1, 0, 16) less Pos is (0, 0, 6), and divided by scale
        // 2 it is (0, 0, 3) again.
        engine::Vec3 local = glm::inverse(rotation) * (r.TriggerPos - r.Pos) / r.Scale;
        // Float rounding may leave the way back off by a few steps: correct, then try the neighbours.
        auto miss = [&](const engine::Vec3& l) {
            engine::Vec3 d = inGroup(l) - r.TriggerPos;
            return std::abs(d.x) + std::abs(d.y) + std::abs(d.z);
        };
        // Each round carries the remaining error back into local space and adds it, ending early
        // once the place is hit exactly.
        for (int round = 0; round < 4 && miss(local) > 0; ++round)
            local += glm::inverse(rotation) * (r.TriggerPos - inGroup(local)) / r.Scale;
        // Each step tries the next float up and down on each axis, six candidates that differ from
        // `local` in one coordinate, and moves to the best.
        for (int step = 0; step < 64 && miss(local) > 0; ++step) {
            engine::Vec3 best = local;
            for (int axis = 0; axis < 3; ++axis)
                for (float toward : {INFINITY, -INFINITY}) {
                    engine::Vec3 next = local;
                    next[axis] = std::nextafter(local[axis], toward);
                    if (miss(next) < miss(best)) best = next;
                }
            // No neighbour is closer, so further steps would repeat the same search. A miss that
            // remains is not reported here; it can show up in CheckImportRoundTrip.
            if (best == local) break;
            local = best;
        }
        node["children"] = OrderedJson::array({OrderedJson{{"name", "trigger"}, {"position", vec3(local)}}});
        return true;
    }

    TemplateDefaults m_defaults;
    const std::string& m_file;
    AuthoringFindings& m_errors;
    const engine::ComponentRegistry* m_registry;
    const LevelGroupConfig* m_group = nullptr;
};

bool scalar(const OrderedJson& v) {
    return !v.is_object() && !v.is_array();
}

// An array inside an array is not flat and neither is an object. An empty array is, as it has no
// element that fails the test.
bool flat(const OrderedJson& v) {
    return scalar(v) || (v.is_array() && std::all_of(v.begin(), v.end(), scalar));
}

// One line for a value of plain values and arrays of them: "[0, 0, 2]", {"name": "trigger", ...}.
std::string inlineText(const OrderedJson& v) {
    if (scalar(v)) return v.dump();
    std::string out = v.is_array() ? "[" : "{";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        out += first ? "" : ", ";
        // The key is dumped as a JSON string so that quotes and other special characters in it are
        // escaped.
        if (v.is_object()) out += OrderedJson(it.key()).dump() + ": ";
        out += inlineText(*it);
        first = false;
    }
    return out + (v.is_array() ? "]" : "}");
}

// Compared with the indent plus the object's text; a key in front of the object is not counted.
constexpr std::size_t kLineWidth = 110;

// Short objects of plain members on one line, others one member a line.
void writeScene(const OrderedJson& v, int depth, std::string& out) {
    // `pad` indents the members one space deeper than `close`, which lines the closing bracket up
    // with the line that opened the value.
    std::string pad(std::size_t(depth + 1), ' '), close(std::size_t(depth), ' ');
    if (v.is_object() && std::all_of(v.begin(), v.end(), flat)) {
        if (std::string line = inlineText(v); line.size() + std::size_t(depth) <= kLineWidth) {
            out += line;
            return;
        }
    }
    if (v.is_object() && !v.empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            out += (first ? "" : ",\n") + pad + OrderedJson(key).dump() + ": ";
            writeScene(item, depth + 1, out);
            first = false;
        }
        // Arrays of plain values are kept out of this branch and stay on one line whatever their
        // length.
        out += "\n" + close + "}";
    } else if (v.is_array() && !v.empty() && !std::all_of(v.begin(), v.end(), scalar)) {
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += (i ? ",\n" : "") + pad;
            writeScene(v[i], depth + 1, out);
        }
        out += "\n" + close + "]";
    } else {
        // What is left are plain values, empty arrays and arrays of plain values.
        out += inlineText(v);
    }
}

} // namespace

double ShortestFloat(float value) {
    char text[32];
    // Tries one significant digit, then more, until the text reads back as the same float. For
    // 0.1f the first try, "0.1", fits, so the JSON shows 0.1 and not 0.10000000149011612. Nine
    // digits are enough for any finite float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        double candidate = std::strtod(text, nullptr);
        if (static_cast<float>(candidate) == value) return candidate;
    }
    // Reached for NaN, which equals nothing, itself included.
    return double(value);
}

std::optional<std::string> ImportLevelGroup(const LevelGroupConfigList& list, engine::Scene& scene,
                                            const std::string& file, AuthoringFindings& errors) {
    // The caller's list may already hold findings, so only growth beyond this size counts as a
    // failure.
    std::size_t before = errors.size();
    OrderedJson folders = OrderedJson::array();
    {
        // The importer has its own block, so the template copies are gone once the groups are
        // built.
        Importer importer(scene, file, errors);
        for (const LevelGroupConfig& g : list.lst) {
            std::string family = familyOf(g.GroupName);
            // Only the last folder is considered. City_1, Park_1, City_2 give three folders, City,
            // Park and City; joining the two City folders would change the order of the groups.
            if (folders.empty() || folders.back()["name"] != family)
                folders.push_back(OrderedJson{{"name", family}, {"children", OrderedJson::array()}});
            folders.back()["children"].push_back(importer.group(g));
        }
    }
    if (errors.size() != before) return std::nullopt;
    OrderedJson root;
    root["name"] = "LevelGroup";
    root["components"] = OrderedJson::array({OrderedJson{{"type", "ExportLevelGroupMono"}}});
    root["children"] = std::move(folders);
    return SceneText(root);
}

std::vector<std::string> CheckImportRoundTrip(const LevelGroupConfigList& list, const std::string& sceneText,
                                              const std::string& sceneFile, engine::Scene& scene) {
    std::vector<std::string> differences;
    AuthoringScenes scenes(scene);
    AuthoringFindings errors;
    if (!scenes.loadText(sceneText, sceneFile, errors)) {
        // Without a loaded scene there is nothing to compare, so the load errors themselves are
        // returned as the differences.
        for (const auto& e : errors)
            differences.push_back("the imported scene does not load: " + e.line());
        return differences;
    }
    LevelGroupConfigList back = MergeScenes(scenes.exportAll());
    // The whole text decides. The comparison group by group below only serves to name the places.
    if (LevelGroupText(back) == LevelGroupText(list)) return differences;
    // Runs to the longer of the two lists, so a missing or surplus group is noticed: past the end,
    // `one` gives the JSON of an empty list.
    for (std::size_t i = 0; i < std::max(back.lst.size(), list.lst.size()); ++i) {
        auto one = [](const LevelGroupConfigList& l, std::size_t i) {
            LevelGroupConfigList single;
            if (i < l.lst.size()) single.lst.push_back(l.lst[i]);
            return single.ToJson();
        };
        // Groups are matched by position and counted from 1 in the message; "?" stands for a group
        // the imported list does not have.
        if (one(back, i) != one(list, i))
            differences.push_back(sceneFile + ": the export of group " + std::to_string(i + 1) + " (\"" +
                                  (i < list.lst.size() ? list.lst[i].GroupName : std::string("?")) +
                                  "\") would differ from the file imported");
    }
    return differences;
}

std::string SceneText(const engine::OrderedJson& value) {
    std::string out;
    writeScene(value, 0, out);
    return out + "\n";
}

} // namespace game

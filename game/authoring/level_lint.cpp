// The level lint.

#include "game/authoring/level_lint.h"

#include "engine/core/scene.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "game/assets/asset_path_util.h"
#include "game/authoring/authoring_scene.h"
#include "game/authoring/level_group_export.h"
#include "game/level/table_data.h"
#include "game/parts/part_kinds.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace game {
namespace {

// Checks authoring scenes together with the level table and gathers everything in one LintReport.
// LintLevels loads the scenes, adds the export check's findings, then calls Linter::groups before
// Linter::levels, because the levels look names up in the map that groups fills. The first pass
// judges each record alone; the second works out for each row how far parts can land and what
// total is within reach. Parts beyond the finish are collected over all rows and reported at the
// end. A GroupPlace points into the exported scenes, which must therefore outlive the linter.
struct GroupPlace {
    const LevelGroupConfig* config = nullptr;
    const GroupSource* source = nullptr;
    std::string file;
};

std::string partPath(const GroupPlace& g, const std::string& list, std::size_t index) {
    if (g.source)
        for (const PartSource& p : g.source->parts)
            if (p.list == list && p.index == index) return p.path;
    return list + "[" + std::to_string(index) + "]";
}

// Stream formatting drops trailing zeros: 3.5 reads "3.5", where std::to_string would give
// "3.500000".
std::string text(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

class Linter {
public:
    Linter(engine::Scene& scene, LintReport& report)
        : m_scene(scene), m_report(report), m_templates(scene.service<engine::TemplateLibrary>()) {}

    void groups(const std::vector<AuthoringScenes::SceneExport>& scenes) {
        for (const auto& s : scenes)
            for (std::size_t i = 0; i < s.groups.lst.size(); ++i) {
                GroupPlace place{&s.groups.lst[i], i < s.sources.size() ? &s.sources[i] : nullptr, s.file};
                // emplace leaves an existing entry alone, so later groups of the same name are
                // counted and have their records checked, but are not used for the levels.
                m_byName.emplace(place.config->GroupName, place);
                ++m_report.groups;
                records(place);
            }
    }

    // Needs groups to have run; otherwise every name in the table would be reported as unknown.
    void levels(const std::vector<LevelTable>& rows, const std::string& tableFile) {
        for (const LevelTable& row : rows) {
            ++m_report.levels;
            level(row, tableFile);
        }
        // A group no level names is dead weight in the scenes (or a level row that forgot it).
        for (const auto& [name, place] : m_byName)
            if (!m_used.count(name))
                m_report.warnings.push_back({place.file, name, "", "no level uses this group"});
        // Waiting until all rows are done gives one finding per part with its levels in ascending
        // order, such as "3, 7", instead of one for each level.
        for (const auto& [key, levels] : m_pastFinish) {
            std::string which;
            for (int id : levels)
                which += (which.empty() ? "" : ", ") + std::to_string(id);
            // The entry exists, because pastFinish adds a key to both maps together.
            const auto& [place, part, z] = m_pastFinishWhere.at(key);
            finding(place, part,
                    "lies beyond the finish (z up to " + text(z) + ", the finish stands at " +
                        text(kLintFinishZ) + ") in level " + which);
        }
    }

private:
    void finding(const GroupPlace& g, const std::string& part, const std::string& message) {
        m_report.findings.push_back({g.file, g.config->GroupName, part, message});
    }

    // The component types on a template's root, by name; empty when it does not load.
    const std::vector<std::string>& kindsOf(const std::string& resName) {
        auto it = m_kinds.find(resName);
        if (it != m_kinds.end()) return it->second;
        // The empty entry is made before the template is tried, so a failure is remembered too.
        // References into a std::map stay valid when later names are added, so returning one is
        // sound.
        std::vector<std::string>& kinds = m_kinds[resName];
        // A missing template is already the export check's finding.
        auto* resources = m_scene.service<engine::Resources>();
        if (!m_templates || !resources || !ResNameProblem(resName, *resources).empty()) return kinds;
        if (auto loaded = m_templates->load(AssetPathUtil::GetLevelPrefabPath(resName)))
            for (const auto& c : loaded->root().components)
                kinds.push_back(c.type->name());
        return kinds;
    }

    // The checks a kind adds to those of every record; most kinds add none.
    void own(const GroupPlace&, const PartConfigBase&, const std::string&) {}
    // The value is compared as an int, since the enumeration can hold a number that none of its
    // members has.
    void own(const GroupPlace& g, const PartGeneralGoodsConfig& r, const std::string& part) {
        int goods = static_cast<int>(r.GeneralGoods);
        if (goods < 0 || goods > 3)
            finding(g, part, "GeneralGoods " + std::to_string(goods) + " is not 0..3");
    }
    // The same number later picks a name from kSlotNames in level, which has entries for 0..3.
    void own(const GroupPlace& g, const PartWearConfig& r, const std::string& part) {
        int slot = static_cast<int>(r.PartType);
        if (slot < 0 || slot > 3) finding(g, part, "PartType " + std::to_string(slot) + " is not 0..3");
    }
    void own(const GroupPlace& g, const PartAdditionPropConfig& r, const std::string& part) {
        int type = static_cast<int>(r.AddType);
        // This range starts at 1, so an AddType of 0 is reported, unlike a 0 in the two kinds
        // above.
        if (type < 1 || type > 4)
            finding(g, part, "the gate's AddType " + std::to_string(type) + " is not 1..4");
        if (r.Value < 0 || r.Value > 99)
            finding(g, part, "the gate's Value " + std::to_string(r.Value) + " is not 0..99");
    }

    void records(const GroupPlace& g) {
        ForEachPartKind([&](const auto& kind) {
            const std::string list(kind.list);
            const std::string component(kind.component);
            const auto& records = (*g.config).*kind.records;
            for (std::size_t i = 0; i < records.size(); ++i) {
                const auto& r = records[i];
                std::string part = partPath(g, list, i);
                const auto& kinds = kindsOf(r.ResName);
                // An empty list means that no component types could be read, so nothing is said
                // about the template here.
                if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), component) == kinds.end())
                    finding(g, part, "the template \"" + r.ResName + "\" carries no " + component);
                if (r.layerEnum < 0 || r.layerEnum > 3)
                    finding(g, part, "layerEnum " + std::to_string(r.layerEnum) + " is not 0..3");
                // Measures the record's own position, not the extent of the part. A part exactly
                // on the edge passes.
                if (std::abs(r.Pos.x) > kLintRoadHalfWidth)
                    finding(g, part,
                            "lies outside the road (x " + text(r.Pos.x) + "; the road is " +
                                text(2 * kLintRoadHalfWidth) + " wide)");
                // `r` has its concrete record type here, so the overload is chosen at compile
                // time; passed as PartConfigBase it would always reach the empty one.
                own(g, r, part);
            }
        });
    }

    // Where the parts of each possible choice can land, and what the level holds on paper.
    void level(const LevelTable& row, const std::string& tableFile) {
        // The furthest point at which the current slot can begin: the sum of the longest group of
        // each slot before it. If slot 1 offers lengths 20 and 30, slot 2 starts at 30 at most.
        float startMax = 0;
        int kisses = 0;
        std::set<int> garments;
        std::string id = std::to_string(row.ID);
        for (std::size_t slot = 0; slot < row.Groups.size(); ++slot) {
            const std::vector<std::string>& names = row.Groups[slot];
            if (names.empty()) continue;
            float longest = 0;
            int slotKisses = 0;
            for (const std::string& name : names) {
                auto it = m_byName.find(name);
                if (it == m_byName.end()) {
                    m_report.findings.push_back({tableFile, name, "",
                                                 "level " + id + " slot Group" + std::to_string(slot + 1) +
                                                     " names a group that no authoring scene holds"});
                    // An unknown group adds neither length nor kisses; the other names of the slot
                    // still count.
                    continue;
                }
                const GroupPlace& g = it->second;
                m_used.insert(name);
                longest = std::max(longest, g.config->Length);
                // The names in a slot are alternatives, so the slot counts with its best one, not
                // with their sum.
                slotKisses = std::max(slotKisses, int(g.config->PartNPCLst.size()));
                // Garments are pooled over all alternatives of all slots and counted once per
                // PartType, so the total is an upper bound that no single run need reach.
                for (const auto& w : g.config->PartWearLst)
                    garments.insert(static_cast<int>(w.PartType));
                // Record positions are measured from the middle of the group. A group of length 40
                // that starts at 30 has its middle at 50, and a part with Pos.z 5 lies at 55.
                pastFinish(g, startMax + g.config->Length * 0.5f, row.ID);
            }
            // Added only after all names of the slot are done, as they share the same start.
            startMax += longest;
            kisses += slotKisses;
        }
        // With 4 kisses and 2 kinds of garment this is min(5, 7) + 2 = 7. From 6 kisses on, the
        // first term stays at 7.
        int best = std::min(1 + kisses, 7) + int(garments.size());
        if (best < kTopMultiplier) {
            static const char* kSlotNames[] = {"hat", "clothes", "pants", "shoe"};
            std::string held;
            // The test of the range keeps a PartType outside 0..3 from reading past the four
            // names.
            for (int s : garments)
                held += (held.empty() ? "" : ", ") + std::string(s >= 0 && s < 4 ? kSlotNames[s] : "?");
            m_report.findings.push_back({tableFile, "", "",
                                         "level " + id + " reaches at most " + std::to_string(best) +
                                             " on paper (" + std::to_string(kisses) +
                                             (kisses == 1 ? " kiss" : " kisses") +
                                             "; garments: " + (held.empty() ? "none" : held) + ")"});
        }
    }

    void pastFinish(const GroupPlace& g, float middle, int levelID) {
        auto each = [&](const std::string& list, const auto& records) {
            for (std::size_t i = 0; i < records.size(); ++i) {
                float z = middle + records[i].Pos.z;
                // A part exactly at the finish is accepted.
                if (z <= kLintFinishZ) continue;
                // Built from the file, the group and the record alone, so the same part has the
                // same key in every level.
                std::string key = g.file + "\n" + g.config->GroupName + "\n" + list + std::to_string(i);
                // False when this level has already recorded the part, for instance because two of
                // its slots name the same group.
                if (m_pastFinish[key].insert(levelID).second) {
                    auto where = m_pastFinishWhere.find(key);
                    if (where == m_pastFinishWhere.end())
                        m_pastFinishWhere.emplace(key, std::make_tuple(g, partPath(g, list, i), z));
                    else
                        std::get<2>(where->second) = std::max(std::get<2>(where->second), z);
                }
            }
        };
        // The lists the builder places.
        ForEachPartKind([&](const auto& kind) {
            if (kind.placedFromGroups) each(std::string(kind.list), (*g.config).*kind.records);
        });
    }

    engine::Scene& m_scene;
    LintReport& m_report;
    engine::TemplateLibrary* m_templates;
    std::map<std::string, GroupPlace> m_byName; // the first group of each name, as the builder finds it
    // Component type names by ResName, filled by kindsOf; templates that gave none have an empty
    // list.
    std::map<std::string, std::vector<std::string>> m_kinds;
    std::set<std::string> m_used; // the groups some level row names
    // For each part beyond the finish, the IDs of the levels in which it lies there.
    std::map<std::string, std::set<int>> m_pastFinish;
    // Under the same keys: the group, the part's path and the z to report.
    std::map<std::string, std::tuple<GroupPlace, std::string, float>> m_pastFinishWhere;
};

} // namespace

LintReport LintLevels(const std::vector<std::string>& sceneFiles, const std::string& levelTableFile,
                      engine::Scene& scene) {
    LintReport report;
    AuthoringScenes scenes(scene);
    // A file that fails to load leaves its findings in the report, and the remaining files are
    // still checked.
    for (const std::string& file : sceneFiles)
        scenes.loadFile(file, report.findings);
    // Has to stay alive and unchanged until the linter is done, which keeps pointers to these
    // groups and sources.
    std::vector<AuthoringScenes::SceneExport> exported = scenes.exportAll();
    // Without a Resources service the export check is left out, and the linter still runs.
    if (auto* resources = scene.service<engine::Resources>()) {
        AuthoringFindings refusals = CheckExport(exported, *resources);
        report.findings.insert(report.findings.end(), refusals.begin(), refusals.end());
    }
    Linter linter(scene, report);
    linter.groups(exported);
    std::optional<std::string> table = ReadToolFile(scene, levelTableFile);
    std::optional<TableList<LevelTable>> rows;
    if (table) rows = ParseTableList<LevelTable>(*table, "LevelTable");
    // An unreadable file and a table that does not parse both end here with one finding. The rows
    // are then not checked, and no group is called unused.
    if (!rows)
        report.findings.push_back({levelTableFile, "", "", "the level table cannot be read"});
    else
        linter.levels(rows->tables, levelTableFile);
    return report;
}

} // namespace game

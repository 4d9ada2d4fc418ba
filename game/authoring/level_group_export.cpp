// Checking and writing the level-group file from authoring scenes.

#include "game/authoring/level_group_export.h"

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "game/assets/asset_path_util.h"

#include <cmath>
#include <map>
#include <set>

namespace game {
namespace {

// Turns the groups taken from authoring scenes into the text of the level-group file, and writes
// it only when the checks find nothing. ExportLevelGroupFile runs CheckExport first, which passes
// each group to checkGroup and gathers findings instead of stopping at the first. MergeScenes then
// joins the groups in scene order, the names in the old file are compared with the new ones, and
// LevelGroupText supplies the text that replaces it. Nothing is kept between calls, so each check
// can also be used alone.
bool finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const engine::Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Every record of a group with its list name, in the group's list order.
template <class Visit>
void eachRecord(const LevelGroupConfig& g, Visit&& visit) {
    // The list name and the index within that list are what partPath looks a record up by, so both
    // must agree with PartSource's `list` and `index`.
    auto all = [&](const char* list, const auto& records) {
        for (std::size_t i = 0; i < records.size(); ++i)
            visit(list, i, records[i]);
    };
    all("PartRoadLst", g.PartRoadLst);
    all("PartFixedObstacleLst", g.PartFixedObstacleLst);
    all("PartGeneralGoodsLst", g.PartGeneralGoodsLst);
    all("PartNPCLst", g.PartNPCLst);
    all("PartWearLst", g.PartWearLst);
    all("PartDiamondLst", g.PartDiamondLst);
    all("PartMoveLst", g.PartMoveLst);
    all("PartStepLst", g.PartStepLst);
    all("PartEndLst", g.PartEndLst);
    all("PartAdditionPropLst", g.PartAdditionPropLst);
    all("PartLotteryLst", g.PartLotteryLst);
}

// Falls back to a form such as "PartWearLst[2]" when there is no source or the source does not
// list the record.
std::string partPath(const GroupSource* source, const std::string& list, std::size_t index) {
    if (source)
        for (const PartSource& p : source->parts)
            if (p.list == list && p.index == index) return p.path;
    return list + "[" + std::to_string(index) + "]";
}

// Adds every problem of one group to `out`. `source` may be null; the checks that need it are then
// left out.
void checkGroup(const std::string& file, const LevelGroupConfig& g, const GroupSource* source,
                const engine::Resources& resources, AuthoringFindings& out) {
    std::string where = source ? source->path : g.GroupName;
    // An unnamed group is reported under its object path, so the finding can still be traced to a
    // place.
    auto problem = [&](const std::string& part, const std::string& message) {
        out.push_back({file, g.GroupName.empty() ? where : g.GroupName, part, message});
    };
    if (g.GroupName.empty()) problem("", "the group has no name (object " + where + ")");
    // One chain, so a group gets at most one finding about its length. Finiteness is tested before
    // the sign, because infinity would pass as positive. A length of 0 is refused.
    if (source && !source->hasLength)
        problem("", "the group has no LevelGroupLength");
    else if (!std::isfinite(g.Length))
        problem("", "the length is not a finite number");
    else if (!(g.Length > 0))
        problem("", "the length must be positive, not " + std::to_string(g.Length));
    // Problems already noted in the source are passed on under this file and group.
    if (source)
        for (const auto& [part, message] : source->problems)
            problem(part, message);
    eachRecord(g, [&](const std::string& list, std::size_t i, const PartConfigBase& r) {
        std::string part = partPath(source, list, i);
        if (std::string why = ResNameProblem(r.ResName, resources); !why.empty()) problem(part, why);
        bool numbers = finite(r.Pos) && finite(r.Rotation) && finite(r.Scale);
        // Records arrive as PartConfigBase, so the cast picks out the one type whose TriggerPos
        // must be tested too. However many numbers are bad, the record gives a single finding.
        if (const auto* snake = dynamic_cast<const PartMoveConfig*>(&r))
            numbers = numbers && finite(snake->TriggerPos);
        if (!numbers) problem(part, "its placement holds a number that is not finite");
    });
}

// A negative zero reads as zero; written as "0.0" it keeps an export independent of how a zero came about
// (a mirrored x, a trigger composed from its snake's place).
void positiveZeros(engine::OrderedJson& j) {
    // -0.0 compares equal to 0.0, so both are overwritten with the positive one. Integers are no
    // floats here and stay as they are.
    if (j.is_number_float() && j.get<double>() == 0.0)
        j = 0.0;
    else if (j.is_structured())
        for (auto& item : j)
            positiveZeros(item);
}

} // namespace

std::string LevelGroupText(const LevelGroupConfigList& list) {
    // The list's own JSON is parsed again so that the zeros can be changed in place; the ordered
    // type keeps the members in their order.
    engine::OrderedJson json = engine::OrderedJson::parse(list.ToJson());
    positiveZeros(json);
    return json.dump(1) + "\n";
}

LevelGroupConfigList MergeScenes(const std::vector<AuthoringScenes::SceneExport>& scenes) {
    LevelGroupConfigList merged;
    // Groups of the same name are all kept; refusing them is CheckExport's task.
    for (const auto& scene : scenes)
        merged.lst.insert(merged.lst.end(), scene.groups.lst.begin(), scene.groups.lst.end());
    return merged;
}

std::string ResNameProblem(const std::string& resName, const engine::Resources& resources) {
    if (resName.empty()) return "the part has no ResName";
    // Tested before the path is built, so a name with a separator or ".." never reaches the
    // lookup. This refuses "a/b" and also "a..b".
    if (resName.find('/') != std::string::npos || resName.find('\\') != std::string::npos ||
        resName.find("..") != std::string::npos || resName.find('\0') != std::string::npos)
        return "ResName \"" + resName + "\" is not a bare template name";
    if (!resources.exists(AssetPathUtil::GetLevelPrefabPath(resName), engine::ResourceKind::Json))
        return "ResName \"" + resName + "\" names no template in LevelPrefab/";
    return {};
}

AuthoringFindings CheckExport(const std::vector<AuthoringScenes::SceneExport>& scenes,
                              const engine::Resources& resources) {
    AuthoringFindings out;
    std::map<std::string, std::string> firstPlace; // group name -> "file: object path"
    std::size_t groups = 0;
    for (const auto& scene : scenes) {
        for (std::size_t i = 0; i < scene.groups.lst.size(); ++i) {
            const LevelGroupConfig& g = scene.groups.lst[i];
            // Sources are matched to groups by index; a group beyond the end of `sources` is
            // checked without one.
            const GroupSource* source = i < scene.sources.size() ? &scene.sources[i] : nullptr;
            std::string place = scene.file + ": " + (source ? source->path : g.GroupName);
            ++groups;
            checkGroup(scene.file, g, source, resources, out);
            // checkGroup has already reported the missing name. Without this skip, two unnamed
            // groups would also count as sharing a name.
            if (g.GroupName.empty()) continue;
            // The map spans all scenes, so a repeat in another file is found too. emplace keeps
            // the first entry, so a third group of the name is also told of the first.
            auto [it, fresh] = firstPlace.emplace(g.GroupName, place);
            if (!fresh)
                out.push_back({scene.file, g.GroupName, "",
                               "a second group of this name (the first is " + it->second +
                                   "; only the first would ever be found)"});
        }
    }
    // Also covers scenes that loaded but hold no group; the finding then goes to the first scene's
    // file.
    if (groups == 0) out.push_back({scenes.empty() ? "" : scenes.front().file, "", "", "no group to export"});
    return out;
}

std::vector<std::string> LostGroupNames(const LevelGroupConfigList& previous,
                                        const LevelGroupConfigList& next) {
    std::set<std::string> now;
    for (const LevelGroupConfig& g : next.lst)
        now.insert(g.GroupName);
    std::vector<std::string> lost;
    std::set<std::string> said;
    // The insert into `said` succeeds once per name. With A, B, B, C before and only C now, the
    // result is A, B.
    for (const LevelGroupConfig& g : previous.lst)
        if (!now.count(g.GroupName) && said.insert(g.GroupName).second) lost.push_back(g.GroupName);
    return lost;
}

ExportOutcome ExportLevelGroupFile(const std::vector<AuthoringScenes::SceneExport>& scenes,
                                   const std::string& out, engine::FileSystem& fs,
                                   const engine::Resources& resources) {
    ExportOutcome outcome;
    outcome.errors = CheckExport(scenes, resources);
    // Returns before the file system is touched, with `groups` still 0.
    if (!outcome.errors.empty()) return outcome;
    LevelGroupConfigList merged = MergeScenes(scenes);
    outcome.groups = merged.lst.size();
    // The old file has to be read before the write below replaces it. If it cannot be read or
    // parsed, the export goes on without warnings.
    if (fs.exists(out)) {
        std::string before;
        if (fs.readFile(out, before).ok()) {
            if (auto previous = LevelGroupConfigList::Parse(before))
                for (const std::string& name : LostGroupNames(*previous, merged))
                    outcome.warnings.push_back(out + ": group \"" + name +
                                               "\" of the previous file is not in the new one");
        }
    }
    // After a failed write `groups` and the warnings are already filled in, so callers must go by
    // `written` or `errors`.
    if (engine::IoStatus written = engine::writeFileAtomic(fs, out, LevelGroupText(merged)); !written) {
        outcome.errors.push_back({out, "", "", "cannot be written: " + written.reason()});
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

} // namespace game

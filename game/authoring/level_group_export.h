#pragma once
// Export of authoring scenes to the level-group file: the records of every scene in the order given,
// checked before anything is written (a refused export leaves the old file byte for byte), then written
// pretty-printed through a temporary file renamed over the old one.

#include "game/authoring/authoring_finding.h"
#include "game/authoring/authoring_scene.h"
#include "game/level/level_group_config.h"

#include <string>
#include <vector>

namespace engine {
class FileSystem;
class Resources;
} // namespace engine

namespace game {

// The file's text: indented by one space, members in field order, a newline at the end.
std::string LevelGroupText(const LevelGroupConfigList& list);

// Every scene's groups, in order.
LevelGroupConfigList MergeScenes(const std::vector<AuthoringScenes::SceneExport>& scenes);

// Why `resName` cannot name a part's template: empty, a path rather than a bare name, or no template of
// that name in "LevelPrefab/". Empty when it can.
std::string ResNameProblem(const std::string& resName, const engine::Resources& resources);

// What stops an export, one finding per problem: no group at all, a group without a name, two groups of
// one name (only the first would ever be found), a group without a LevelGroupLength or with a length
// that is not positive, a part whose ResName is not a bare name of an existing template, a number that
// is not finite, a moving hazard without its trigger.
AuthoringFindings CheckExport(const std::vector<AuthoringScenes::SceneExport>& scenes,
                              const engine::Resources& resources);

// Names of `previous` that `next` lacks, in `previous`'s order, each once.
std::vector<std::string> LostGroupNames(const LevelGroupConfigList& previous,
                                        const LevelGroupConfigList& next);

struct ExportOutcome {
    bool written = false;
    AuthoringFindings errors;          // why nothing was written
    std::vector<std::string> warnings; // written all the same
    std::size_t groups = 0;
};

// Checks the scenes and writes the file at `out` atomically; on any error nothing is written. Warns
// about the groups of the file now at `out` that the new one lacks.
ExportOutcome ExportLevelGroupFile(const std::vector<AuthoringScenes::SceneExport>& scenes,
                                   const std::string& out, engine::FileSystem& fs,
                                   const engine::Resources& resources);

} // namespace game

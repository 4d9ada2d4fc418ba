#pragma once
// Import of a level-group file into an authoring scene, so that the export of the scene gives the same
// file back: each group becomes a group object with its length, each record a copy of its part's template
// placed and set as the record says (fields equal to the template's are left out). Consecutive groups of
// one family (the name up to its first "_") share a folder.

#include "engine/io/json.h"
#include "game/authoring/authoring_finding.h"
#include "game/level/level_group_config.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

// Shortest decimal that reads back as exactly `value` (as a float), as a double for the JSON writer.
double ShortestFloat(float value);

// The scene's text (indented by one space, a newline at the end); none with one finding per record that
// a scene cannot hold (a ResName without a template, a field value that is no member of its enumeration).
// `scene` supplies the templates (its TemplateLibrary, ComponentRegistry and Resources); copies made to
// read their defaults are gone again on return. `file` names the source in findings.
std::optional<std::string> ImportLevelGroup(const LevelGroupConfigList& list, engine::Scene& scene,
                                            const std::string& file, AuthoringFindings& errors);

// Loads `sceneText` (named `sceneFile`), exports it and says where the export differs from `list`;
// empty when the export gives `list`'s file back.
std::vector<std::string> CheckImportRoundTrip(const LevelGroupConfigList& list, const std::string& sceneText,
                                              const std::string& sceneFile, engine::Scene& scene);

// An authoring scene's text: objects one member a line, arrays of plain values on one line.
std::string SceneText(const engine::OrderedJson& value);

} // namespace game

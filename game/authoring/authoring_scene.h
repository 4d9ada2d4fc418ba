#pragma once
// Authoring scenes: JSON trees of named objects from which the level-group file is exported
// (docs/levels.md). They load into an engine scene as real objects with the game's own part templates
// and components, so the exporter reads exactly what the game would place.
//
//   { "name": "course", "components": [{ "type": "ExportLevelGroupMono" }],
//     "children": [ { "name": "Kisses", "children": [
//       { "name": "kiss_c", "components": [{ "type": "LevelGroupLength", "Length": 15 }],
//         "children": [ { "name": "npc_1", "template": "LevelPrefab/npc_1", "position": [0, 0, 2] } ] } ] } ]
//         }
//
// Keys of an object: name, active, position, rotation (Euler degrees [x, y, z] or a quaternion
// [x, y, z, w]), scale, components, children, template. An object with a template is a copy of it; its
// components set the fields of the copy's components of the same type (or add one), and a child named
// like a child of the copy changes that child rather than adding one.

#include "engine/core/handle.h"
#include "game/authoring/authoring_finding.h"
#include "game/authoring/export_level_group_mono.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

// A file the level tools read (authoring scenes, level tables), through the scene's file system; none
// when it cannot be read (an error line says why) or the scene has no file system.
std::optional<std::string> ReadToolFile(engine::Scene& scene, const std::string& file);

struct LoadedAuthoringScene {
    std::string file;
    engine::Handle<engine::Object> root;
};

// The authoring scenes loaded into one engine scene. The scene's TemplateLibrary, ComponentRegistry
// (with the play and authoring components) and Resources services are used.
class AuthoringScenes {
public:
    explicit AuthoringScenes(engine::Scene& scene) : m_scene(scene) {}
    ~AuthoringScenes();
    AuthoringScenes(const AuthoringScenes&) = delete;
    AuthoringScenes& operator=(const AuthoringScenes&) = delete;

    // Reads a scene; false with one finding per fault (file and object path), and nothing kept.
    bool loadFile(const std::string& file, AuthoringFindings& errors);
    bool loadText(std::string_view text, const std::string& file, AuthoringFindings& errors);

    const std::vector<LoadedAuthoringScene>& scenes() const { return m_scenes; }

    struct SceneExport {
        std::string file;
        LevelGroupConfigList groups;
        std::vector<GroupSource> sources; // one per group
    };
    // Every loaded scene's records, in load order.
    std::vector<SceneExport> exportAll() const;

private:
    engine::Scene& m_scene;
    std::vector<LoadedAuthoringScene> m_scenes;
};

} // namespace game

#pragma once
// The one way the game's level content reaches packaged resources: texts and object templates by path,
// through the scene's Resources and TemplateLibrary services.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Object;
class ObjectTemplate;
class Scene;
} // namespace engine

namespace game {

struct AssetsHelper {
    // A new copy of the template at `path` at the scene root, active as the template is; none with an
    // error line when there is no such template.
    static engine::Object* LoadPrefab(engine::Scene& scene, std::string_view path);
    // The template itself, for callers that copy it later.
    static std::shared_ptr<const engine::ObjectTemplate> LoadTemplate(engine::Scene& scene,
                                                                      std::string_view path);
    // The text of a JSON resource (tables, the level-group file); none with an error line.
    static std::optional<std::string> LoadText(engine::Scene& scene, std::string_view path);
};

} // namespace game

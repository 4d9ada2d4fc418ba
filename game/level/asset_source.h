#pragma once
// What the level content needs from the packaged resources: a text by path and a scene copy of an object
// template by path. Registered as a scene service; the engine's resources and templates stand behind it.

#include <optional>
#include <string>

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The text of the resource at `path`, or none when there is none.
    virtual std::optional<std::string> LoadText(const std::string& path) = 0;
    // A new copy of the template at `path` at the scene root, active as the template is; none when absent.
    virtual engine::Object* Instantiate(engine::Scene& scene, const std::string& path) = 0;
};

} // namespace game

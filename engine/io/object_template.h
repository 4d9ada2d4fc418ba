#pragma once
// Object templates: a JSON tree of objects with their components' fields, decoded once and copied
// into a scene on demand. Every copy is new and independent; references inside a template resolve
// to the objects of the copy being made. A template that does not decode yields none with one error
// line naming the file, the object path and the fault, and nothing is added to any scene.
//
// Format (docs/formats.md):
//   { "name": "Diamond", "active": true, "tag": "Untagged", "layer": 0,
//     "position": [0, 0.5, 0], "rotation": [0, 45, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider", "enabled": true, "isTrigger": true } ],
//     "children": [ { "name": "Model" }, { "name": "Spark", "template": "Effect/spark" } ] }

#include "engine/core/math.h"
#include "engine/io/component_registry.h"
#include "engine/io/json.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources;
class Scene;

struct ComponentTemplate {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
};

// One object of a template. Nodes are stored flat, parents before their children.
struct ObjectTemplateNode {
    std::string name;
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentTemplate> components;
    std::ptrdiff_t parent = -1; // index of the parent node; -1 for the root
    std::vector<std::size_t> children;
};

class ObjectTemplate {
public:
    ObjectTemplate(std::string source, std::vector<ObjectTemplateNode> nodes);

    // Where it came from (the resource path, or the name given to parse).
    const std::string& source() const { return m_source; }
    const std::vector<ObjectTemplateNode>& nodes() const { return m_nodes; }
    const ObjectTemplateNode& root() const { return m_nodes.front(); }

    // A new copy under `parent` (a scene root when none), placed locally as the template says and
    // active as the template's root is. Fields are assigned and references resolved before any
    // component of the copy wakes. None with an error line if the copy cannot be completed.
    Object* instantiate(Scene& scene, Object* parent = nullptr) const;

private:
    std::string m_source;
    std::vector<ObjectTemplateNode> m_nodes;
};

// Finds nested templates while a template decodes; none (after its own error line) when absent.
using NestedTemplateLoader = std::function<std::shared_ptr<const ObjectTemplate>(std::string_view path)>;

// Decodes template text; none with one error line. `source` names it in that line.
std::shared_ptr<const ObjectTemplate> parseObjectTemplate(std::string_view text, std::string_view source,
                                                          const ComponentRegistry& registry,
                                                          const NestedTemplateLoader& nested = {});

// Templates loaded from resources by path, decoded once and cached. A scene service.
class TemplateLibrary {
public:
    TemplateLibrary(const Resources& resources, const ComponentRegistry& registry);

    // The decoded template; none with one error line for a refused path, a missing resource or a
    // template that does not decode (failures are not cached, so a fixed file loads next time).
    std::shared_ptr<const ObjectTemplate> load(std::string_view path);
    // load() and instantiate(); none when either fails.
    Object* instantiate(std::string_view path, Scene& scene, Object* parent = nullptr);

    void clearCache() { m_cache.clear(); }
    std::size_t cachedCount() const { return m_cache.size(); }

private:
    std::shared_ptr<const ObjectTemplate> loadNested(std::string_view path);

    const Resources& m_resources;
    const ComponentRegistry& m_registry;
    std::unordered_map<std::string, std::shared_ptr<const ObjectTemplate>> m_cache;
    std::vector<std::string> m_loading; // paths being decoded, to refuse a template that nests itself
};

} // namespace engine

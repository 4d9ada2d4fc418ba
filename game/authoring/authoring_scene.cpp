// Reading authoring scenes into an engine scene, and collecting their records.

#include "game/authoring/authoring_scene.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/io/json_value.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"

#include <sstream>
#include <typeinfo>

namespace game {
namespace {

using engine::Json;
using engine::Object;

// Turns the JSON text of authoring scenes into engine objects and later gathers export records
// from them. loadFile fetches the text and loadText parses it and runs a SceneReader, whose node
// method recurses down the tree, applying placement, then components, then children. Faults go to
// the caller's list and reading goes on where it can, so one pass may report several, yet a scene
// with a fault is destroyed, not kept. Accepted roots are held by handle in m_scenes, which
// exportAll reads and the destructor empties from the engine scene.
constexpr const char* kKeys[] = {"name",  "active",     "position", "rotation",
                                 "scale", "components", "children", "template"};

// Serves one file: m_failed and m_rootActive are never reset, so each text needs a fresh reader.
// It holds references to the scene, the file name and the error list, which must outlive it. The
// services are looked up once and may be null until read checks them.
class SceneReader {
public:
    SceneReader(engine::Scene& scene, const std::string& file, AuthoringFindings& errors)
        : m_scene(scene), m_file(file), m_errors(errors),
          m_registry(scene.service<engine::ComponentRegistry>()),
          m_templates(scene.service<engine::TemplateLibrary>()),
          m_resources(scene.service<engine::Resources>()) {}

    // The root, built inactive so nothing wakes before its fields are set; none after any fault.
    Object* read(const Json& root) {
        if (!m_registry || !m_templates || !m_resources) {
            fail("", "the scene has no template library, component registry or resources");
            return nullptr;
        }
        if (!root.is_object()) {
            fail("", "expected an object at the root, got " + engine::describeJson(root));
            return nullptr;
        }
        Object* made = node(root, nullptr, "", false, nullptr);
        // For the root, node returns null only before it holds an object, so a root with m_failed
        // set is the one case that needs destroying here.
        if (made && m_failed) {
            m_scene.destroyImmediate(made);
            return nullptr;
        }
        return made;
    }

private:
    void fail(const std::string& path, const std::string& message) {
        m_failed = true;
        // The finding's group and part stay empty and the object path goes into the message, as in
        // "object Root/Frog: position: ...".
        m_errors.push_back({m_file, "", "", (path.empty() ? "" : "object " + path + ": ") + message});
    }

    // One object of the file. `existing` is a child of a template copy that this node changes; `copied`
    // says that the object came from a template, whose named children may then be changed in place.
    Object* node(const Json& j, Object* parent, const std::string& parentPath, bool copied,
                 Object* existing) {
        // A changed template child keeps its name; a new object without a "name" becomes "Object".
        std::string name = existing ? existing->name() : "Object";
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) {
                // The object's own name is unusable here, so the fault is reported under its
                // parent's path.
                fail(parentPath, "\"name\" must be a string, got " + engine::describeJson(*it));
                return nullptr;
            }
            name = it->get<std::string>();
        }
        // The path serves messages only: "Frog" under "Root" gives "Root/Frog", and the root's
        // path is its bare name.
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : kKeys)
                known = known || key == k;
            // An unknown key marks the file as failed but does not stop the node, so later faults
            // in it are still found.
            if (!known) fail(path, "unknown key \"" + key + "\"");
        }
        Object* object = existing;
        // An object newly added below a template copy has no `existing`, so it counts as plain:
        // its components are all added and its children are all new.
        bool fromTemplate = copied && existing;
        if (auto it = j.find("template"); it != j.end()) {
            if (existing) {
                fail(path, "a child that changes a template's child cannot name a template");
                return nullptr;
            }
            object = instantiate(*it, parent, path);
            if (!object) return nullptr;
            fromTemplate = true;
        } else if (!object) {
            object = &m_scene.createObject(name, parent);
        }
        // Only the root is switched off; the rest of the tree is built beneath it.
        if (!parent) object->setActive(false);
        // Needed for template copies, which take the node's name, or "Object" if it gives none.
        object->setName(name);
        placement(j, *object, path);
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean())
                fail(path, "\"active\" must be true or false, got " + engine::describeJson(*it));
            else if (parent)
                object->setActive(it->get<bool>());
            else
                m_rootActive = it->get<bool>();
        }
        if (auto it = j.find("components"); it != j.end()) components(*it, *object, path, fromTemplate);
        if (auto it = j.find("children"); it != j.end()) children(*it, *object, path, fromTemplate);
        // Runs after the whole tree is read. The exporter is looked for only when there is no
        // other fault, so a component entry that failed does not also cause a misleading "carries
        // no" message.
        if (!parent && !m_failed) {
            if (!object->getComponent<ExportLevelGroupMono>())
                fail(path, "the root carries no ExportLevelGroupMono");
            else
                object->setActive(m_rootActive);
        }
        return object;
    }

    // Tests the form of the path, then whether the resource exists, then loads it, so that each
    // problem gets its own message. Only the last case refers the reader to the log.
    Object* instantiate(const Json& value, Object* parent, const std::string& path) {
        if (!value.is_string()) {
            fail(path, "\"template\" must be a resource path, got " + engine::describeJson(value));
            return nullptr;
        }
        std::string templatePath = value.get<std::string>();
        if (std::string problem = engine::resourcePathProblem(templatePath); !problem.empty()) {
            fail(path, "template \"" + templatePath + "\": " + problem);
            return nullptr;
        }
        if (!m_resources->exists(templatePath, engine::ResourceKind::Json)) {
            fail(path, "no template \"" + templatePath + "\"");
            return nullptr;
        }
        Object* copy = m_templates->instantiate(templatePath, m_scene, parent);
        if (!copy) fail(path, "template \"" + templatePath + "\" does not load (see the line above)");
        return copy;
    }

    // Each key is optional, and an absent one leaves the transform's value as it is, which for a
    // template copy is the template's. A value that does not decode is reported and not applied,
    // and the remaining keys are still read.
    void placement(const Json& j, Object& object, const std::string& path) {
        engine::Transform& t = object.transform();
        std::string error;
        if (auto it = j.find("position"); it != j.end()) {
            engine::Vec3 v;
            if (engine::decodeJson(*it, v, error))
                t.setLocalPosition(v);
            else
                fail(path, "position: " + error);
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            engine::Quat q;
            if (engine::decodeJson(*it, q, error))
                t.setLocalRotation(q);
            else
                fail(path, "rotation: " + error);
        }
        if (auto it = j.find("scale"); it != j.end()) {
            engine::Vec3 v;
            if (engine::decodeJson(*it, v, error))
                t.setLocalScale(v);
            else
                fail(path, "scale: " + error);
        }
    }

    void components(const Json& list, Object& object, const std::string& path, bool fromTemplate) {
        if (!list.is_array())
            return fail(path, "\"components\" must be an array, got " + engine::describeJson(list));
        for (const Json& entry : list) {
            // The end iterator stands in for an entry that is not an object; the test below checks
            // is_object first, so `type` is never dereferenced in that case.
            auto type = entry.is_object() ? entry.find("type") : entry.end();
            if (!entry.is_object() || type == entry.end() || !type->is_string()) {
                fail(path,
                     "a component must be an object with a \"type\", got " + engine::describeJson(entry));
                continue;
            }
            std::string typeName = type->get<std::string>();
            const engine::ComponentType* kind = m_registry->find(typeName);
            if (!kind) {
                fail(path, "unknown component \"" + typeName + "\"");
                continue;
            }
            // On an object from a template, an entry changes the component of that type already
            // there and sets only the fields it lists. It adds one only when none is found. On a
            // plain object each entry adds its own component, so two entries of one type make two.
            engine::Component* target = fromTemplate ? existingOf(object, *kind) : nullptr;
            if (!target) target = &kind->addTo(object);
            fields(entry, *kind, *target, object, path + ": component " + typeName);
        }
    }

    // Compares dynamic types through references, so the match is exact: a component of a derived
    // class does not count. The first match wins.
    static engine::Component* existingOf(Object& object, const engine::ComponentType& kind) {
        const engine::Component& prototype = kind.prototype();
        for (const auto& c : object.components()) {
            const engine::Component& each = *c;
            if (typeid(each) == typeid(prototype)) return c.get();
        }
        return nullptr;
    }

    void fields(const Json& entry, const engine::ComponentType& kind, engine::Component& target,
                Object& object, const std::string& where) {
        for (const auto& [key, value] : entry.items()) {
            // "type" was already used to choose the component, and "enabled" is a setting of every
            // component, so neither is looked up among the registered fields.
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    target.setEnabled(value.get<bool>());
                else
                    fail(where, "\"enabled\" must be true or false, got " + engine::describeJson(value));
                continue;
            }
            const engine::FieldReader* reader = kind.field(key);
            if (!reader) {
                fail(where, "unknown field \"" + key + "\"");
                continue;
            }
            // Decoding goes into a temporary, and the component is touched only by apply, once the
            // references are resolved. A value that fails to decode leaves the field unchanged.
            engine::FieldValue decoded;
            std::string error;
            if (!reader->decodeTree(value, decoded, error)) {
                fail(where, "field \"" + key + "\": " + error);
                continue;
            }
            std::vector<Object*> targets;
            for (const engine::ReferenceSlot& slot : decoded.references) {
                // An explicit none gives null, "." means the object that carries the component,
                // and other paths are looked up from that object.
                Object* named = slot.none ? nullptr : slot.path == "." ? &object : object.find(slot.path);
                // A slot without an `accepts` test takes any object found; otherwise the object
                // must carry at least one component that passes it.
                if (!slot.none && (!named || (slot.accepts && !hasAccepted(*named, slot)))) {
                    fail(where, "field \"" + key + "\": no " + slot.targetType + " at \"" + slot.path + "\"");
                    named = nullptr;
                }
                // One entry is pushed for each slot, null included, so that targets stays in step
                // with decoded.references by index.
                targets.push_back(named);
            }
            decoded.apply(target, targets);
        }
    }

    static bool hasAccepted(const Object& object, const engine::ReferenceSlot& slot) {
        for (const auto& c : object.components())
            if (slot.accepts(*c)) return true;
        return false;
    }

    void children(const Json& list, Object& object, const std::string& path, bool fromTemplate) {
        if (!list.is_array())
            return fail(path, "\"children\" must be an array, got " + engine::describeJson(list));
        // Only the children the template brought may be changed in place.
        std::vector<Object*> copiedChildren = fromTemplate ? object.children() : std::vector<Object*>{};
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& child = list[i];
            if (!child.is_object()) {
                fail(path,
                     "child " + std::to_string(i) + " must be an object, got " + engine::describeJson(child));
                continue;
            }
            Object* existing = nullptr;
            auto name = child.find("name");
            // A child that names a template is always a new copy. Otherwise its name is compared
            // with the children the template brought, and the first of that name is changed in
            // place. With no match, or no name, node makes a new object. Children added by earlier
            // entries are not in the list, so two entries of the same new name make two objects.
            if (child.find("template") == child.end() && name != child.end() && name->is_string())
                for (Object* c : copiedChildren)
                    if (c->name() == name->get<std::string>()) {
                        existing = c;
                        break;
                    }
            // The result is ignored because a null one has already been reported through fail, and
            // its siblings should still be read.
            node(child, &object, path, fromTemplate, existing);
        }
    }

    engine::Scene& m_scene;
    const std::string& m_file;
    AuthoringFindings& m_errors;
    const engine::ComponentRegistry* m_registry;
    engine::TemplateLibrary* m_templates;
    const engine::Resources* m_resources;
    bool m_failed = false;
    bool m_rootActive = true;
};

} // namespace

// The scenes' objects live in m_scene, so that scene must still exist when this runs. A handle
// that is already empty is skipped.
AuthoringScenes::~AuthoringScenes() {
    for (LoadedAuthoringScene& loaded : m_scenes)
        if (loaded.root) m_scene.destroyImmediate(loaded.root.get());
}

// Both failures write their reason to the log and return nothing, which keeps them apart from an
// empty file, returned as an empty string.
std::optional<std::string> ReadToolFile(engine::Scene& scene, const std::string& file) {
    auto* files = scene.service<engine::FileSystem>();
    if (!files) {
        engine::log::errorf(file, ": no file system to read it through");
        return std::nullopt;
    }
    std::string text;
    if (engine::IoStatus status = files->readFile(file, text); !status) {
        engine::log::errorf(status.reason());
        return std::nullopt;
    }
    return text;
}

// The log line has the reason and the finding only says that the file cannot be read. `file` is
// both the path to open and the label used in findings.
bool AuthoringScenes::loadFile(const std::string& file, AuthoringFindings& errors) {
    std::optional<std::string> text = ReadToolFile(m_scene, file);
    if (!text) {
        errors.push_back({file, "", "", "cannot be read"});
        return false;
    }
    return loadText(*text, file, errors);
}

bool AuthoringScenes::loadText(std::string_view text, const std::string& file, AuthoringFindings& errors) {
    std::optional<Json> json = engine::parseJson(text, file);
    if (!json) {
        errors.push_back({file, "", "", "not a JSON text (see the line above)"});
        return false;
    }
    // The reader has already added its findings to `errors`, so a null root needs no further
    // message. Errors left by earlier files do not matter, since the reader goes by its own flag.
    Object* root = SceneReader(m_scene, file, errors).read(*json);
    if (!root) return false;
    m_scenes.push_back({file, engine::Handle<Object>(root)});
    return true;
}

// Gives one entry for each loaded scene, in load order, so a result can be matched to its file
// even when it has no groups.
std::vector<AuthoringScenes::SceneExport> AuthoringScenes::exportAll() const {
    std::vector<SceneExport> out;
    for (const LoadedAuthoringScene& loaded : m_scenes) {
        SceneExport& scene = out.emplace_back();
        scene.file = loaded.file;
        // The entry is already in the list, so a scene whose root is gone still appears, with its
        // file name and no groups.
        if (!loaded.root) continue;
        if (const auto* exporter = loaded.root->getComponent<ExportLevelGroupMono>())
            scene.groups = exporter->Export(&scene.sources);
    }
    return out;
}

} // namespace game

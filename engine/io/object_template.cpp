// Decoding object templates from JSON, resolving their internal references, and copying them into a scene.

#include "engine/io/object_template.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/json_document.h"
#include "engine/io/resources.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Turns JSON text into a flat list of nodes and stamps copies of that list into a scene. The
// library's load() reads the text and hands it to a decoder, which appends nodes depth first and
// then turns reference paths into node indices. A nested template re-enters load() through the
// loader callback, and its finished nodes are spliced in with shifted indices. Instantiation
// relies on those indices and on parents preceding children: it creates objects, then components,
// then assigns fields. Decoded templates are shared as const, so copying one into a scene does not
// change it.
constexpr std::array kObjectKeys{"name",     "active", "tag",        "layer",    "position",
                                 "rotation", "scale",  "components", "children", "template"};
// The error text in decodeNode() spells this range out as 0..31, so the two must change together.
constexpr int kMaxLayer = 31;
// Compared with the number of templates being decoded before a new one joins them: 16 may be open
// at once, and a 17th inside them is refused.
constexpr std::size_t kMaxNestedChain = 16;

// "Effect/spark" gives "spark"; a path without a slash comes back whole, and one ending in a slash
// gives an empty string.
std::string lastPathPart(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Turns one template's JSON into flat nodes; stops at the first fault, remembered for one error line.
class TemplateDecoder {
public:
    TemplateDecoder(std::string_view source, const ComponentRegistry& registry,
                    const NestedTemplateLoader& nested)
        : m_source(source), m_registry(registry), m_nested(nested) {}

    // References wait until the whole tree is decoded, because a path may name an object that
    // appears later in the JSON. The nodes are moved out on success, so a decoder serves for one
    // call.
    std::shared_ptr<const ObjectTemplate> decode(JsonNode root) {
        if (!decodeNode(root, -1) || !resolveReferences()) {
            log::errorf("template \"", m_source, "\": ", m_error);
            return nullptr;
        }
        return std::make_shared<const ObjectTemplate>(m_source, std::move(m_nodes));
    }

private:
    // Climbs the parent indices and prepends names, giving for example "Diamond/Model/Spark". The
    // root's name is included here, while reference paths in findNode() start below the root.
    // Index -1 means no node exists yet, so the source's last part stands in.
    std::string objectPath(std::ptrdiff_t index) const {
        if (index < 0) return lastPathPart(m_source);
        std::string path = m_nodes[index].name;
        for (std::ptrdiff_t p = m_nodes[index].parent; p >= 0; p = m_nodes[p].parent)
            path = m_nodes[p].name + "/" + path;
        return path;
    }

    // Returns false in every case, so a caller can record the fault and leave with one return
    // statement.
    bool fault(std::ptrdiff_t node, std::string what) {
        m_error = "object \"" + objectPath(node) + "\": " + what;
        return false;
    }

    // An absent key counts as success and leaves `out` untouched. That keeps the node's default
    // or, for an embedded template, the value its own root brought along.
    template <class V>
    bool member(JsonNode j, const char* key, V& out, std::ptrdiff_t node) {
        std::optional<JsonNode> value = j.member(key);
        if (!value) return true;
        std::string error;
        if (!decodeValue(*value, out, error)) return fault(node, std::string("\"") + key + "\": " + error);
        return true;
    }

    // The first member, in the order of the keys as the tree lists them, whose key `known` refuses.
    template <class Known>
    static std::optional<std::string_view> firstUnknownKey(JsonNode j, Known known) {
        // Visits all members and keeps the smallest refused key, so the error does not depend on
        // their order: with "zeta" and "alpha" both unknown, "alpha" is reported.
        std::optional<std::string_view> first;
        for (JsonNode value : j.children())
            if (!known(value.key()) && (!first || value.key() < *first)) first = value.key();
        return first;
    }

    bool decodeNode(JsonNode j, std::ptrdiff_t parent) {
        // This object has no node yet, so the fault is placed at its parent.
        if (!j.isObject()) return fault(parent, "expected an object, got " + describeJson(j.toJson()));

        // Taken before either branch appends: a plain node lands at this index, and so does the
        // root of an embedded template, whose nodes are copied root first.
        std::size_t index = m_nodes.size();
        // An embedded template acts as a base. The members read below overwrite its root's values,
        // while components and children listed here are added after the ones it already has.
        if (std::optional<JsonNode> it = j.member("template")) {
            if (!embedNested(*it, parent)) return false;
        } else {
            ObjectTemplateNode node;
            node.name = parent < 0 ? lastPathPart(m_source) : "Object";
            node.parent = parent;
            m_nodes.push_back(std::move(node));
            if (parent >= 0) m_nodes[parent].children.push_back(index);
        }
        auto self = static_cast<std::ptrdiff_t>(index);

        // No node is added before the children decode, so this reference stays valid until then.
        ObjectTemplateNode& own = m_nodes[index];
        if (!member(j, "name", own.name, self) || !member(j, "active", own.active, self) ||
            !member(j, "tag", own.tag, self) || !member(j, "layer", own.layer, self) ||
            !member(j, "position", own.position, self) || !member(j, "rotation", own.rotation, self) ||
            !member(j, "scale", own.scale, self))
            return false;
        if (own.layer < 0 || own.layer > kMaxLayer)
            return fault(self, "\"layer\": " + std::to_string(own.layer) + " is not in 0..31");
        // A key read in this method must also be in kObjectKeys, or templates that use it are
        // refused as having an unknown key.
        auto isObjectKey = [](std::string_view key) {
            return std::find(kObjectKeys.begin(), kObjectKeys.end(), key) != kObjectKeys.end();
        };
        if (std::optional<std::string_view> key = firstUnknownKey(j, isObjectKey))
            return fault(self, "unknown key \"" + std::string(*key) + "\"");

        if (std::optional<JsonNode> it = j.member("components")) {
            if (!it->isArray())
                return fault(self, "\"components\": expected an array, got " + describeJson(it->toJson()));
            for (JsonNode component : it->children())
                if (!decodeComponent(component, self)) return false;
        }
        if (std::optional<JsonNode> it = j.member("children")) {
            if (!it->isArray())
                return fault(self, "\"children\": expected an array, got " + describeJson(it->toJson()));
            // Decoding a child can grow m_nodes and move its elements, so `own` must not be used
            // from here on; the recursion passes the index instead.
            for (JsonNode child : it->children())
                if (!decodeNode(child, self)) return false;
        }
        return true;
    }

    // Copies the nodes of another template here; its references are already resolved within it.
    bool embedNested(JsonNode pathValue, std::ptrdiff_t parent) {
        if (!pathValue.isString())
            return fault(parent,
                         "\"template\": expected a resource path, got " + describeJson(pathValue.toJson()));
        const std::string path(pathValue.string());
        // With an empty loader, the default of parseObjectTemplate(), a "template" key ends in the
        // fault below.
        std::shared_ptr<const ObjectTemplate> nested = m_nested ? m_nested(path) : nullptr;
        if (!nested) return fault(parent, "nested template \"" + path + "\" cannot be loaded");
        // Nested node 0 will land here, so adding this offset converts an index within the nested
        // template into one in m_nodes.
        const std::size_t offset = m_nodes.size();
        // Iterates by value because the nested template is shared and const; the shifts below must
        // touch just this copy.
        for (ObjectTemplateNode node : nested->nodes()) {
            // With offset 5, nested node 2 whose parent is 1 becomes node 7 with parent 6. The
            // nested root has no parent of its own and takes the given one, which is -1 when the
            // whole file is itself an embedded template.
            node.parent = node.parent < 0 ? parent : node.parent + static_cast<std::ptrdiff_t>(offset);
            for (std::size_t& child : node.children)
                child += offset;
            // Resolved slots hold node indices too, so they shift with the nodes. Their `resolved`
            // flag is copied along, which keeps resolveReferences() from looking the paths up
            // again from the outer root.
            for (ComponentTemplate& component : node.components)
                for (FieldValue& field : component.fields)
                    for (ReferenceSlot& slot : field.references)
                        slot.node += offset;
            m_nodes.push_back(std::move(node));
        }
        if (parent >= 0) m_nodes[parent].children.push_back(offset);
        return true;
    }

    bool decodeComponent(JsonNode j, std::ptrdiff_t node) {
        if (!j.isObject())
            return fault(node, "component: expected an object, got " + describeJson(j.toJson()));
        std::optional<JsonNode> typeName = j.member("type");
        if (!typeName || !typeName->isString()) return fault(node, "component without a \"type\" name");
        const std::string_view name = typeName->string();
        const ComponentType* type = m_registry.find(name);
        if (!type) return fault(node, "unknown component type \"" + std::string(name) + "\"");

        ComponentTemplate component;
        // The template keeps this pointer and instantiate() calls through it, so the registered
        // type must outlive the template.
        component.type = type;
        const std::string where = "component \"" + std::string(name) + "\": ";
        // "type" and "enabled" belong to the component entry itself and are accepted for every
        // type; other keys must be fields the type declares.
        auto isField = [&](std::string_view key) {
            return key == "type" || key == "enabled" || type->field(key);
        };
        if (std::optional<std::string_view> key = firstUnknownKey(j, isField))
            return fault(node, where + "unknown field \"" + std::string(*key) + "\"");
        if (std::optional<JsonNode> it = j.member("enabled")) {
            std::string error;
            if (!decodeValue(*it, component.enabled, error))
                return fault(node, where + "\"enabled\": " + error);
        }
        // In the order the type declares its fields, so a setter may rely on the fields before it.
        for (const FieldReader& reader : type->fields()) {
            std::optional<JsonNode> it = j.member(reader.name);
            // A field missing from the JSON gets no FieldValue, so nothing is applied for it and
            // the new component keeps its own initial value.
            if (!it) continue;
            FieldValue field;
            field.name = reader.name;
            std::string error;
            if (!reader.decode(*it, field, error))
                return fault(node, where + "field \"" + reader.name + "\": " + error);
            component.fields.push_back(std::move(field));
        }
        // Reached once the whole component has decoded, so a faulty one is not attached to the
        // node.
        m_nodes[node].components.push_back(std::move(component));
        return true;
    }

    // The node named by a slash path from the root (first child of each name, as Object::find).
    std::ptrdiff_t findNode(std::string_view path) const {
        // An empty path also yields the root, since the loop below then does not run.
        if (path == ".") return 0;
        std::size_t current = 0;
        while (!path.empty()) {
            std::size_t slash = path.find('/');
            // Without a slash this takes the whole rest. "Model/Spark" first matches "Model", then
            // continues with "Spark" from that node.
            std::string_view part = path.substr(0, slash);
            const auto& children = m_nodes[current].children;
            // There is no backtracking: if two children are named "A" and just the second has a
            // child "B", "A/B" finds nothing.
            auto it = std::find_if(children.begin(), children.end(),
                                   [&](std::size_t c) { return m_nodes[c].name == part; });
            if (it == children.end()) return -1;
            current = *it;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return static_cast<std::ptrdiff_t>(current);
    }

    bool resolveReferences() {
        for (std::size_t n = 0; n < m_nodes.size(); ++n) {
            for (ComponentTemplate& component : m_nodes[n].components) {
                for (FieldValue& field : component.fields) {
                    for (ReferenceSlot& slot : field.references) {
                        // An empty reference needs no target, and one from an embedded template
                        // was already resolved against that template's own root.
                        if (slot.none || slot.resolved) continue;
                        std::string where = "component \"" + component.type->name() + "\": field \"" +
                                            field.name + "\": reference \"" + slot.path + "\" ";
                        std::ptrdiff_t target = findNode(slot.path);
                        if (target < 0)
                            return fault(static_cast<std::ptrdiff_t>(n), where + "names no object");
                        // A slot without an `accepts` test takes any object; otherwise the target
                        // must carry at least one fitting component.
                        if (slot.accepts && !hasAcceptedComponent(m_nodes[target], slot))
                            return fault(static_cast<std::ptrdiff_t>(n), where +
                                                                             "names an object without a " +
                                                                             slot.targetType + " component");
                        slot.node = static_cast<std::size_t>(target);
                        slot.resolved = true;
                    }
                }
            }
        }
        return true;
    }

    // No component instances exist while decoding, so the test runs on each type's prototype.
    static bool hasAcceptedComponent(const ObjectTemplateNode& node, const ReferenceSlot& slot) {
        return std::any_of(node.components.begin(), node.components.end(),
                           [&](const ComponentTemplate& c) { return slot.accepts(c.type->prototype()); });
    }

    std::string m_source;
    const ComponentRegistry& m_registry;
    const NestedTemplateLoader& m_nested;
    // Nodes refer to each other by position here, so entries may be appended but not reordered or
    // removed.
    std::vector<ObjectTemplateNode> m_nodes;
    std::string m_error;
};

} // namespace

// `nodes` must not be empty: root() and instantiate() both take the first element. A successful
// decode leaves at least the root.
ObjectTemplate::ObjectTemplate(std::string source, std::vector<ObjectTemplateNode> nodes)
    : m_source(std::move(source)), m_nodes(std::move(nodes)) {}

Object* ObjectTemplate::instantiate(Scene& scene, Object* parent) const {
    // Checked before anything is created, so a refusal leaves the scene as it was.
    if (parent && &parent->scene() != &scene) {
        log::errorf("template \"", m_source, "\": the parent \"", parent->path(),
                    "\" belongs to another scene");
        return nullptr;
    }
    // Runs parallel to m_nodes: objects[i] is the copy of node i, which is how parent indices and
    // reference slots find their objects.
    std::vector<Object*> objects;
    objects.reserve(m_nodes.size());
    std::size_t componentCount = 0;
    for (const ObjectTemplateNode& node : m_nodes) {
        // A parent's index is lower than its child's, so its object is already in the list.
        Object* parentObject = node.parent < 0 ? parent : objects[static_cast<std::size_t>(node.parent)];
        Object& object = scene.createObject(node.name, parentObject);
        // Each list gets its room once: a level's copies are thousands of objects.
        object.reserveChildren(node.children.size());
        object.reserveComponents(node.components.size());
        componentCount += node.components.size();
        // The root stays inactive while the copy is built, so no component wakes before its fields are set.
        object.setActive(objects.empty() ? false : node.active);
        object.setTag(node.tag);
        object.setLayer(node.layer);
        object.transform().setLocalPosition(node.position);
        object.transform().setLocalRotation(node.rotation);
        object.transform().setLocalScale(node.scale);
        objects.push_back(&object);
    }
    // Every component exists before any field is set, so references may name later objects' components.
    // They are listed node by node, in each node's order.
    std::vector<Component*> added;
    added.reserve(componentCount);
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        for (const ComponentTemplate& component : m_nodes[i].components) {
            Component& c = component.type->addTo(*objects[i]);
            c.setEnabled(component.enabled);
            added.push_back(&c);
        }
    std::vector<Object*> targets;
    // This walk must visit components in the same order as the one that filled `added`. With 2, 0
    // and 1 components on three nodes, entries 0 and 1 belong to the first node and entry 2 to the
    // third.
    std::size_t next = 0;
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        for (const ComponentTemplate& component : m_nodes[i].components) {
            Component& c = *added[next++];
            for (const FieldValue& field : component.fields) {
                // One buffer serves all fields. It gets one entry per slot, null for an empty
                // reference, so positions in `targets` match those in field.references.
                targets.clear();
                for (const ReferenceSlot& slot : field.references)
                    targets.push_back(slot.none ? nullptr : objects[slot.node]);
                field.apply(c, targets);
            }
        }
    // Must stay last: it gives the root the active state held back above, now that the fields are
    // set.
    objects.front()->setActive(root().active);
    return objects.front();
}

std::shared_ptr<const ObjectTemplate> parseObjectTemplate(std::string_view text, std::string_view source,
                                                          const ComponentRegistry& registry,
                                                          const NestedTemplateLoader& nested) {
    std::optional<JsonDocument> json =
        JsonDocument::parse(text, std::string("template \"") + std::string(source) + "\"");
    if (!json) return nullptr;
    return TemplateDecoder(source, registry, nested).decode(json->root());
}

TemplateLibrary::TemplateLibrary(const Resources& resources, const ComponentRegistry& registry)
    : m_resources(resources), m_registry(registry) {}

std::shared_ptr<const ObjectTemplate> TemplateLibrary::load(std::string_view path) {
    std::string key(path);
    // Comes before the chain checks, so a template that is already decoded can be embedded at any
    // depth.
    if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    // If A embeds B and B embeds A, the second request for A finds it still in m_loading. The null
    // returned here becomes a fault in B's decoder, and then in A's.
    if (std::find(m_loading.begin(), m_loading.end(), key) != m_loading.end()) {
        log::errorf("template \"", key, "\" contains itself");
        return nullptr;
    }
    if (m_loading.size() >= kMaxNestedChain) {
        log::errorf("template \"", key, "\": templates nested more than ", kMaxNestedChain, " deep");
        return nullptr;
    }
    std::optional<std::string> text = m_resources.text(path, ResourceKind::Json);
    if (!text) return nullptr;
    // Must precede the decoding, which can call load() again for nested templates and depends on
    // this entry to detect a cycle.
    m_loading.push_back(key);
    std::shared_ptr<const ObjectTemplate> decoded = parseObjectTemplate(
        *text, key, m_registry, [this](std::string_view nested) { return loadNested(nested); });
    // Nested loads have removed their own entries by now, so the last one is this key.
    m_loading.pop_back();
    if (decoded) m_cache.emplace(std::move(key), decoded);
    return decoded;
}

// Going through load() gives nested templates the same cache and the same cycle and depth checks
// as top-level ones.
std::shared_ptr<const ObjectTemplate> TemplateLibrary::loadNested(std::string_view path) {
    return load(path);
}

Object* TemplateLibrary::instantiate(std::string_view path, Scene& scene, Object* parent) {
    // Holding the shared pointer keeps the template alive for the whole copy, even if the cache is
    // cleared meanwhile.
    std::shared_ptr<const ObjectTemplate> loaded = load(path);
    return loaded ? loaded->instantiate(scene, parent) : nullptr;
}

} // namespace engine

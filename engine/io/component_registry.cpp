// Component types by name: factories, field readers and reference decoding for object templates.

#include "engine/io/component_registry.h"

#include "engine/core/log.h"

#include <cxxabi.h>

namespace engine {

ComponentType::ComponentType(std::string name, std::function<std::unique_ptr<Component>()> make, bool updates,
                             bool lateUpdates)
    : m_name(std::move(name)), m_make(std::move(make)), m_updates(updates), m_lateUpdates(lateUpdates) {}

Component& ComponentType::addTo(Object& object) const {
    // The update flags were fixed when the type was defined, so each copy is attached with the
    // same ones.
    return object.addComponent(m_make(), m_updates, m_lateUpdates);
}

const FieldReader* ComponentType::field(std::string_view name) const {
    for (const FieldReader& f : m_fields)
        if (f.name == name) return &f;
    return nullptr;
}

const Component& ComponentType::prototype() const {
    // The first call runs the factory and later calls reuse the result. This writes inside a const
    // method, so two threads must not both make the first call.
    if (!m_prototype) m_prototype = m_make();
    return *m_prototype;
}

void ComponentType::addField(FieldReader reader) {
    if (reader.name == "type" || reader.name == "enabled") {
        log::errorf("component type \"", m_name, "\": \"", reader.name,
                    "\" is a reserved template key and cannot name a field");
        return;
    }
    if (field(reader.name)) {
        log::errorf("component type \"", m_name, "\": field \"", reader.name, "\" defined twice");
        return;
    }
    // Growing the vector may move the readers, so a pointer from field() does not outlast a later
    // addField.
    m_fields.push_back(std::move(reader));
}

bool FieldReader::decodeTree(const Json& value, FieldValue& out, std::string& error) const {
    // The reader takes document nodes, so the tree is wrapped in a document that lives until
    // decoding ends.
    JsonDocument document = JsonDocument::of(value);
    return decode(document.root(), out, error);
}

ComponentRegistry::ComponentRegistry() = default;
ComponentRegistry::~ComponentRegistry() = default;

ComponentType& ComponentRegistry::add(std::unique_ptr<ComponentType> type) {
    // Taken before the move empties the pointer; the type itself stays at the same heap address.
    ComponentType& ref = *type;
    if (m_types.count(ref.name())) {
        log::errorf("component type \"", ref.name(), "\" defined twice; the first definition stays");
        // Kept alive because the caller goes on adding fields through the returned reference,
        // while find() sees only the first definition.
        m_discarded.push_back(std::move(type));
    } else {
        m_types.emplace(ref.name(), std::move(type));
    }
    return ref;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : m_types)
        names.push_back(name);
    return names;
}

namespace detail {

// Only records what the JSON names; the slot stays unresolved, and null succeeds with an empty
// path.
bool decodeReference(JsonNode j, ReferenceSlot& slot, std::string& error) {
    if (j.kind() == JsonNode::Kind::Null) {
        slot.none = true;
        return true;
    }
    if (!j.isString()) {
        error = "expected a reference (a path string or null), got " + describeJson(j.toJson());
        return false;
    }
    slot.path = j.string();
    if (slot.path.empty()) {
        error = "empty reference path (use \".\" for the template root, null for none)";
        return false;
    }
    return true;
}

std::string referenceTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is copied and then released with free,
    // which accepts the null of a failed call. On failure the raw type name serves instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace detail

} // namespace engine

#pragma once
// Component types by name, for object templates: each type has a factory and readers for its
// fields. Modules declare their own components once, at start-up:
//
//   registry.define<BoxCollider>("BoxCollider")
//       .field("center", &BoxCollider::center)
//       .field("isTrigger", &BoxCollider::isTrigger)
//       .property("size", &BoxCollider::setSize);
//   registry.defineEnum<Kind>({{"Add", Kind::Add}, {"Subtract", Kind::Subtract}});
//
// Field types: bool, int, int64, float, double, std::string, Vec2/3/4, Quat, Color, registered enums,
// Handle<Object> and Handle<T> (references to objects of the same template by slash path), and
// std::vector of any of these. A value is decoded when the template is loaded; it is assigned to
// each new copy before the copy's components wake, fields in the order they are declared here.

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/io/json_node_value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// An object (or one of its components) named by a reference field, inside the same template.
struct ReferenceSlot {
    bool none = false;      // JSON null: the handle stays empty
    std::string path;       // slash path from the template root; "." names the root itself
    std::string targetType; // component type wanted ("Object" for an object reference)
    // For component references: whether a component is of the wanted type.
    std::function<bool(const Component&)> accepts;
    std::size_t node = 0; // index of the named object in the template, once resolved
    bool resolved = false;
};

// One decoded field of a component in a template.
struct FieldValue {
    std::string name;
    std::vector<ReferenceSlot> references;
    // Assigns the value; `targets[i]` is the copy's object named by references[i] (null for none).
    std::function<void(Component&, const std::vector<Object*>& targets)> apply;
};

struct FieldReader {
    std::string name;
    // Turns a template's JSON value into a FieldValue; false with the reason.
    std::function<bool(JsonNode, FieldValue&, std::string& error)> decode;
    // The same from a tree.
    bool decodeTree(const Json& value, FieldValue& out, std::string& error) const;
};

class ComponentType {
public:
    ComponentType(std::string name, std::function<std::unique_ptr<Component>()> make, bool updates,
                  bool lateUpdates);

    const std::string& name() const { return m_name; }
    // A new component of this type attached to `object`.
    Component& addTo(Object& object) const;
    const FieldReader* field(std::string_view name) const;
    const std::vector<FieldReader>& fields() const { return m_fields; }
    // A detached instance made once, to check the type of component references at load time.
    const Component& prototype() const;

    void addField(FieldReader reader);

private:
    std::string m_name;
    std::function<std::unique_ptr<Component>()> m_make;
    bool m_updates;
    bool m_lateUpdates;
    std::vector<FieldReader> m_fields;
    mutable std::unique_ptr<Component> m_prototype;
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsHandleList : std::false_type {};
template <class T, class A>
struct IsHandleList<std::vector<Handle<T>, A>> : std::true_type {
    using Target = T;
};

namespace detail {
bool decodeReference(JsonNode j, ReferenceSlot& slot, std::string& error);
std::string referenceTypeName(const std::type_info& type);

template <class U>
ReferenceSlot makeSlot() {
    ReferenceSlot slot;
    if constexpr (std::is_same_v<U, Object>) {
        slot.targetType = "Object";
    } else {
        static_assert(std::is_base_of_v<Component, U>, "Handle fields name objects or components");
        slot.targetType = referenceTypeName(typeid(U));
        slot.accepts = [](const Component& c) { return dynamic_cast<const U*>(&c) != nullptr; };
    }
    return slot;
}

template <class U>
Handle<U> handleTo(Object* target) {
    if constexpr (std::is_same_v<U, Object>)
        return Handle<Object>(target);
    else
        return Handle<U>(target ? target->getComponent<U>() : nullptr);
}

// A reader for a field of type V on component T; `assign(T&, V)` stores a decoded value.
template <class T, class V, class Assign>
FieldReader makeFieldReader(std::string name, Assign assign, const EnumTables* enums) {
    FieldReader reader;
    reader.name = name;
    reader.decode = [assign, enums](JsonNode j, FieldValue& out, std::string& error) -> bool {
        (void)enums; // only value fields read enums
        if constexpr (IsHandle<V>::value) {
            using U = typename IsHandle<V>::Target;
            ReferenceSlot slot = makeSlot<U>();
            if (!decodeReference(j, slot, error)) return false;
            out.references.push_back(std::move(slot));
            out.apply = [assign](Component& c, const std::vector<Object*>& targets) {
                assign(static_cast<T&>(c), handleTo<U>(targets.at(0)));
            };
            return true;
        } else if constexpr (IsHandleList<V>::value) {
            using U = typename IsHandleList<V>::Target;
            if (!j.isArray()) {
                error = "expected an array of references, got " + describeJson(j.toJson());
                return false;
            }
            std::size_t i = 0;
            for (JsonNode item : j.children()) {
                ReferenceSlot slot = makeSlot<U>();
                if (!decodeReference(item, slot, error)) {
                    error = "element " + std::to_string(i) + ": " + error;
                    return false;
                }
                out.references.push_back(std::move(slot));
                ++i;
            }
            out.apply = [assign](Component& c, const std::vector<Object*>& targets) {
                V handles;
                for (Object* target : targets)
                    handles.push_back(handleTo<U>(target));
                assign(static_cast<T&>(c), std::move(handles));
            };
            return true;
        } else {
            V value{};
            if (!decodeValue(j, value, error, enums)) return false;
            out.apply = [assign, value](Component& c, const std::vector<Object*>&) {
                assign(static_cast<T&>(c), V(value));
            };
            return true;
        }
    };
    return reader;
}
} // namespace detail

// Declares the fields of one component type; returned by ComponentRegistry::define.
template <class T>
class ComponentDefinition {
public:
    ComponentDefinition(ComponentType& type, const EnumTables& enums) : m_type(type), m_enums(enums) {}

    // A data member, possibly inherited: .field("center", &BoxCollider::center)
    template <class V, class C>
    ComponentDefinition& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        m_type.addField(detail::makeFieldReader<T, V>(
            std::move(name), [member](T& t, V v) { t.*member = std::move(v); }, &m_enums));
        return *this;
    }

    // A setter member function: .property("size", &BoxCollider::setSize)
    template <class A, class C>
    ComponentDefinition& property(std::string name, void (C::*setter)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using V = std::remove_cvref_t<A>;
        m_type.addField(detail::makeFieldReader<T, V>(
            std::move(name), [setter](T& t, V v) { (t.*setter)(std::move(v)); }, &m_enums));
        return *this;
    }

    // Any callable taking (T&, V): .property<float>("alpha", [](Image& i, float a) { i.setAlpha(a); })
    template <class V, class Setter>
    ComponentDefinition& property(std::string name, Setter setter) {
        m_type.addField(detail::makeFieldReader<T, V>(
            std::move(name), [setter](T& t, V v) { setter(t, std::move(v)); }, &m_enums));
        return *this;
    }

    const ComponentType& type() const { return m_type; }

private:
    ComponentType& m_type;
    const EnumTables& m_enums;
};

class ComponentRegistry {
public:
    ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;
    ~ComponentRegistry();

    // Default-constructed components.
    template <class T>
    ComponentDefinition<T> define(std::string name) {
        return define<T>(std::move(name), [] { return std::make_unique<T>(); });
    }
    // `make()` returns a std::unique_ptr<T>.
    template <class T, class Make>
    ComponentDefinition<T> define(std::string name, Make make) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType& type = add(std::make_unique<ComponentType>(
            std::move(name), [make]() -> std::unique_ptr<Component> { return make(); }, overridesUpdate<T>(),
            overridesLateUpdate<T>()));
        return ComponentDefinition<T>(type, m_enums);
    }

    template <class E>
    void defineEnum(std::initializer_list<std::pair<const char*, E>> members) {
        m_enums.define<E>(members);
    }

    const ComponentType* find(std::string_view name) const;
    const EnumTables& enums() const { return m_enums; }
    std::vector<std::string> typeNames() const;

private:
    // A second definition of a name is an error line; its fields go to a discarded type.
    ComponentType& add(std::unique_ptr<ComponentType> type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> m_types;
    std::vector<std::unique_ptr<ComponentType>> m_discarded;
    EnumTables m_enums;
};

} // namespace engine

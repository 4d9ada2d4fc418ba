#pragma once
// A scene object: name, tag, layer, own active flag, a transform, ordered children and components.
// Objects are made and destroyed by the Scene, which owns them; hold a Handle<Object> to keep a
// reference that notices destruction.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/small_blocks.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

// From the small-block pool: a level makes and frees its objects in the thousands.
class Object : public small_blocks::Pooled {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    Scene& scene() const { return m_scene; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    const LifeToken& lifeToken() const { return m_life; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);
    // Destroy was asked for (of this object or one above it); the object goes at the end of the frame.
    bool isDestroying() const;
    // Destroy was asked for this object itself: a walk down from a live parent needs only this.
    bool destroyRequested() const { return m_destroying; }

    // Hierarchy. With worldPositionStays the world placement is kept, else the local one.
    Object* parent() const { return m_parent; }
    void setParent(Object* parent, bool worldPositionStays = true);
    const std::vector<Object*>& children() const { return m_children; }
    std::size_t childCount() const { return m_children.size(); }
    // Room for `count` children, for objects that carry others for a moment: attaching one then
    // allocates nothing.
    void reserveChildren(std::size_t count) { m_children.reserve(count); }
    Object* child(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(-1); }
    bool isChildOf(const Object& ancestor) const;
    // Descendant by a slash path of names ("Game/Top/Diamond"), inactive ones included; none if absent.
    Object* find(std::string_view path) const;
    // "Root/Child/Name" from the top of the hierarchy.
    std::string path() const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    // Adds an already built component (used by template factories).
    Component& addComponent(std::unique_ptr<Component> component, bool updates, bool lateUpdates);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Room for `count` components, for an object built with a known number (a template's copy).
    void reserveComponents(std::size_t count) { m_components.reserve(count); }

    // Changes of the hierarchy, on the scene's hierarchy clock, for systems that keep what they derive
    // from a subtree (the UI's layout and its pointer targets): the reading at the latest change of this
    // object (its activation, parent, sibling place, components or their enabling, or a property a
    // system marks) and at the latest change anywhere in its subtree, itself included.
    std::uint64_t changedAt() const { return m_changedAt; }
    std::uint64_t subtreeChangedAt() const { return m_subtreeChangedAt; }
    // Marks this object changed, and every object above it as having a change below.
    void markChanged();

private:
    friend class Scene;
    friend class Component;

    void propagateActive();
    void activateComponents();
    void deactivateComponents();
    void removeChild(Object* child);
    void markChangedBelow(std::uint64_t reading);

    Scene& m_scene;
    Transform m_transform;
    LifeToken m_life = makeLifeToken();
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
    Object* m_parent = nullptr;
    std::vector<Object*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::size_t m_slot = 0; // index in the scene's object table
    std::uint64_t m_changedAt = 0;
    std::uint64_t m_subtreeChangedAt = 0;
};

// Whether a component type overrides a step, so only those that do are visited each frame.
template <class T>
constexpr bool overridesUpdate() {
    return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
}
template <class T>
constexpr bool overridesLateUpdate() {
    return !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
}

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    addComponent(std::move(component), overridesUpdate<T>(), overridesLateUpdate<T>());
    return ref;
}

template <class T>
T* Object::getComponent() const {
    // A final class has no derived ones: its test is a compare of addresses, not a dynamic_cast.
    if constexpr (std::is_final_v<T>) {
        for (const auto& c : m_components)
            if (isExactly<T>(*c) && !c->isDestroying()) return static_cast<T*>(c.get());
    } else {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
    }
    return nullptr;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Object* child : m_children)
        if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Object::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
    for (Object* child : m_children)
        child->getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->m_parent)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

} // namespace engine

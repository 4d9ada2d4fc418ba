/*
 * Keeps the object tree and runs the component callbacks that follow from it. An object is active
 * in the hierarchy when its own switch is on and its parent, if it has one, is active; setActive
 * and setParent both end in propagateActive, which carries a change down the tree. awake, onEnable
 * and onDisable are called from here, while start is only queued with the scene. Changes are
 * stamped with a reading of the scene's clock on the object and up through its ancestors.
 */
#include "engine/core/object.h"

#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

Transform& Component::transform() const {
    return m_object->transform();
}
Scene& Component::scene() const {
    return m_object->scene();
}

void Component::markObjectChanged() {
    if (m_object) m_object->markChanged();
}

void Component::refreshActiveAndEnabled() {
    m_activeAndEnabled = m_enabled && !m_destroying && m_object && m_object->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_object) refreshActiveAndEnabled();
    markObjectChanged();
    // Before awake only the flag changes; activateComponents reads it later and calls onEnable
    // after awake.
    if (!m_awoken || m_destroying || !m_object->activeInHierarchy()) return;
    if (enabled && !m_enabledCalled) {
        // Set before the call, so an onEnable that disables its own component reaches the branch
        // below and gets its onDisable.
        m_enabledCalled = true;
        onEnable();
        m_object->scene().queueStart(*this);
    } else if (!enabled && m_enabledCalled) {
        m_enabledCalled = false;
        onDisable();
    }
}

Object::Object(Scene& scene, std::string name)
    : m_scene(scene), m_transform(*this), m_name(std::move(name)) {}

Object::~Object() = default;

void Object::setLayer(int layer) {
    if (m_layer == layer) return;
    m_layer = layer;
    ++m_scene.m_layerChanges;
}

void Object::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    markChanged();
    propagateActive();
}

void Object::propagateActive() {
    // Reads the parent's stored flag, so a parent must be updated before its children. An object
    // switched off itself stays inactive when its parent wakes, and the walk stops there.
    bool now = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    // Every component's flag first: a callback below may ask a sibling whether it is active.
    for (const auto& c : m_components)
        c->refreshActiveAndEnabled();
    if (now)
        activateComponents();
    else
        deactivateComponents();
    // Index loop: a callback above may have re-parented or added children.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->propagateActive();
}

void Object::activateComponents() {
    // An index, because awake or onEnable may add components and move the vector's storage. The
    // loop ends early if a callback turns this object off.
    for (std::size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroying) continue;
        if (!c->m_awoken) {
            c->m_awoken = true;
            c->awake();
        }
        // Checked after awake, which may have disabled the component, turned the object off, or
        // already run onEnable by toggling setEnabled.
        if (c->m_enabled && !c->m_enabledCalled && m_activeInHierarchy) {
            c->m_enabledCalled = true;
            c->onEnable();
            m_scene.queueStart(*c);
        }
    }
}

void Object::deactivateComponents() {
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        // Asks whether onEnable ran, not whether the component is enabled, so the two callbacks
        // stay paired.
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->onDisable();
        }
    }
}

Component& Object::addComponent(std::unique_ptr<Component> component, bool updates, bool lateUpdates) {
    Component& c = *component;
    c.m_object = this;
    c.m_updates = updates;
    c.m_lateUpdates = lateUpdates;
    c.refreshActiveAndEnabled();
    m_components.push_back(std::move(component));
    m_scene.registerComponent(c);
    markChanged();
    // On an inactive object awake waits for activateComponents.
    if (m_activeInHierarchy && !isDestroying()) {
        c.m_awoken = true;
        c.awake();
        if (c.m_enabled && !c.m_destroying && m_activeInHierarchy && !c.m_enabledCalled) {
            c.m_enabledCalled = true;
            c.onEnable();
            m_scene.queueStart(c);
        }
    }
    return c;
}

void Object::removeChild(Object* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
}

void Object::setParent(Object* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->isChildOf(*this))) return; // would make a cycle
    // Read while the old parent is still in place; after the move the same calls would answer for
    // the new one.
    Vec3 worldPos = m_transform.position();
    Quat worldRot = m_transform.rotation();
    Vec3 worldScale = m_transform.lossyScale();

    m_scene.detach(*this);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    else
        m_scene.m_roots.push_back(this);
    m_transform.countWatchesAbove(+1);

    m_transform.markChanged(); // a new chain of parents: a new world placement
    markChanged();             // and a new place in the hierarchy (detach marked the old one)
    if (worldPositionStays) {
        m_transform.setPosition(worldPos);
        m_transform.setRotation(worldRot);
        Vec3 parentScale = parent ? parent->transform().lossyScale() : Vec3(1);
        Vec3 s = worldScale;
        for (int i = 0; i < 3; ++i)
            s[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
        m_transform.setLocalScale(s);
    }
    // Last, so that callbacks see the object in its new place.
    propagateActive();
}

bool Object::isDestroying() const {
    for (const Object* o = this; o; o = o->m_parent)
        if (o->m_destroying) return true;
    return false;
}

int Object::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene.m_roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::setSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_scene.m_roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Compared with the size after removal: among 4 siblings, index 3 is the last place, and 4 or
    // -1 also means the end.
    if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, this);
    markChanged();
}

void Object::markChanged() {
    m_changedAt = m_scene.tickHierarchyClock();
    markChangedBelow(m_changedAt);
}

void Object::markChangedBelow(std::uint64_t reading) {
    for (Object* o = this; o; o = o->m_parent)
        o->m_subtreeChangedAt = reading;
}

bool Object::isChildOf(const Object& ancestor) const {
    for (Object* p = m_parent; p; p = p->m_parent)
        if (p == &ancestor) return true;
    return false;
}

// Takes one name per step, so "a/b" looks for a child "a" and then for "b" under it. The first
// child with a matching name is taken and its later namesakes are not tried. An empty path gives
// null, and a trailing slash is ignored.
Object* Object::find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Object* next = nullptr;
        for (Object* child : current->m_children) {
            if (child->m_name == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Object*>(current);
}

std::string Object::path() const {
    std::string result = m_name;
    for (const Object* p = m_parent; p; p = p->m_parent)
        result = p->m_name + "/" + result;
    // Starts with the topmost ancestor's name, whereas find leaves out the object it starts from:
    // "root/a/b" is "a/b" when looked up from root.
    return result;
}

} // namespace engine

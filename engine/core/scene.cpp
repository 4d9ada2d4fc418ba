/*
 * Keeps each object in one owning table, while the root, child and step lists point into it and
 * the destroy queues hold handles. createObject enters an object in the table and links it under a
 * parent or as a root; its registered components are then reached through the start, update and
 * late-update lists. destroy only marks and queues; destroyPending later runs the callbacks,
 * unlinks, frees and closes gaps in the step lists. A component that leaves a step list is
 * replaced by null, so a loop in progress keeps its indices.
 */
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::uint32_t seed) : m_random(seed) {
    m_movedWatched.reserve(256); // more than move in any frame of a run: a run frame never grows it
}

std::size_t Scene::nextServiceSlot() {
    // Shared by all scenes, so a service type has the same index in each scene's m_services.
    static std::size_t slots = 0; // the main thread's: services are set and read there
    return slots++;
}

Scene::~Scene() {
    clear();
}

Object& Scene::createObject(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *object;
    // The slot lets release() take the object out of the table without a search.
    ref.m_slot = m_objects.size();
    m_objects.push_back(std::move(object));
    adopt(ref, parent);
    ref.markChanged();
    return ref;
}

// Expects an object that is in no child or root list yet, since nothing is unlinked here.
void Scene::adopt(Object& object, Object* parent) {
    object.m_parent = parent;
    if (parent)
        parent->m_children.push_back(&object);
    else
        m_roots.push_back(&object);
    object.m_activeInHierarchy = object.m_activeSelf && (!parent || parent->m_activeInHierarchy);
}

void Scene::destroy(Object* object) {
    // A second request is ignored, so an object enters the queue once.
    if (!object || object->m_destroying) return;
    object->m_destroying = true;
    object->markChanged();
    m_destroyQueue.emplace_back(object);
}

void Scene::destroy(Component* component) {
    if (!component || component->m_destroying) return;
    component->m_destroying = true;
    component->refreshActiveAndEnabled();
    component->m_object->markChanged();
    m_componentDestroyQueue.emplace_back(component);
}

void Scene::destroyImmediate(Object* object) {
    if (!object) return;
    object->m_destroying = true;
    // The callbacks run while the object is still linked and allocated; only then is it unlinked,
    // and freed last.
    teardown(*object);
    detach(*object);
    release(*object);
    // Lists are compacted in destroyPending, never while a step may be walking them.
}

void Scene::clear() {
    // Each pass takes one root out of m_roots, and a root created by a callback meanwhile is
    // destroyed too.
    while (!m_roots.empty())
        destroyImmediate(m_roots.back());
    m_destroyQueue.clear();
    m_componentDestroyQueue.clear();
    m_pendingStarts.clear();
}

Object* Scene::find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (Object* root : m_roots) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name: if the rest of the path is missing under this one, the next root
        // of that name is tried.
        if (Object* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
    // Goes in table order, which release() changes by moving the last object into a freed slot, so
    // with several matches the one returned can vary.
    for (const auto& object : m_objects)
        if (object->compareTag(tag) && object->activeInHierarchy() && !object->isDestroying())
            return object.get();
    return nullptr;
}

void Scene::clearMovedWatched() {
    for (Transform* t : m_movedWatched)
        t->m_listedMoved = false;
    m_movedWatched.clear();
}

void Scene::forgetMovedWatched(Transform& transform) {
    transform.m_listedMoved = false;
    m_movedWatched.erase(std::remove(m_movedWatched.begin(), m_movedWatched.end(), &transform),
                         m_movedWatched.end());
}

void Scene::registerComponent(Component& c) {
    if (c.m_updates) {
        c.m_updateSlot = m_updaters.size();
        m_updaters.push_back(&c);
    }
    if (c.m_lateUpdates) {
        c.m_lateUpdateSlot = m_lateUpdaters.size();
        m_lateUpdaters.push_back(&c);
    }
}

void Scene::queueStart(Component& c) {
    if (c.m_started || c.m_startQueued) return;
    c.m_startQueued = true;
    c.m_startSlot = m_pendingStarts.size();
    m_pendingStarts.push_back(&c);
}

void Scene::unregisterComponent(Component& c) {
    auto drop = [&](std::vector<Component*>& list, std::size_t slot) {
        // The identity check keeps an outdated slot number from blanking another component's
        // entry.
        if (slot < list.size() && list[slot] == &c) {
            list[slot] = nullptr;
            m_listsDirty = true;
        }
    };
    if (c.m_updates) drop(m_updaters, c.m_updateSlot);
    if (c.m_lateUpdates) drop(m_lateUpdaters, c.m_lateUpdateSlot);
    if (c.m_startQueued) {
        drop(m_pendingStarts, c.m_startSlot);
        c.m_startQueued = false;
    }
}

void Scene::runPendingStarts() {
    // Index loop: a start may add components whose starts then run in this same step.
    for (std::size_t i = 0; i < m_pendingStarts.size(); ++i) {
        Component* c = m_pendingStarts[i];
        if (!c) continue;
        c->m_startQueued = false;
        if (!c->m_started && c->isActiveAndEnabled()) {
            // Set before the call, so that queueStart() from within start() does not queue it a
            // second time.
            c->m_started = true;
            c->start();
        }
        // A component that was inactive here is queued again when it is next enabled.
    }
    m_pendingStarts.clear();
}

void Scene::runUpdates() {
    // The size is read on each pass, so a component registered during the step is reached, but
    // skipped until its start has run.
    for (std::size_t i = 0; i < m_updaters.size(); ++i) {
        Component* c = m_updaters[i];
        if (c && c->m_started && c->isActiveAndEnabled()) c->update();
    }
}

void Scene::runLateUpdates() {
    for (std::size_t i = 0; i < m_lateUpdaters.size(); ++i) {
        Component* c = m_lateUpdaters[i];
        if (c && c->m_started && c->isActiveAndEnabled()) c->lateUpdate();
    }
}

void Scene::destroyPending() {
    // Index loops: onDestroy may ask for more destruction, which then happens in this same step.
    for (std::size_t i = 0; i < m_componentDestroyQueue.size(); ++i)
        if (Component* c = m_componentDestroyQueue[i].get()) removeComponentNow(*c);
    m_componentDestroyQueue.clear();
    for (std::size_t i = 0; i < m_destroyQueue.size(); ++i) {
        Object* object = m_destroyQueue[i].get();
        if (!object) continue; // already gone with a destroyed ancestor
        teardown(*object);
        detach(*object);
        release(*object);
    }
    m_destroyQueue.clear();
    // Last, when no step loop is running: compacting moves entries and renumbers their slots.
    compactLists();
}

void Scene::removeComponentNow(Component& c) {
    if (c.m_enabledCalled) {
        // Cleared before the call, so onDisable answers an enable just once; onDestroy goes only
        // to a component that was awoken.
        c.m_enabledCalled = false;
        c.onDisable();
    }
    if (c.m_awoken) c.onDestroy();
    // Must come before the erase, which frees the component and would leave dangling pointers in
    // the step lists.
    unregisterComponent(c);
    auto& list = c.m_object->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Children finish before the object's own components, and nothing is freed here, so callbacks can
// still reach the whole subtree. The flags are set before the callbacks, which makes a destroy()
// of the same object or component from inside them do nothing.
void Scene::teardown(Object& object) {
    object.m_destroying = true;
    for (std::size_t i = 0; i < object.m_children.size(); ++i)
        teardown(*object.m_children[i]);
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        c.m_destroying = true;
        c.refreshActiveAndEnabled();
        if (c.m_enabledCalled) {
            c.m_enabledCalled = false;
            c.onDisable();
        }
        if (c.m_awoken) c.onDestroy();
        unregisterComponent(c);
    }
}

void Scene::detach(Object& object) {
    object.m_transform.countWatchesAbove(-1);
    if (object.m_parent) {
        object.m_parent->removeChild(&object);
        object.m_parent->markChangedBelow(tickHierarchyClock()); // a child left its subtree
    } else {
        m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), &object), m_roots.end());
    }
    object.m_parent = nullptr;
}

void Scene::release(Object& object) {
    // Children first; each child is detached so the parent's list is never walked while freed.
    while (!object.m_children.empty()) {
        Object* child = object.m_children.back();
        object.m_children.pop_back();
        child->m_parent = nullptr;
        release(*child);
    }
    // Read only after the children are released, because that can move this object. With a child
    // in slot 0 and its parent in slot 2, the last, releasing the child moves the parent to slot
    // 0.
    std::size_t slot = object.m_slot;
    std::unique_ptr<Object> owned = std::move(m_objects[slot]);
    // The last object fills the hole and learns its new slot. When the freed slot is itself the
    // last, its pointer is already moved out and null, so there is nothing to renumber.
    if (slot + 1 != m_objects.size()) {
        m_objects[slot] = std::move(m_objects.back());
        m_objects[slot]->m_slot = slot;
    }
    m_objects.pop_back();
    owned.reset(); // handles to the object and its components read empty from here
}

void Scene::compactLists() {
    if (!m_listsDirty) return;
    auto compact = [](std::vector<Component*>& list, std::size_t Component::*slot) {
        // Keeps the order of the remaining components: [A, null, C] becomes [A, C], and C's slot
        // goes from 2 to 1.
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->*slot = i;
    };
    compact(m_updaters, &Component::m_updateSlot);
    compact(m_lateUpdaters, &Component::m_lateUpdateSlot);
    // m_pendingStarts is cleared every frame; nulls there are skipped.
    m_listsDirty = false;
}

} // namespace engine

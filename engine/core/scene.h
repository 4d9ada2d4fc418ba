#pragma once
// The scene owns every object, runs the component steps of a frame, defers destruction to the end
// of the frame, and holds the per-scene clock, the random generator and the service locator.

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene {
public:
    explicit Scene(std::uint32_t seed = 1);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Object& createObject(std::string name, Object* parent = nullptr);
    // Deferred: the object (with its subtree) or component goes at the end of the frame.
    void destroy(Object* object);
    void destroy(Component* component);
    // At once, for the rare case that cannot wait (a duplicate singleton).
    void destroyImmediate(Object* object);
    // Everything, at once (between levels in tests, or at shutdown).
    void clear();

    const std::vector<Object*>& roots() const { return m_roots; }
    // A slash path from a root ("UIRoot/Canvas/Splash"); inactive objects included.
    Object* find(std::string_view path) const;
    Object* findWithTag(std::string_view tag) const;
    std::size_t objectCount() const { return m_objects.size(); }

    GameTime& time() { return m_time; }
    const GameTime& time() const { return m_time; }
    Random& random() { return m_random; }

    // Counts changes of placement: each transform keeps the reading of its last change, so a system
    // can tell what moved since it last looked (see Transform::chainChangedAt).
    std::uint64_t transformClock() const { return m_transformClock; }
    std::uint64_t tickTransformClock() { return ++m_transformClock; }
    // Counts changes of the hierarchy (see Object::changedAt): a system that reads it after deriving
    // something from a subtree can tell later whether anything in that subtree changed since.
    std::uint64_t hierarchyClock() const { return m_hierarchyClock; }
    std::uint64_t tickHierarchyClock() { return ++m_hierarchyClock; }
    // Watched transforms (Transform::watchChain) whose chain moved since the list was last cleared, each
    // once, in the order they first moved. For the one system that watches (the physics world), which
    // clears it when it has looked; a transform no longer watched leaves it.
    const std::vector<Transform*>& movedWatched() const { return m_movedWatched; }
    void clearMovedWatched();
    // Counts changes of any object's layer (Object::setLayer), for what keeps layers it read.
    std::uint64_t layerChanges() const { return m_layerChanges; }

    // Service locator: subsystems register themselves; components look them up. None if absent.
    // Each service type has a slot number of its own, so a look-up is an index, not a hash of its name.
    template <class S>
    S* service() const {
        const std::size_t slot = serviceSlot<S>();
        return slot < m_services.size() ? static_cast<S*>(m_services[slot]) : nullptr;
    }
    template <class S>
    void setService(S* service) {
        const std::size_t slot = serviceSlot<S>();
        if (slot >= m_services.size()) m_services.resize(slot + 1, nullptr);
        m_services[slot] = service;
    }

    // Frame steps, called by the engine's frame in this order.
    void runPendingStarts();
    void runUpdates();
    void runLateUpdates();
    void destroyPending();

private:
    friend class Object;
    friend class Component;
    friend class Transform;

    static std::size_t nextServiceSlot();
    void forgetMovedWatched(Transform& transform);
    template <class S>
    static std::size_t serviceSlot() {
        static const std::size_t slot = nextServiceSlot();
        return slot;
    }

    void adopt(Object& object, Object* parent);
    void registerComponent(Component& c);
    void queueStart(Component& c);
    void unregisterComponent(Component& c);
    void markDestroying(Object& object);
    void teardown(Object& object); // onDisable/onDestroy for the subtree, depth first
    void release(Object& object);  // frees the subtree
    void detach(Object& object);
    void removeComponentNow(Component& c);
    void compactLists();

    GameTime m_time;
    Random m_random;
    std::vector<std::unique_ptr<Object>> m_objects;
    std::vector<Object*> m_roots;
    std::uint64_t m_transformClock = 0;
    std::uint64_t m_hierarchyClock = 0;
    std::uint64_t m_layerChanges = 0;
    std::vector<Transform*> m_movedWatched;
    std::vector<Component*> m_pendingStarts;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    bool m_listsDirty = false;
    std::vector<Handle<Object>> m_destroyQueue;
    std::vector<Handle<Component>> m_componentDestroyQueue;
    std::vector<void*> m_services; // by service slot
};

} // namespace engine

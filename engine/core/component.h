#pragma once
// Base of every behaviour attached to a scene object. The scene calls the lifecycle in this order:
// awake (when added to an object active in the hierarchy, else at its first activation),
// onEnable, start (the first frame in which it is active, before its first update), update,
// lateUpdate, onDisable, onDestroy; onTriggerEnter/Exit come from the physics step.
// Only components that override update or lateUpdate are visited by those steps.

#include "engine/core/handle.h"
#include "engine/core/small_blocks.h"

#include <cstddef>
#include <typeinfo>

namespace engine {

class Object;
class Scene;
class Transform;
class Collider;

// From the small-block pool: a level makes and frees its components in the thousands.
class Component : public small_blocks::Pooled {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *m_object; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Kept as a flag, set whenever the enabling, the destruction or the object's activity changes: the
    // frame steps ask it of every component they visit.
    bool isActiveAndEnabled() const { return m_activeAndEnabled; }
    bool isDestroying() const { return m_destroying; }

    const LifeToken& lifeToken() const { return m_life; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

protected:
    // For a property that systems deriving from the hierarchy depend on: marks the object this is on as
    // changed (Object::markChanged); nothing while it is on none.
    void markObjectChanged();

private:
    friend class Object;
    friend class Scene;

    void refreshActiveAndEnabled();

    Object* m_object = nullptr;
    LifeToken m_life = makeLifeToken();
    bool m_enabled = true;
    bool m_activeAndEnabled = false;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_enabledCalled = false; // onEnable ran and onDisable has not yet
    bool m_destroying = false;
    bool m_updates = false;
    bool m_lateUpdates = false;
    // Where the scene's lists hold this component, so leaving them costs no search.
    std::size_t m_startSlot = 0;
    std::size_t m_updateSlot = 0;
    std::size_t m_lateUpdateSlot = 0;
};

// Whether `component` is exactly a T (not a class derived from it): one compare of addresses. The program
// is one module (static libraries), so each class has a single type_info object; type_info's own == would
// compare the mangled names with strcmp whenever the types differ, the common case of a search.
template <class T>
bool isExactly(const Component& component) {
    return &typeid(component) == &typeid(T);
}

} // namespace engine

#pragma once
// Small helpers on scene objects that code otherwise spells out by hand: the component of a kind,
// added when missing; one axis of a position set; every child destroyed.

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// The object's T, added (with its default construction) when it has none.
template <class T>
T& getOrAddComponent(Object& object) {
    if (T* existing = object.getComponent<T>()) return *existing;
    return object.addComponent<T>();
}

// One axis of the world or local position set, the other two kept.
void setPositionAxis(Transform& transform, Axis axis, float value);
void setLocalPositionAxis(Transform& transform, Axis axis, float value);

// Marks every child (with its subtree) for destruction at the end of the frame, as Scene::destroy
// does; the object itself stays. Returns how many children were marked.
std::size_t destroyChildren(Object& object);

} // namespace engine

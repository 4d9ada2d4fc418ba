#include "engine/core/object_extensions.h"

#include "engine/core/scene.h"
#include "engine/core/vector_extensions.h"

namespace engine {

void setPositionAxis(Transform& transform, Axis axis, float value) {
    transform.setPosition(withAxis(transform.position(), axis, value));
}

void setLocalPositionAxis(Transform& transform, Axis axis, float value) {
    transform.setLocalPosition(withAxis(transform.localPosition(), axis, value));
}

std::size_t destroyChildren(Object& object) {
    std::size_t marked = 0;
    // Destruction waits for the end of the frame, so the list of children stays as it is meanwhile.
    for (Object* child : object.children()) {
        if (child->isDestroying()) continue;
        object.scene().destroy(child);
        ++marked;
    }
    return marked;
}

} // namespace engine

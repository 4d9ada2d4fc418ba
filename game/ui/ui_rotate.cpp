// The steady spin of a UI element.

#include "game/ui/ui_rotate.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void UIRotate::update() {
    float degrees = scene().time().deltaTime() * DegreesPerSecond;
    engine::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1)));
}

} // namespace game

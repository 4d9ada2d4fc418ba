// The course-part contract: layer mapping, start-up, hiding and the way to the runner.

#include "game/parts/part_base.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/tweens.h"
#include "engine/physics/physics_world.h"
#include "game/parts/course_runner.h"

#include <cstring>

namespace game {

// Gives course parts their common behaviour. The engine's start runs the virtual Init, so a part
// that overrides it must call SetLayer itself. A layer travels from enum value to name to number,
// and then down the object tree. The runner and the tweens come from scene services, and callers
// must expect null for either.
const char* LayerName::Of(LayerEnum layer) {
    switch (layer) {
    case LayerEnum::Obstacle:
        return Obstacle;
    case LayerEnum::Plane:
        return Plane;
    default:
        return Default;
    }
}

// Pass only the three names of LayerName: any other falls to index 0 and would rename that layer.
// "Obstacle" gives 8.
int LayerName::IndexOf(engine::Scene& scene, const char* name) {
    int index = DefaultIndex;
    if (std::strcmp(name, Obstacle) == 0) index = ObstacleIndex;
    if (std::strcmp(name, Plane) == 0) index = PlaneIndex;
    if (auto* physics = scene.service<engine::PhysicsWorld>(); physics && physics->layerName(index) != name)
        physics->setLayerName(index, name);
    return index;
}

void PartBase::start() {
    Init();
}

void PartBase::Init() {
    SetLayer(layerEnum);
}

void PartBase::Destroy() {
    scene().destroy(&object());
}

namespace {

// An inactive child is skipped with its whole subtree, so objects activated later keep the layer
// they had. The starting object is set whether it is active or not.
void setLayerOfActive(engine::Object& object, int layer) {
    object.setLayer(layer);
    for (engine::Object* child : object.children())
        if (child->activeSelf()) setLayerOfActive(*child, layer);
}

} // namespace

void PartBase::SetLayer(LayerEnum layer) {
    setLayerOfActive(object(), LayerName::IndexOf(scene(), LayerName::Of(layer)));
}

void PartBase::Hide() {
    object().setActive(false);
}

game::Player* PartBase::Player() const {
    CourseRunner* course = scene().service<CourseRunner>();
    return course ? course->Runner() : nullptr;
}

engine::Tweens* PartBase::tweens(const char* what) const {
    auto* service = scene().service<engine::Tweens>();
    if (!service) engine::log::errorf(object().name(), ": no tweens for ", what);
    return service;
}

} // namespace game

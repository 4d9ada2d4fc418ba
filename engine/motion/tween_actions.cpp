// The transform actions of the tween library: what each writes for a given eased progress.

#include "engine/motion/tween_record.h"

namespace engine {

namespace {

Vec3 positionIn(const Transform& t, Space space) {
    return space == Space::Local ? t.localPosition() : t.position();
}

void setPositionIn(Transform& t, Space space, const Vec3& p) {
    if (space == Space::Local)
        t.setLocalPosition(p);
    else
        t.setPosition(p);
}

Quat rotationIn(const Transform& t, Space space) {
    return space == Space::Local ? t.localRotation() : t.rotation();
}

void setRotationIn(Transform& t, Space space, const Quat& q) {
    if (space == Space::Local)
        t.setLocalRotation(q);
    else
        t.setRotation(q);
}

} // namespace

void MoveAction::begin(Object* target) {
    from = positionIn(target->transform(), space);
}

void MoveAction::apply(Object* target, float p) {
    setPositionIn(target->transform(), space, lerpExact(from, to, p));
}

void AxisAction::begin(Object* target) {
    from = positionIn(target->transform(), space)[static_cast<int>(axis)];
}

void AxisAction::apply(Object* target, float p) {
    Vec3 now = positionIn(target->transform(), space);
    now[static_cast<int>(axis)] = lerpExact(from, to, p);
    setPositionIn(target->transform(), space, now);
}

void RotateAction::begin(Object* target) {
    from = rotationIn(target->transform(), space);
    // q and -q are the same rotation; pick the one within half a turn so the slerp goes the short way.
    if (glm::dot(from, to) < 0.0f) to = -to;
}

void RotateAction::apply(Object* target, float p) {
    setRotationIn(target->transform(), space, p == 1.0f ? to : glm::slerp(from, to, p));
}

void ScaleAction::begin(Object* target) {
    from = target->transform().localScale();
}

void ScaleAction::apply(Object* target, float p) {
    target->transform().setLocalScale(lerpExact(from, to, p));
}

void PathAction::begin(Object* target) {
    if (built) return;
    std::vector<Vec3> through;
    through.reserve(points.size() + 1);
    through.push_back(positionIn(target->transform(), space)); // a first point equal to it is dropped
    through.insert(through.end(), points.begin(), points.end());
    path = CatmullRomPath(std::move(through), options.resolution);
}

void PathAction::apply(Object* target, float p) {
    Transform& t = target->transform();
    setPositionIn(t, space, path.pointAt(p));
    if (!options.faceTravel) return;
    Vec3 direction = path.directionAt(p, options.lookAhead);
    if (glm::length(direction) > 0.0f) setRotationIn(t, space, lookRotation(direction));
}

} // namespace engine

#include "engine/core/transform.h"

#include "engine/core/object.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    Object* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

Mat4 Transform::localToWorld() const {
    Mat4 m = localMatrix();
    for (Transform* p = parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

Quat Transform::rotation() const {
    Quat q = m_localRotation;
    for (Transform* p = parent(); p; p = p->parent())
        q = p->m_localRotation * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (Transform* p = parent(); p; p = p->parent())
        s *= p->m_localScale;
    return s;
}

void Transform::setPosition(const Vec3& world) {
    Transform* p = parent();
    m_localPosition = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quat& world) {
    Transform* p = parent();
    m_localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    setRotation(lookRotation(worldTarget - position(), worldUp));
}

} // namespace engine

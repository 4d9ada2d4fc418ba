/*
 * Derives world placement from local values by walking up the parents on each request, keeping no
 * world matrix. A change stamps its transform with a reading of the scene's clock, and the latest
 * stamp up the chain dates the world placement. For watched transforms that date is kept ready:
 * changes are pushed down to them, and the watch counts steer the push past branches that hold
 * none.
 */
#include "engine/core/transform.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    Object* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markChanged() {
    m_changedAt = m_owner.scene().tickTransformClock();
    if (m_watchesBelow) pushChainChange(m_changedAt);
}

std::uint64_t Transform::walkChain() const {
    std::uint64_t latest = m_changedAt;
    for (const Transform* t = parent(); t; t = t->parent())
        latest = std::max(latest, t->m_changedAt);
    return latest;
}

void Transform::pushChainChange(std::uint64_t reading) {
    if (m_watches || m_unlistedWatches) m_chainChangedAt = reading;
    // The flag keeps a transform that moves several times from being listed twice.
    if (m_watches && !m_listedMoved) {
        m_listedMoved = true;
        m_owner.scene().m_movedWatched.push_back(this);
    }
    // None watched below this one (an animated model's root above its bones): no child to look at.
    if (m_watchesBelow == m_watches + m_unlistedWatches) return;
    // With 1 watch of its own and a count of 3, two lie below, so the children are searched; those
    // with a count of 0 are skipped.
    for (Object* child : m_owner.children())
        if (child->transform().m_watchesBelow) child->transform().pushChainChange(reading);
}

void Transform::watchChain(Watch kind) {
    // Pushes do not refresh the stored reading of an unwatched transform, so the first watch fills
    // it by a walk; later watches find it current.
    if (m_watches == 0 && m_unlistedWatches == 0) m_chainChangedAt = walkChain();
    ++(kind == Watch::Listed ? m_watches : m_unlistedWatches);
    for (Transform* t = this; t; t = t->parent())
        ++t->m_watchesBelow;
}

void Transform::unwatchChain(Watch kind) {
    std::uint32_t& count = kind == Watch::Listed ? m_watches : m_unlistedWatches;
    // An unmatched call stops here, or the unsigned counts would wrap below zero, here and up the
    // chain.
    if (count == 0) return;
    --count;
    for (Transform* t = this; t; t = t->parent())
        --t->m_watchesBelow;
    if (m_watches == 0 && m_listedMoved) m_owner.scene().forgetMovedWatched(*this); // it may go away
}

// Follows the parent links as they stand, so a move to another parent needs -1 before the link
// changes and +1 after.
void Transform::countWatchesAbove(int sign) const {
    if (!m_watchesBelow) return;
    for (Transform* t = parent(); t; t = t->parent())
        t->m_watchesBelow =
            sign > 0 ? t->m_watchesBelow + m_watchesBelow : t->m_watchesBelow - m_watchesBelow;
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
    changeTo(m_localPosition, p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse on the left gives the local
    // one.
    changeTo(m_localRotation, glm::normalize(p ? glm::inverse(p->rotation()) * world : world));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    // Scale, rotate and move up the chain: the same as the world matrix, at a fraction of its cost.
    Vec3 p = local;
    // For example, position x 1, scale 2 and no rotation take x 3 to 1 + 2 * 3 = 7.
    for (const Transform* t = this; t; t = t->parent())
        p = t->m_localPosition + t->m_localRotation * (t->m_localScale * p);
    return p;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // Needs a nonzero scale on each axis up the chain, as a flattened axis has no inverse.
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    setRotation(lookRotation(worldTarget - position(), worldUp));
}

} // namespace engine

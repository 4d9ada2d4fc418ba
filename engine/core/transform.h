#pragma once
// Placement of one scene object: local position, rotation and scale relative to its parent,
// and the world placement derived from the chain of parents.

#include "engine/core/math.h"

#include <cstdint>

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return m_owner; }
    Transform* parent() const;

    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const { return quatToEuler(m_localRotation); }
    void setLocalPosition(const Vec3& p) { changeTo(m_localPosition, p); }
    void setLocalRotation(const Quat& q) { changeTo(m_localRotation, glm::normalize(q)); }
    void setLocalEulerAngles(const Vec3& degrees) { changeTo(m_localRotation, eulerToQuat(degrees)); }
    void setLocalScale(const Vec3& s) { changeTo(m_localScale, s); }

    // The latest change of this transform and its parents (reparenting counts), on the scene's clock:
    // the world placement has stayed the same since a reading of the clock at or after this. A walk up
    // the chain, or one read while the chain is watched.
    std::uint64_t chainChangedAt() const {
        return m_watches || m_unlistedWatches ? m_chainChangedAt : walkChain();
    }
    void markChanged();

    // For a system that asks chainChangedAt of the same transforms every frame (the physics of its
    // colliders): while watched, a change up the chain is pushed down to this transform as it happens,
    // along the branches that hold a watched transform, so the question costs no walk, and the transform
    // joins the scene's list of moved watched ones (Scene::movedWatched), so the system need not even
    // ask the ones that stood still. Counted: each watchChain needs its unwatchChain of the same kind.
    // An unlisted watch keeps the reading current but leaves the moved list alone (an animator's
    // culling, which asks every few frames and needs no list).
    enum class Watch { Listed, Unlisted };
    void watchChain(Watch kind = Watch::Listed);
    void unwatchChain(Watch kind = Watch::Listed);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    // The product of the scales up the chain (exact only without rotated, non-uniform parents).
    Vec3 lossyScale() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }

    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    Vec3 forward() const { return engine::forward(rotation()); }
    Vec3 right() const { return engine::right(rotation()); }
    Vec3 up() const { return engine::up(rotation()); }

    void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

private:
    friend class Scene;
    friend class Object;

    std::uint64_t walkChain() const;
    void pushChainChange(std::uint64_t reading);
    // Moves the watches of this subtree into (+1) or out of (-1) the counts of the transforms above.
    void countWatchesAbove(int sign) const;

    template <class T>
    void changeTo(T& field, const T& value) {
        if (field == value) return;
        field = value;
        markChanged();
    }

    Object& m_owner;
    Vec3 m_localPosition{0, 0, 0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1, 1, 1};
    std::uint64_t m_changedAt = 0;
    std::uint64_t m_chainChangedAt = 0; // kept while watched
    std::uint32_t m_watches = 0;        // listed ones of this transform
    std::uint32_t m_unlistedWatches = 0;
    std::uint32_t m_watchesBelow = 0; // of this transform and those below it
    bool m_listedMoved = false;       // in the scene's movedWatched list
};

} // namespace engine

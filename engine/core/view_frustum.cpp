#include "engine/core/view_frustum.h"

#include <cmath>

namespace engine {

ViewFrustum::ViewFrustum(const Mat4& worldToView, float fovY, float aspect, float nearPlane, float farPlane)
    : m_view(worldToView), m_near(nearPlane), m_far(farPlane) {
    float tanY = std::tan(fovY * kDegToRad * 0.5f);
    m_tanY = tanY;
    float tanX = tanY * aspect;
    m_cosY = 1 / std::sqrt(1 + tanY * tanY);
    m_sinY = tanY * m_cosY;
    m_cosX = 1 / std::sqrt(1 + tanX * tanX);
    m_sinX = tanX * m_cosX;
}

bool ViewFrustum::intersectsSphere(const Vec3& worldCentre, float radius, float* depth) const {
    Vec3 c = Vec3(m_view * Vec4(worldCentre, 1.0f));
    if (depth) *depth = c.z;
    if (c.z + radius < m_near || c.z - radius > m_far) return false;
    // A centre farther beyond a side plane than the radius is outside.
    if (c.y * m_cosY - c.z * m_sinY > radius || -c.y * m_cosY - c.z * m_sinY > radius) return false;
    if (c.x * m_cosX - c.z * m_sinX > radius || -c.x * m_cosX - c.z * m_sinX > radius) return false;
    return true;
}

float ViewFrustum::heightShare(float radius, float depth) const {
    // Nearer than the radius (or at the eye) it fills the view.
    if (!(depth > radius)) return 1.0f;
    return radius / (depth * m_tanY);
}

} // namespace engine

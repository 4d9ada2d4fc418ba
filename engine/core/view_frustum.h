#pragma once
// The volume a perspective camera sees, in its own space (looking along +z, +y up): the near and far
// planes and the four side planes through the eye. Tests bounding spheres, as culling does.

#include "engine/core/math.h"

namespace engine {

class ViewFrustum {
public:
    // `worldToView` takes world points into the camera's space; `fovY` in degrees; `aspect` width / height.
    ViewFrustum(const Mat4& worldToView, float fovY, float aspect, float nearPlane, float farPlane);

    // Whether any part of the sphere may be in view; `depth` (if asked) gets the centre's distance
    // in front of the eye along the view axis.
    bool intersectsSphere(const Vec3& worldCentre, float radius, float* depth = nullptr) const;

    // The share of the view's height a sphere of `radius` at `depth` in front of the eye spans (1 fills it).
    float heightShare(float radius, float depth) const;

private:
    Mat4 m_view;
    float m_near, m_far;
    // Cosine and sine of the half angles: a side plane's normal in the plane of its axis.
    float m_cosY, m_sinY, m_cosX, m_sinX;
    float m_tanY;
};

} // namespace engine

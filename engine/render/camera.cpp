/*
 * Turns points between world, viewport and screen space and builds the matrices and the frustum
 * that drawing and culling need. A world point goes through the world to camera matrix, is divided
 * by its depth and the tangent of half the field of view, and is then scaled into the pixel
 * rectangle; the way back undoes these steps in reverse. Both directions take their shape from
 * pixelRect(), so setting a target or a rectangle changes the projection as well. The const
 * methods refresh kept matrices and a kept tangent when the transform or the field of view has
 * changed.
 */
#include "engine/render/camera.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
// Within these limits the tangent of half the angle stays above zero and finite, which the
// divisions in worldToViewportPoint rely on.
constexpr float kMinFov = 0.01f;
constexpr float kMaxFov = 179.0f;
const Vec2 kDefaultScreen{540, 960};

// Keeps a division by the depth finite for points in the camera's own plane.
float safeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    if (std::abs(z) >= kTiny) return z;
    return z < 0 ? -kTiny : kTiny;
}
} // namespace

// Only the object that the tag search returns is looked at: if its camera is missing or disabled
// the result is null, and no other tagged object is tried.
Camera* Camera::main(const Scene& scene) {
    Object* object = scene.findWithTag("MainCamera");
    if (!object) return nullptr;
    Camera* camera = object->getComponent<Camera>();
    return camera && camera->enabled() ? camera : nullptr;
}

void Camera::setFieldOfView(float degrees) {
    // Tested before the clamp, since std::clamp would let a NaN through unchanged.
    if (!std::isfinite(degrees)) {
        log::errorf("Camera: field of view ", degrees, " is not a number; kept ", m_fieldOfView);
        return;
    }
    m_fieldOfView = std::clamp(degrees, kMinFov, kMaxFov);
}

void Camera::setClipPlanes(float nearPlane, float farPlane) {
    // The comparisons are negated so that a NaN, which fails every ordered comparison, is refused
    // too. A near plane below a finite far plane needs no finite test of its own.
    if (!(nearPlane > 0) || !(farPlane > nearPlane) || !std::isfinite(farPlane)) {
        log::errorf("Camera: clip planes ", nearPlane, "..", farPlane, " need 0 < near < far; kept ", m_near,
                    "..", m_far);
        return;
    }
    m_near = nearPlane;
    m_far = farPlane;
}

PixelRect Camera::pixelRect() const {
    if (m_target) return {0, 0, float(m_target->width()), float(m_target->height())};
    if (m_hasPixelRect) return m_pixelRect;
    Vec2 screen = kDefaultScreen;
    if (const Renderer* renderer = scene().service<Renderer>()) screen = renderer->screenSize();
    return {0, 0, screen.x, screen.y};
}

void Camera::setPixelRect(const PixelRect& rect) {
    if (!(rect.width > 0) || !(rect.height > 0)) {
        log::errorf("Camera: viewport ", rect.width, " x ", rect.height, " is empty; kept the old one");
        return;
    }
    m_pixelRect = rect;
    m_hasPixelRect = true;
}

float Camera::aspect() const {
    PixelRect r = pixelRect();
    // A height of zero gives a square aspect instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::cameraToWorldMatrix() const {
    const std::uint64_t at = transform().chainChangedAt();
    // The stamp tells whether the transform moved since the matrix was built. The flag is needed
    // for the first call, when the kept stamp of 0 belongs to no matrix yet.
    if (m_cameraToWorldKnown && at == m_cameraToWorldAt) return m_cameraToWorld;
    m_cameraToWorld =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    m_cameraToWorldAt = at;
    m_cameraToWorldKnown = true;
    return m_cameraToWorld;
}

Mat4 Camera::worldToCameraMatrix() const {
    const std::uint64_t at = transform().chainChangedAt();
    if (m_worldToCameraKnown && at == m_worldToCameraAt) return m_worldToCamera;
    // The inverse of a rotation is its transpose, so this stays exact without a general inverse.
    Mat4 rotation = glm::transpose(glm::mat4_cast(transform().rotation()));
    // The translation acts first, then the rotation: the reverse order of cameraToWorldMatrix. For
    // an unturned camera at (0, 6, -4), the world point (0, 6, 6) becomes (0, 0, 10).
    m_worldToCamera = rotation * glm::translate(Mat4(1.0f), -transform().position());
    m_worldToCameraAt = at;
    m_worldToCameraKnown = true;
    return m_worldToCamera;
}

float Camera::tanHalfFieldOfView() const {
    // m_tanHalfOf starts at -1, which no accepted field of view equals, so the first call works
    // the tangent out.
    if (m_fieldOfView != m_tanHalfOf) {
        m_tanHalf = std::tan(m_fieldOfView * kDegToRad * 0.5f);
        m_tanHalfOf = m_fieldOfView;
    }
    return m_tanHalf;
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(m_fieldOfView * kDegToRad, aspect(), m_near, m_far);
}

ViewFrustum Camera::frustum() const {
    return ViewFrustum(worldToCameraMatrix(), m_fieldOfView, aspect(), m_near, m_far);
}

// At 60 degrees the tangent is about 0.577, so a point 10 ahead and 5.77 above the axis has ndcY =
// 1 and lands at viewport y = 1, the top edge. The returned z is the true depth, not the one made
// safe for dividing. Callers must check its sign, because a point behind the camera still gets an
// x and y, mirrored.
Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    Vec3 v = Vec3(worldToCameraMatrix() * Vec4(world, 1.0f));
    float tanHalf = tanHalfFieldOfView();
    float z = safeDepth(v.z);
    float ndcX = v.x / (z * tanHalf * aspect());
    float ndcY = v.y / (z * tanHalf);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, v.z};
}

// Undoes worldToViewportPoint, and so needs the depth in z. With z = 0, any x and y give the
// camera's own position.
Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    float tanHalf = tanHalfFieldOfView();
    float z = viewport.z;
    Vec3 v{(viewport.x * 2 - 1) * z * tanHalf * aspect(), (viewport.y * 2 - 1) * z * tanHalf, z};
    return Vec3(cameraToWorldMatrix() * Vec4(v, 1.0f));
}

Vec3 Camera::screenToViewportPoint(const Vec3& screen) const {
    PixelRect r = pixelRect();
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& viewport) const {
    PixelRect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

bool Camera::render() {
    Renderer* renderer = scene().service<Renderer>();
    if (!renderer) {
        log::error("Camera.render: the scene has no renderer");
        return false;
    }
    renderer->renderCamera(scene(), *this);
    return true;
}

} // namespace engine

#pragma once
// A perspective camera on a scene object: it looks along its object's +z with +y up (left-handed),
// projects between world space and screen pixels, and says where and in which order it draws.
//
// Screen points are pixels with the origin at the bottom left of the camera's viewport rectangle and
// z the distance in front of the camera along its forward axis; viewport points are the same with
// x and y in 0..1 of the viewport.

#include "engine/core/math.h"
#include "engine/core/view_frustum.h"
#include "engine/render/render_component.h"

#include <cstdint>
#include <string_view>

namespace engine {

class RenderTarget;
class Scene;

// A rectangle in pixels, origin bottom left.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

enum class ClearFlags {
    Skybox,     // the scene's sky, then depth
    SolidColor, // the background colour, then depth
    Depth,      // depth only: draws over what earlier cameras left
    Nothing,
};

class Camera final : public RenderComponent {
public:
    Camera() : RenderComponent(Kind::Camera) {}

    // The enabled camera on the active object tagged "MainCamera"; none if there is no such camera.
    static Camera* main(const Scene& scene);

    float fieldOfView() const { return m_fieldOfView; } // vertical, degrees
    void setFieldOfView(float degrees);
    float nearClipPlane() const { return m_near; }
    float farClipPlane() const { return m_far; }
    void setClipPlanes(float nearPlane, float farPlane);

    // The viewport in pixels: a target's full size when rendering into one, else the rectangle set
    // here, else the whole screen (the renderer's logical screen size, 540 x 960 without a renderer).
    PixelRect pixelRect() const;
    void setPixelRect(const PixelRect& rect);
    void resetPixelRect() { m_hasPixelRect = false; }
    float aspect() const;

    ClearFlags clearFlags() const { return m_clearFlags; }
    void setClearFlags(ClearFlags flags) { m_clearFlags = flags; }
    Color backgroundColor() const { return m_background; }
    void setBackgroundColor(const Color& color) { m_background = color; }

    // Cameras draw in increasing depth; a later camera draws over an earlier one.
    float depth() const { return m_depth; }
    void setDepth(float depth) { m_depth = depth; }
    // Bit n set: objects on layer n are drawn.
    unsigned cullingMask() const { return m_cullingMask; }
    void setCullingMask(unsigned mask) { m_cullingMask = mask; }
    bool seesLayer(int layer) const { return layerInMask(layer, m_cullingMask); }

    // Off-screen target; none draws to the screen. The camera does not own it.
    RenderTarget* targetTexture() const { return m_target; }
    void setTargetTexture(RenderTarget* target) { m_target = target; }

    // World to camera space (camera at the origin looking along +z), ignoring the object's scale.
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;
    // Camera space to GL clip space (x right, y up, depth -1..1 from near to far).
    Mat4 projectionMatrix() const;
    // What the camera sees now, for culling.
    ViewFrustum frustum() const;

    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;

    // Renders this camera once, now, into its target (or the screen), through the scene's renderer.
    // False with an error line when the scene has no renderer.
    bool render();

private:
    // tan(half the vertical field of view), worked out again only when the field of view changed.
    float tanHalfFieldOfView() const;

    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    PixelRect m_pixelRect;
    bool m_hasPixelRect = false;
    ClearFlags m_clearFlags = ClearFlags::Skybox;
    Color m_background{0.19f, 0.30f, 0.47f, 0.0f};
    float m_depth = 0.0f;
    unsigned m_cullingMask = ~0u;
    RenderTarget* m_target = nullptr;
    // The last world to camera matrix and tangent, kept while the camera's chain and field of view stay
    // as they were: the HUD and the bot project points through the camera many times a frame.
    mutable Mat4 m_worldToCamera{1.0f};
    mutable std::uint64_t m_worldToCameraAt = 0;
    mutable bool m_worldToCameraKnown = false;
    // The same for the camera to world matrix (screen points cast into the world every frame).
    mutable Mat4 m_cameraToWorld{1.0f};
    mutable std::uint64_t m_cameraToWorldAt = 0;
    mutable bool m_cameraToWorldKnown = false;
    mutable float m_tanHalf = 0;
    mutable float m_tanHalfOf = -1; // the field of view m_tanHalf is for
};

} // namespace engine

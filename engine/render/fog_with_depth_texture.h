#pragma once
// Fog drawn over a camera's picture from its depth texture, as a post effect (PostEffectsBase): each
// pixel's depth is turned back into its distance and world position, and the fog colour mixed in by
// distance (linear between start and end, or exponential by density), by height (a layer of fog below
// `height` that thickens downwards, met along the whole line of sight), or both.
//
// Unlike the renderer's own fog (RenderSettings::fog, applied per mesh), it needs no shader of its own
// in every material and sees everything the camera drew, particles included. A scene attaches it to a
// camera's object; the engine's demo scene does.

#include "engine/core/math.h"
#include "engine/render/post_effects_base.h"

namespace engine {

enum class FogMode {
    Linear,             // none before fogStart, all fog from fogEnd on
    Exponential,        // 1 - e^(-density x distance)
    ExponentialSquared, // 1 - e^(-(density x distance)^2)
};

class FogWithDepthTexture final : public PostEffectsBase {
public:
    Color fogColor{0.8f, 0.88f, 0.96f, 1.0f}; // alpha scales the whole fog
    bool distanceFog = true;
    FogMode mode = FogMode::Linear;
    float fogStart = 20.0f;
    float fogEnd = 80.0f;
    float fogDensity = 0.02f;
    // Distance from the eye (true) or depth along the camera's forward axis, as the renderer's fog.
    bool useRadialDistance = false;
    bool heightFog = false;
    float height = 1.0f;         // world y of the layer's top
    float heightDensity = 0.25f; // per unit of path and per unit below the top
    // Pixels at the far plane (the sky, the background) keep their colour.
    bool excludeFarPixels = true;

    void parameters(const Camera& camera, std::vector<PostEffectParam>& out) const override;

protected:
    const char* shaderName() const override { return "FogWithDepthTexture"; }
    std::string fragmentShader() const override;
};

} // namespace engine

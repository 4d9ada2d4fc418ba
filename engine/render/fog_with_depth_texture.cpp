/*
 * Supplies one post effect: the fragment body that mixes fog into a camera's picture, and the
 * values its uniforms take. parameters() packs the public settings into Vec4s whose component
 * order the shader text relies on, with switches sent as 0 or 1, so an order changed on one side
 * must change on the other too. The body takes u_color, u_clip, u_cameraToWorld and the depth
 * helpers from the header the GLES back end puts before it, and does not compile alone.
 */
#include "engine/render/fog_with_depth_texture.h"

#include <algorithm>

namespace engine {

namespace {

// The amounts of distance and height fog combine as two layers the light passes through in turn.
const char* kFogFragment = R"(
uniform vec4 u_fogColor;
uniform vec4 u_distanceFog; // on, mode (0 linear, 1 exponential, 2 squared), start, end
uniform float u_fogDensity;  // of the exponential modes
uniform vec3 u_heightFog;   // on, top, density
uniform vec2 u_options;     // radial distance, exclude far pixels
void main() {
    vec4 picture = texture(u_color, v_uv);
    float depth = sceneDepth(v_uv);
    if (u_options.y > 0.5 && depth >= 0.999999) {
        o_color = picture;
        return;
    }
    vec3 view = viewPosition(v_uv, depth);
    float dist = u_options.x > 0.5 ? length(view) : linearDepth(depth);
    float amount = 0.0;
    if (u_distanceFog.x > 0.5) {
        if (u_distanceFog.y < 0.5)
            amount = clamp((dist - u_distanceFog.z) / max(u_distanceFog.w - u_distanceFog.z, 0.0001), 0.0, 1.0);
        else if (u_distanceFog.y < 1.5)
            amount = 1.0 - exp(-u_fogDensity * dist);
        else
            amount = 1.0 - exp(-(u_fogDensity * dist) * (u_fogDensity * dist));
    }
    if (u_heightFog.x > 0.5) {
        // The fog's thickness grows by one per unit below the top; along the line from the eye it
        // changes linearly, so its mean over the part below the top is exact from the two ends.
        vec3 eye = u_cameraToWorld[3].xyz;
        vec3 world = (u_cameraToWorld * vec4(view, 1.0)).xyz;
        float a = u_heightFog.y - eye.y, b = u_heightFog.y - world.y;
        float mean = 0.0;
        if (a >= 0.0 && b >= 0.0)
            mean = 0.5 * (a + b);
        else if (a > 0.0 || b > 0.0)
            mean = max(a, b) * max(a, b) / (2.0 * abs(a - b));
        float heightAmount = 1.0 - exp(-u_heightFog.z * length(world - eye) * mean);
        amount = 1.0 - (1.0 - amount) * (1.0 - heightAmount);
    }
    amount *= u_fogColor.a;
    // A premultiplied picture mixes in fog only as far as it covers its pixel.
    vec3 fog = u_fogColor.rgb * (u_clip.z > 0.5 ? picture.a : 1.0);
    o_color = vec4(mix(picture.rgb, fog, amount), picture.a);
}
)";

float flag(bool on) {
    return on ? 1.0f : 0.0f;
}

} // namespace

void FogWithDepthTexture::parameters(const Camera&, std::vector<PostEffectParam>& out) const {
    // A negative start counts as 0, and the end is kept from coming before it: start 20 with end
    // 10 sends 20 and 20, which the shader's 0.0001 divisor turns into a hard step at distance 20.
    const float start = std::max(fogStart, 0.0f);
    out.push_back({"u_fogColor", Vec4(fogColor.r, fogColor.g, fogColor.b, clamp01(fogColor.a))});
    // The mode travels as the enum's number and the shader splits it at 0.5 and 1.5, so FogMode's
    // order matters.
    out.push_back(
        {"u_distanceFog", Vec4(flag(distanceFog), float(int(mode)), start, std::max(fogEnd, start))});
    // A negative density would make the amount of fog negative.
    out.push_back({"u_fogDensity", Vec4(std::max(fogDensity, 0.0f), 0, 0, 0)});
    out.push_back({"u_heightFog", Vec4(flag(heightFog), height, std::max(heightDensity, 0.0f), 0)});
    out.push_back({"u_options", Vec4(flag(useRadialDistance), flag(excludeFarPixels), 0, 0)});
}

std::string FogWithDepthTexture::fragmentShader() const {
    return kFogFragment;
}

} // namespace engine

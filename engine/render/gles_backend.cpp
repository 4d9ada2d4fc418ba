/*
 * Draws frames with OpenGL ES 3, turning lists of meshes, particles and interface quads into as
 * few GL calls as it can. create() links the programs and makes the shared buffers; in a frame,
 * beginFrame comes first, beginPass stores the pass whose camera, light and fog the mesh, sky and
 * particle draws read, and endFrame closes it. GPU copies of meshes, textures and baked animations
 * are made on first use, stamped with the frame that used them and freed by age. Post effects read
 * sampled render targets that were drawn earlier. An overdraw count can redirect one frame's
 * screen drawing into its own buffer, with counting versions of the programs.
 */
#include "engine/render/gles_backend.h"

#include "engine/core/log.h"
#include "engine/render/flat_indexing.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "engine/render/vertex_animation.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

// Position, normal and texture coordinates make 3 + 3 + 2 = 8 floats of 4 bytes, 32 in all.
static_assert(sizeof(MeshVertex) == 32, "mesh vertices upload as 8 tightly packed floats");

// GPU copies unused for this many frames are freed (their owners may be gone: textures have no
// destructor hook, so age is how the cache learns).
constexpr std::uint64_t kEvictAfterFrames = 600;

// How many triangles a software rasteriser is handed at a time (see State::handOverTriangles): runs of
// one mesh draw in the order the meshes were made, boxes (road, grass, barriers: most of the pixels)
// first; every hand-over wakes the rasteriser's threads, so few of them (a level's frame has two).
constexpr int kHandOverTriangles = 8000;

// Meshes draw instanced: each run of draws sharing a mesh and a texture is one draw call, with the
// placement and colours per instance (software rasterisers pay dearly for every call). Facets are flat,
// so their light is the same over the whole triangle: it is worked out once a vertex, and the fragment
// shader of an untextured mesh (built without TEXTURED) only fogs a colour that arrives finished. The
// placement per instance goes straight to clip space (projection x view x model, multiplied once an
// instance on the CPU rather than three times a vertex); the depth the fog needs comes back from it.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 i_placement;    // clip space from the mesh's own, locations 3..6
layout(location = 7) in vec3 i_normalRow0;   // the normal matrix, 7..9
layout(location = 8) in vec3 i_normalRow1;
layout(location = 9) in vec3 i_normalRow2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_emission;
layout(location = 12) in float i_lit;
uniform vec4 u_eyeDepth; // the inverse projection's row that gives the depth in front of the camera
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec4 u_fog; // start, end, enabled
flat out vec4 v_color; // textured: the material's colour; untextured: the lit colour itself
flat out vec3 v_light; // what a texel's colour is multiplied by
flat out vec3 v_emission;
out vec2 v_uv;
// 1 before the fog starts, 0 where it ends, unclamped: linear in depth, so it interpolates as depth would.
out float v_fog;
void main() {
    gl_Position = i_placement * vec4(a_position, 1.0);
    float depth = dot(u_eyeDepth, gl_Position);
    vec3 light = vec3(1.0);
    if (i_lit > 0.5) {
        vec3 n = normalize(mat3(i_normalRow0, i_normalRow1, i_normalRow2) * a_normal);
        light = u_ambient + u_lightColor * max(dot(n, -u_lightDirection), 0.0);
    }
#ifdef TEXTURED
    v_color = i_color;
#else
    v_color = vec4(i_color.rgb * light + i_emission.rgb, i_color.a);
#endif
    v_light = light;
    v_emission = i_emission.rgb;
    v_fog = u_fog.z < 0.5 ? 1.0 : (u_fog.y - depth) / max(u_fog.y - u_fog.x, 0.0001);
    v_uv = a_uv;
}
)";

// Baked vertex animation: the vertex's place comes from a float texture holding every frame's
// positions (frame-major, wrapped into rows of u_layout.z texels), blended between the two frames
// around progress x length. Same instance layout as the lit program (but placed in world space, which
// its light needs), plus the animation's values.
const char* kBakedVertex = R"(#version 300 es
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 i_model;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_emission;
layout(location = 13) in vec4 i_animation; // "_Progress", "_AnimLen" (seconds), "_Gloss"
layout(location = 14) in vec4 i_specular;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform highp sampler2D u_positions;
uniform ivec3 u_layout; // vertex count, frame count, texture width
uniform float u_framesPerSecond;
out vec3 v_world;
flat out vec4 v_color;
flat out vec4 v_emission;
flat out vec4 v_specular;
out vec2 v_uv;
out float v_depth;
vec3 baked(int frame) {
    int i = frame * u_layout.x + gl_VertexID;
    return texelFetch(u_positions, ivec2(i % u_layout.z, i / u_layout.z), 0).xyz;
}
void main() {
    float frame = clamp(i_animation.x * i_animation.y * u_framesPerSecond, 0.0, float(u_layout.y - 1));
    int first = min(int(frame), u_layout.y - 2);
    vec3 p = mix(baked(first), baked(first + 1), frame - float(first));
    vec4 world = i_model * vec4(p, 1.0);
    vec4 eye = u_view * world;
    v_world = world.xyz;
    v_depth = eye.z;
    v_color = i_color;
    v_emission = i_emission;
    v_specular = vec4(i_specular.rgb, clamp(i_animation.z, 0.0, 1.0));
    v_uv = a_uv;
    gl_Position = u_projection * eye;
}
)";

// The normal comes from screen derivatives of the world position because the baked texture holds
// positions only. The light direction points the way the light travels, hence its negation for the
// diffuse term and its subtraction in the half vector. Gloss sets the highlight's exponent between
// 2 and 128: a gloss of 0.5 gives 65.
const char* kBakedFragment = R"(
in vec3 v_world;
flat in vec4 v_color;
flat in vec4 v_emission;
flat in vec4 v_specular; // colour, gloss
in vec2 v_uv;
in float v_depth;
uniform sampler2D u_texture;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_eye;
out vec4 o_color;
void main() {
    // The moved triangle's own normal, turned to the eye: flat facets, lit alike on both sides of a cloth.
    vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
    vec3 toEye = normalize(u_eye - v_world);
    if (dot(n, toEye) < 0.0) n = -n;
    vec4 base = v_color * texture(u_texture, v_uv);
    float diffuse = max(dot(n, -u_lightDirection), 0.0);
    vec3 rgb = base.rgb * (u_ambient + u_lightColor * diffuse);
    vec3 h = normalize(toEye - u_lightDirection);
    rgb += v_specular.rgb * u_lightColor * pow(max(dot(n, h), 0.0), mix(2.0, 128.0, v_specular.a));
    rgb += v_emission.rgb;
    o_color = vec4(applyFog(rgb, v_depth), base.a);
}
)";

// Shared by the lit, particle and sky programs: linear fog by depth in front of the camera.
const char* kFogFunction = R"(
uniform vec4 u_fog; // start, end, enabled
uniform vec3 u_fogColor;
vec3 applyFog(vec3 rgb, float depth) {
    if (u_fog.z < 0.5) return rgb;
    float f = clamp((u_fog.y - depth) / max(u_fog.y - u_fog.x, 0.0001), 0.0, 1.0);
    return mix(u_fogColor, rgb, f);
}
)";

// Fog is a plain mix towards u_fogColor, declared in kFogFunction, which is put before this body.
// Clamping has to wait until here: a triangle reaching past the fog's end carries v_fog below 0 at
// some corners, and clamping those at the vertices would bend the ramp between them. With fog from
// 20 to 80, a depth of 35 gives (80 - 35) / 60 = 0.75 of the surface's own colour.
const char* kLitFragment = R"(
flat in vec4 v_color;
in float v_fog;
#ifdef TEXTURED
flat in vec3 v_light;
flat in vec3 v_emission;
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
out vec4 o_color;
void main() {
#ifdef TEXTURED
    vec4 base = v_color * texture(u_texture, v_uv);
    vec3 rgb = base.rgb * v_light + v_emission;
#else
    vec4 base = v_color;
    vec3 rgb = base.rgb;
#endif
    o_color = vec4(mix(u_fogColor, rgb, clamp(v_fog, 0.0, 1.0)), base.a);
}
)";

// Takes no attributes: the corner is chosen from gl_VertexID, so the draw must be six vertices
// from 0. With z equal to w the depth is exactly 1, the value a depth clear leaves. u_horizonY is
// marked mediump because the fragment stage's default is mediump, and a uniform used in both
// stages must have the same precision in each.
const char* kSkyVertex = R"(#version 300 es
uniform mediump float u_horizonY;
out float v_y;
void main() {
    // Two triangles at the far plane, from the horizon (or the bottom edge) to the top: below the
    // horizon the sky is the horizon colour the pass was cleared to, so it is not drawn again.
    float bottom = max(u_horizonY, -1.0);
    // Corners bottom left, bottom right, top right, top left: 0 1 2 and 0 2 3.
    const int corners[6] = int[6](0, 1, 2, 0, 2, 3);
    int k = corners[gl_VertexID];
    vec2 p = vec2(k == 1 || k == 2 ? 1.0 : -1.0, k >= 2 ? 1.0 : bottom);
    v_y = p.y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ramp is a smoothstep over the part of the screen above the horizon: with the horizon at 0, a
// pixel at 0.25 has t = 0.25 and takes about 0.16 of the top colour. The 0.999 test keeps the
// divisor away from 0 when the horizon is at the top edge.
const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in float v_y;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform float u_horizonY;
out vec4 o_color;
void main() {
    // Horizon colour at the horizon (where the fog meets the sky), the tint at the top edge.
    float t = u_horizonY < 0.999 ? clamp((v_y - u_horizonY) / (1.0 - u_horizonY), 0.0, 1.0) : 0.0;
    o_color = vec4(mix(u_horizon, u_top, t * t * (3.0 - 2.0 * t)), 1.0);
}
)";

// The corner is offset in camera space, after the view matrix, so a quad faces the camera
// whichever way it turns. Corners run from -1 to 1 and are halved, which makes the size the quad's
// full width: size 2 reaches one unit to either side of the centre.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 a_centre;
layout(location = 1) in vec3 a_cornerSize; // corner x, corner y (-1..1), size
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_shape; // 0 a dot, 1 a heart
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_corner;
out vec4 v_color;
out float v_depth;
flat out float v_shape;
void main() {
    vec4 eye = u_view * vec4(a_centre, 1.0);
    eye.xy += a_cornerSize.xy * a_cornerSize.z * 0.5;
    v_depth = eye.z;
    v_corner = a_cornerSize.xy;
    v_color = a_color;
    v_shape = a_shape;
    gl_Position = u_projection * eye;
}
)";

// Both shapes are worked out from the corner coordinate, without a texture. The heart maps corner
// y from -1..1 to about -0.05..1.15, which puts its tip just inside the quad's lower edge. A dot
// is solid to radius 0.45 and fades out at 1, so the quad's corners, at radius 1.41, are
// discarded. Discarded fragments are not counted as overdraw either.
const char* kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
in float v_depth;
flat in float v_shape;
out vec4 o_color;
// Signed distance to a heart with its tip at the origin, about 1.2 wide and 1.1 tall.
float heart(vec2 p) {
    p.x = abs(p.x);
    if (p.x + p.y > 1.0) return length(p - vec2(0.25, 0.75)) - 0.35355;
    vec2 a = p - vec2(0.0, 1.0);
    vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}
void main() {
    float alpha;
    vec3 rgb;
    if (v_shape > 0.5) {
        vec2 p = vec2(v_corner.x, v_corner.y + 0.92) * 0.6;
        float d = heart(p);
        alpha = v_color.a * (1.0 - smoothstep(-0.03, 0.02, d));
        // A light spot on the upper left lobe, so the heart reads as round.
        rgb = mix(v_color.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.14, length(p - vec2(-0.24, 0.78)))) * 0.6);
    } else {
        float r = length(v_corner);
        alpha = v_color.a * (1.0 - smoothstep(0.45, 1.0, r));
        rgb = mix(v_color.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.3, r)) * 0.5); // a bright core
    }
    if (alpha <= 0.002) discard;
    o_color = vec4(applyFog(rgb, v_depth), alpha);
}
)";

// Positions are in the logical screen's units from its bottom left, y upwards, and are divided by
// its size: on a screen 800 wide, x = 200 becomes 200 / 800 x 2 - 1 = -0.5. The viewport drawUi
// sets then places that in the framebuffer.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_textured;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out float v_textured;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_textured = a_textured;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// v_textured is flat, so the four corners of a quad must carry the same value, as drawUi writes
// them.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
flat in float v_textured;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    // Untextured quads ignore the bound texture, so they join any run of textured ones.
    o_color = (v_textured > 0.5 ? texture(u_texture, v_uv) : vec4(1.0)) * v_color;
}
)";

// Post effects: one triangle over the viewport; the effect's fragment body follows kPostHeader.
const char* kPostVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// What every post effect's fragment body is given: the picture, its depth and the camera, and helpers
// that turn a depth sample back into distances and positions.
const char* kPostHeader = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_color;        // the camera's picture (premultiplied when u_clip.z is 1)
uniform highp sampler2D u_depth;  // its depth, 0 at the near plane and 1 at the far one
uniform vec4 u_clip;              // near, far, premultiplied over transparent (1) or opaque (0)
uniform mat4 u_inverseProjection; // clip space to camera space
uniform mat4 u_cameraToWorld;
out vec4 o_color;
float sceneDepth(vec2 uv) {
    return texture(u_depth, uv).r;
}
// Distance in front of the camera (along its forward axis) of a depth sample.
float linearDepth(float depth) {
    float n = u_clip.x, f = u_clip.y;
    float z = depth * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - z * (f - n));
}
vec3 viewPosition(vec2 uv, float depth) {
    vec4 p = u_inverseProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}
vec3 worldPosition(vec2 uv, float depth) {
    return (u_cameraToWorld * vec4(viewPosition(uv, depth), 1.0)).xyz;
}
)";

// Puts the version line, the precision and the fog function before a body, which must therefore
// have none of its own. The precision has to be highp: u_fog is also read by the lit vertex
// shader, whose floats default to highp, and a shared uniform whose precisions differ does not
// link.
std::string fragmentWithFog(const char* body) {
    return std::string("#version 300 es\nprecision highp float;\n") + kFogFunction + body;
}

// `source` with `#define NAME` after its version line.
std::string withDefine(const std::string& source, const char* name) {
    // GLSL ES wants #version on the first line, so the define goes in straight after the first
    // newline.
    const std::size_t afterVersion = source.find('\n') + 1;
    return source.substr(0, afterVersion) + "#define " + name + "\n" + source.substr(afterVersion);
}

// The overdraw count's version of a fragment shader: the shader's own code runs as drawn (so its
// discards still drop fragments), then each fragment that reaches the buffer adds one (blended 1 + 1).
std::string countingFragment(const std::string& fragment) {
    // The macro renames the shader's main to shadeAsDrawn, and the main added at the end calls it
    // and then overwrites the output. A fragment shader passed here must call its output o_color.
    // 1/255 is one step of an 8-bit channel, so additive blending raises a pixel from 0 to 3 when
    // three fragments land on it.
    const std::size_t afterVersion = fragment.find('\n') + 1;
    return fragment.substr(0, afterVersion) + "#define main shadeAsDrawn\n" + fragment.substr(afterVersion) +
           "#undef main\nvoid main() {\n    shadeAsDrawn();\n    o_color = vec4(1.0 / 255.0);\n}\n";
}

// Returns 0 on failure, with the driver's message logged under `label` and the shader already
// deleted, so the caller has nothing to free.
GLuint compile(GLenum kind, const std::string& source, const char* label) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log::errorf("GLES: the ", label, kind == GL_VERTEX_SHADER ? " vertex" : " fragment",
                    " shader does not compile: ", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns the linked program, or 0 after logging why. Both stages are compiled before either
// result is looked at, so faults in both are reported in one run.
GLuint link(const std::string& vertex, const std::string& fragment, const char* label) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, label);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, label);
    if (!vs || !fs) {
        // One stage may have compiled although the other did not; it would leak without this.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader deleted while attached lives on until its program is deleted, so the program alone
    // owns both from here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        log::errorf("GLES: the ", label, " program does not link: ", info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void setColor3(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// Packs the fog as the shaders unpack it: start, end and a switch tested against 0.5. The fourth
// component is unused.
void setFog(GLint fog, GLint fogColor, const Fog& f) {
    glUniform4f(fog, f.start, f.end, f.enabled ? 1.0f : 0.0f, 0.0f);
    setColor3(fogColor, f.color);
}

// Rows from the bottom (as GL reads them) into rows from the top.
void flipRows(std::vector<std::uint8_t>& pixels, int width, int height) {
    // Four bytes a pixel with no padding between rows, as readBound asks of glReadPixels.
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the two ends inwards. With a height of 5, rows 0 and 4 then 1 and 3 change
    // places, and the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + std::size_t(y) * row;
        std::uint8_t* b = pixels.data() + std::size_t(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

// Uniform locations of a program that lights meshes; the two lit programs and the baked one share
// it. Each of them lacks some of these uniforms (the lit ones have no u_view, the baked one no
// u_eyeDepth), and GL then reports location -1, on which setting a value is silently ignored. That
// lets drawMeshes fill them with one piece of code.
struct LitProgram {
    GLuint id = 0;
    GLint view, projection, eyeDepth, texture, lightDirection, lightColor, ambient, fog, fogColor;
    void locate() {
        view = glGetUniformLocation(id, "u_view");
        projection = glGetUniformLocation(id, "u_projection");
        eyeDepth = glGetUniformLocation(id, "u_eyeDepth");
        texture = glGetUniformLocation(id, "u_texture");
        lightDirection = glGetUniformLocation(id, "u_lightDirection");
        lightColor = glGetUniformLocation(id, "u_lightColor");
        ambient = glGetUniformLocation(id, "u_ambient");
        fog = glGetUniformLocation(id, "u_fog");
        fogColor = glGetUniformLocation(id, "u_fogColor");
    }
};

// Adds what only the baked program reads. locate() hides the base's version and is not virtual, so
// it must be called on a BakedProgram, not through a LitProgram reference, or these four stay
// unset.
struct BakedProgram : LitProgram {
    GLint positions, layout, framesPerSecond, eye;
    void locate() {
        LitProgram::locate();
        positions = glGetUniformLocation(id, "u_positions");
        layout = glGetUniformLocation(id, "u_layout");
        framesPerSecond = glGetUniformLocation(id, "u_framesPerSecond");
        eye = glGetUniformLocation(id, "u_eye");
    }
};

// Positions come from gl_VertexID, so the colours and the horizon are the only inputs.
struct SkyProgram {
    GLuint id = 0;
    GLint top, horizon, horizonY;
    void locate() {
        top = glGetUniformLocation(id, "u_top");
        horizon = glGetUniformLocation(id, "u_horizon");
        horizonY = glGetUniformLocation(id, "u_horizonY");
    }
};

// The depth for the fog is worked out in the vertex shader from the view matrix, so this program
// needs no u_eyeDepth.
struct ParticleProgram {
    GLuint id = 0;
    GLint view, projection, fog, fogColor;
    void locate() {
        view = glGetUniformLocation(id, "u_view");
        projection = glGetUniformLocation(id, "u_projection");
        fog = glGetUniformLocation(id, "u_fog");
        fogColor = glGetUniformLocation(id, "u_fogColor");
    }
};

struct UiProgram {
    GLuint id = 0;
    GLint screen, texture;
    void locate() {
        screen = glGetUniformLocation(id, "u_screen");
        texture = glGetUniformLocation(id, "u_texture");
    }
};

// A mesh's GPU copies: its triangle list as it stands (textured and baked programs read each corner's
// own texture coordinates or its place in the list), and for the untextured program, whose colour is
// flat, the same triangles indexed so that they share vertices (indexForFlatShading), made when first
// drawn so.
struct GpuMesh {
    // The vertex array remembers the buffer and layout of the mesh's own attributes; the instance
    // attributes in it are pointed anew before each draw.
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    GLuint flatVao = 0, flatVbo = 0, flatIbo = 0;
    // Counts indices, not triangles: three for each triangle.
    GLsizei flatIndices = 0; // 0: not made yet, or the list is drawn as it is
    // Set on the first attempt whatever its result, so a mesh that cannot be indexed is not tried
    // again on later frames.
    bool flatTried = false;
    // The State::frame value of the last draw, against which endFrame measures age.
    std::uint64_t lastUsed = 0;
    // Names never generated are 0, which glDelete calls ignore, so a mesh without a flat copy is
    // released by the same code.
    void release() {
        GLuint vaos[2] = {vao, flatVao};
        GLuint buffers[3] = {vbo, flatVbo, flatIbo};
        glDeleteVertexArrays(2, vaos);
        glDeleteBuffers(3, buffers);
    }
};

// A buffer written anew every frame. Its storage keeps the largest size asked for so far and is
// written in place: storage made again for every upload (the opaque and transparent meshes' instances
// differ in size) costs an allocation and fresh pages each time on a software rasteriser.
struct StreamBuffer {
    // Generated once in create(). Growing replaces the storage but keeps the name, so vertex
    // arrays that already point at this buffer stay valid.
    GLuint id = 0;
    GLsizeiptr capacity = 0;
    // Binds it to `target` and writes `bytes` from `data` at its start.
    void upload(GLenum target, const void* data, std::size_t bytes) {
        glBindBuffer(target, id);
        const auto size = GLsizeiptr(bytes);
        if (size > capacity) {
            // Grows to at least double, so a slowly rising size does not reallocate every frame:
            // from 1000 bytes, a request for 1200 reserves 2000 and one for 3000 reserves 3000.
            capacity = std::max(size, capacity * 2);
            glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
        }
        // An empty upload just leaves the buffer bound.
        if (size > 0) glBufferSubData(target, 0, size, data);
    }
};

// Points attributes 0..2 of the bound vertex array at MeshVertex records in `buffer`.
void pointVertices(GLuint buffer) {
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so this bind must come before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
}

// A baked animation's positions as an RGBA32F texture (texelFetch only, so no filtering is needed).
struct GpuAnimation {
    // A name of 0 means not uploaded yet; animationFor tests it.
    GLuint id = 0;
    // Texels in a row. The shader needs it to turn a running index into a column and a row.
    int width = 1;
    std::uint64_t lastUsed = 0;
};

// The GPU copy of one Texture, found through the id stored in that texture.
struct GpuTexture {
    // Compared with a texture's address and not followed, since the texture may be gone by the
    // time it is looked at. It tells a copied Texture, which carries the same id, from the one
    // this entry was made for.
    const Texture* owner = nullptr;
    // The texture's revision at the last upload; a different one means the pixels must be sent
    // again.
    std::uint32_t revision = 0;
    GLuint id = 0;
    std::uint64_t lastUsed = 0;
};

// One draw's values as they lie in the instance buffer, read once an instance. pointInstances
// finds the fields by offset, so they may move, but their float counts and the shader locations (3
// to 14) must agree with it.
struct MeshInstance {
    Mat4 placement; // clip space from the mesh's own; world space for the baked program
    Vec3 normalRows[3];
    Color color;
    Color emission;
    // 1 for lit, 0 for unlit; as a value per instance it lets lit and unlit draws of one mesh
    // share a call.
    float lit;
    Vec4 animation; // progress, length in seconds, gloss, unused
    Color specular;
};

// Points the instance attributes of the bound vertex array at instances from `first` on.
void pointInstances(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The draws have no base-instance argument, which OpenGL ES 3.0 lacks, so a run that starts at
    // instance 5 is reached by starting every pointer 5 x sizeof(MeshInstance) bytes in.
    const std::size_t base = first * sizeof(MeshInstance);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              (void*)(base + offset));
        // A divisor of 1 moves the attribute on once an instance rather than once a vertex.
        glVertexAttribDivisor(location, 1);
    };
    // A mat4 attribute takes four consecutive locations, one a column, here 3 to 6.
    for (GLuint column = 0; column < 4; ++column)
        attribute(3 + column, 4, offsetof(MeshInstance, placement) + column * sizeof(Vec4));
    for (GLuint row = 0; row < 3; ++row)
        attribute(7 + row, 3, offsetof(MeshInstance, normalRows) + row * sizeof(Vec3));
    attribute(10, 4, offsetof(MeshInstance, color));
    attribute(11, 4, offsetof(MeshInstance, emission));
    attribute(12, 1, offsetof(MeshInstance, lit));
    // The lit programs do not declare locations 13 and 14, and the baked one does not declare 7 to
    // 9 or 12. Setting them regardless keeps one layout for either kind of program.
    attribute(13, 4, offsetof(MeshInstance, animation));
    attribute(14, 4, offsetof(MeshInstance, specular));
}

// One corner of a particle's quad. create() points the particle vertex array at these fields, so a
// change here goes with one there and in kParticleVertex.
struct ParticleVertex {
    Vec3 centre;
    Vec3 cornerSize;
    Color color;
    float shape;
};

// One corner of an interface quad, four a quad, joined into triangles by the index buffer of
// ensureUiIndices.
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
    float textured;
};

// GL objects of one render target; freed with the target while the context lives.
struct GlTarget final : RenderTarget::BackendState {
    // Shared with the State that made the objects, which sets it false when it goes. A render
    // target may outlive the back end, and its names would then mean nothing, or something else,
    // to GL.
    std::shared_ptr<bool> contextAlive;
    int samples = 1;
    // A sampled target leaves these two renderbuffers at 0 and attaches textures to the same fbo
    // instead.
    GLuint fbo = 0, color = 0, depth = 0;      // drawn into (multisampled renderbuffers when samples > 1)
    GLuint resolveFbo = 0, resolveColor = 0;   // single-sampled copy for read-back
    GLuint colorTexture = 0, depthTexture = 0; // a sampled target's attachments, in place of renderbuffers
    ~GlTarget() override {
        // Without a living context there is nothing to delete.
        if (!contextAlive || !*contextAlive) return;
        GLuint fbos[2] = {fbo, resolveFbo};
        GLuint rbs[3] = {color, depth, resolveColor};
        GLuint textures[2] = {colorTexture, depthTexture};
        glDeleteFramebuffers(2, fbos);
        glDeleteRenderbuffers(3, rbs);
        glDeleteTextures(2, textures);
    }
};

// Checks whichever framebuffer is bound now, so it has to be called before another is bound.
// `what` only names it in the log.
bool framebufferComplete(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    log::errorf("GLES: the ", what, " framebuffer is incomplete (status 0x", std::hex, status, ")");
    return false;
}

// What GlesBackend::startOverdrawCount draws the counted frame with: the counting programs (built on
// the first count) and a single-sampled buffer the size of the window's framebuffer.
struct OverdrawCount {
    // The life of a count: startOverdrawCount sets `requested`, the next beginFrame turns that
    // into `drawing` and `counted`, endFrame ends `drawing`, and finishOverdrawCount reads the
    // buffer and clears `counted`.
    bool requested = false; // the next frame is counted
    bool drawing = false;   // the frame under way is
    bool counted = false;   // a counted frame waits to be read
    // Building has been attempted, whether or not it worked.
    bool built = false;
    LitProgram lit, litTextured;
    BakedProgram baked;
    SkyProgram sky;
    ParticleProgram particle;
    UiProgram ui;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    // Links the counting programs on the first call and answers from that result afterwards. It is
    // all or nothing: a count with one program absent would leave part of the frame out, so a
    // single failure releases the others. `lit.id` can therefore stand for the whole set.
    bool build() {
        if (built) return lit.id != 0;
        // Set before linking, so a failure is remembered and its errors are logged once, not at
        // every request.
        built = true;
        lit.id = link(kLitVertex, countingFragment(fragmentWithFog(kLitFragment)), "counting lit");
        litTextured.id = link(withDefine(kLitVertex, "TEXTURED"),
                              countingFragment(withDefine(fragmentWithFog(kLitFragment), "TEXTURED")),
                              "counting textured lit");
        baked.id = link(kBakedVertex, countingFragment(fragmentWithFog(kBakedFragment)), "counting baked");
        sky.id = link(kSkyVertex, countingFragment(kSkyFragment), "counting sky");
        particle.id =
            link(kParticleVertex, countingFragment(fragmentWithFog(kParticleFragment)), "counting particle");
        ui.id = link(kUiVertex, countingFragment(kUiFragment), "counting ui");
        if (!lit.id || !litTextured.id || !baked.id || !sky.id || !particle.id || !ui.id) {
            release();
            return false;
        }
        lit.locate();
        litTextured.locate();
        baked.locate();
        sky.locate();
        particle.locate();
        ui.locate();
        return true;
    }

    // The buffer at least `w` x `h` (the window's framebuffer may have grown).
    void reserve(int w, int h) {
        // A larger buffer is kept as it is. If either side falls short, the buffer is made again
        // at exactly w x h: after 800 x 600, asking for 600 x 900 gives 600 x 900.
        if (fbo && w <= width && h <= height) return;
        releaseBuffer();
        width = w;
        height = h;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Leaves this framebuffer bound; beginFrame binds what it needs right after.
        framebufferComplete("overdraw count");
    }

    void releaseBuffer() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        GLuint rbs[2] = {color, depth};
        glDeleteRenderbuffers(2, rbs);
        fbo = color = depth = 0;
        // A zero size goes with the zero names, so the next reserve makes everything again.
        width = height = 0;
    }
    // `built` stays set, so programs released after a failure are not linked again.
    void release() {
        for (GLuint p : {lit.id, litTextured.id, baked.id, sky.id, particle.id, ui.id})
            if (p) glDeleteProgram(p);
        lit.id = litTextured.id = baked.id = sky.id = particle.id = ui.id = 0;
    }
    // Deletes GL objects, so the context must still be current when the State that holds this is
    // destroyed.
    ~OverdrawCount() {
        release();
        releaseBuffer();
    }
};

} // namespace

namespace {
// Frees the GPU textures of a cache that nobody drew with for a while.
template <class Cache>
void evictTextures(Cache& cache, std::uint64_t frame) {
    // An entry's last use cannot lie after the current frame, so the unsigned difference does not
    // wrap. Works for any map whose values have `id` and `lastUsed`, as the texture and animation
    // caches do.
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}
} // namespace

// A post effect's linked program with its uniforms. Those the back end fills have fields of their
// own; the effect's own are found by name in `uniforms`.
struct PostProgram {
    struct Uniform {
        std::string name;
        GLint location = -1;
        GLenum type = 0;
    };
    // The name it was asked for under; postEffectProgram looks programs up by it.
    std::string key;
    GLuint id = 0; // 0: it did not build
    GLint color = -1, depth = -1, clip = -1, inverseProjection = -1, cameraToWorld = -1;
    std::vector<Uniform> uniforms; // every active one, so an effect's values need no query per frame

    void locate() {
        color = glGetUniformLocation(id, "u_color");
        depth = glGetUniformLocation(id, "u_depth");
        clip = glGetUniformLocation(id, "u_clip");
        inverseProjection = glGetUniformLocation(id, "u_inverseProjection");
        cameraToWorld = glGetUniformLocation(id, "u_cameraToWorld");
        GLint count = 0;
        glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
        // The list also takes in the built-in uniforms above, so an effect's parameter with the
        // name of one would replace its value. GL reports an array under a name ending in [0].
        for (GLint i = 0; i < count; ++i) {
            char name[128] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(id, GLuint(i), sizeof name, nullptr, &size, &type, name);
            uniforms.push_back({name, glGetUniformLocation(id, name), type});
        }
    }

    // Sets a uniform from an effect's value by the uniform's own type; one the shader does not use
    // (the compiler dropped it) is skipped.
    void set(const PostEffectParam& param) const {
        // A linear search by name, enough for the handful of uniforms a post effect has. A value
        // is a Vec4 whatever the uniform's type, and the components beyond that type are dropped.
        for (const Uniform& u : uniforms) {
            if (u.name != param.name) continue;
            const Vec4& v = param.value;
            switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, v.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            case GL_INT:
            case GL_BOOL:
                // Rounded, not cut off, so a whole number held slightly low as a float, such as
                // 2.9999998, still arrives as 3.
                glUniform1i(u.location, GLint(std::lround(v.x)));
                break;
            default:
                // Samplers and matrices end up here: a parameter cannot set them.
                break;
            }
            return;
        }
    }
};

struct GlesBackend::State {
    // Handed to each GlTarget made here and set false on destruction.
    std::shared_ptr<bool> contextAlive = std::make_shared<bool>(true);
    // Entries are kept in order and not removed, since callers hold their numbers.
    std::vector<PostProgram> postPrograms; // a program's number is its index + 1
    // -1 unknown, 0 no, 1 yes: the probe runs once.
    int postEffectsWork = -1;              // unknown until first asked
    LitProgram lit, litTextured;
    BakedProgram baked;
    SkyProgram sky;
    ParticleProgram particle;
    UiProgram ui;
    // Has no attributes enabled; the sky and the post effects draw with it, as their corners come
    // from gl_VertexID.
    GLuint emptyVao = 0;
    StreamBuffer instanceVbo;
    // Kept between calls so that its memory is used again, as are the particle and interface
    // vertices below.
    std::vector<MeshInstance> instances;
    GLuint particleVao = 0;
    StreamBuffer particleVbo;
    GLuint uiVao = 0, uiIbo = 0;
    StreamBuffer uiVbo;
    // How many quads the index buffer covers now.
    std::size_t uiIndexQuads = 0;
    // One white texel, standing in where there is no usable texture: multiplying by it changes
    // nothing.
    GLuint white = 0;
    GLint maxSamples = 1;
    // Keyed by the serials of Mesh and VertexAnimation; textures by the id the back end writes
    // into them.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint32_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuAnimation> animations;
    // Starts at 1 and counts up without reusing a number, so an id left in a texture whose copy
    // was evicted finds no entry and a new copy is made.
    std::uint32_t nextTextureId = 1;
    // Incremented by beginFrame. Ages in the caches are differences from it.
    std::uint64_t frame = 0;
    int drawCalls = 0; // since beginFrame
    int triangles = 0; // likewise
    // A software rasteriser (llvmpipe) shades the vertices and bins the triangles on this thread and
    // leaves the pixels to its own threads when the work is flushed, at the present unless told sooner:
    // handing it the work in parts lets it fill pixels while the rest is binned here. (A tiling GPU would
    // store and reload its tiles at every flush, so there it is never done.)
    int handOverTriangles = 0; // 0: never
    int trianglesHeld = 0;     // binned since the last hand-over
    OverdrawCount count;
    bool onScreen = true; // what is being drawn goes to the screen, not a render target
    ScreenArea screen;
    // A copy made by beginPass, read by the sky, mesh and particle draws that follow.
    PassState pass;
    std::vector<ParticleVertex> particleVertices;
    std::vector<UiVertex> uiVertices;

    // Needs the context to be current. The flag goes false first, so render targets destroyed
    // later leave their names alone. The overdraw count frees its own objects when the members are
    // destroyed, after this body.
    ~State() {
        *contextAlive = false;
        for (auto& [serial, m] : meshes)
            m.release();
        for (auto& [id, t] : textures)
            glDeleteTextures(1, &t.id);
        for (auto& [serial, a] : animations)
            glDeleteTextures(1, &a.id);
        GLuint vaos[3] = {emptyVao, particleVao, uiVao};
        GLuint buffers[4] = {particleVbo.id, uiVbo.id, uiIbo, instanceVbo.id};
        glDeleteVertexArrays(3, vaos);
        glDeleteBuffers(4, buffers);
        glDeleteTextures(1, &white);
        for (GLuint p : {lit.id, litTextured.id, baked.id, sky.id, particle.id, ui.id})
            if (p) glDeleteProgram(p);
        for (const PostProgram& p : postPrograms)
            if (p.id) glDeleteProgram(p.id);
    }

    // Finds a mesh's GPU copy or makes it. The vertices are uploaded once for a serial, so a mesh
    // whose vertices change needs a new serial for the change to be seen. The reference stays good
    // while other meshes are added, as unordered_map does not move its elements.
    GpuMesh& meshFor(const Mesh& mesh) {
        GpuMesh& gpu = meshes[mesh.serial()];
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(MeshVertex)),
                         mesh.vertices().data(), GL_STATIC_DRAW);
            pointVertices(gpu.vbo);
            gpu.count = GLsizei(mesh.vertices().size());
        }
        // Stamped at each use; without it a mesh still being drawn would be evicted by age.
        gpu.lastUsed = frame;
        return gpu;
    }

    // The flat-shading copy of `gpu` (made once); false when the mesh has none and draws its list.
    bool flatCopy(const Mesh& mesh, GpuMesh& gpu) {
        // The attempt is noted before the result is known. A list that needs more vertices than
        // 16-bit indices can name comes back empty, flatIndices stays 0, and the caller draws the
        // plain list from then on.
        if (!gpu.flatTried) {
            gpu.flatTried = true;
            FlatIndexedMesh indexed = indexForFlatShading(mesh.vertices());
            if (indexed.indices.empty()) return false;
            glGenVertexArrays(1, &gpu.flatVao);
            glGenBuffers(1, &gpu.flatVbo);
            glGenBuffers(1, &gpu.flatIbo);
            glBindVertexArray(gpu.flatVao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.flatVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(indexed.vertices.size() * sizeof(MeshVertex)),
                         indexed.vertices.data(), GL_STATIC_DRAW);
            pointVertices(gpu.flatVbo);
            // The element buffer's binding is part of the bound vertex array, so it must come
            // after the array is bound; drawing later needs only the array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.flatIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexed.indices.size() * sizeof(std::uint16_t)),
                         indexed.indices.data(), GL_STATIC_DRAW);
            gpu.flatIndices = GLsizei(indexed.indices.size());
        }
        return gpu.flatIndices > 0;
    }

    // True when the texture can be uploaded whole. GL reads width x height x 4 bytes from the
    // pixels whatever the vector holds, so a 64 x 32 texture must have at least 8192.
    static bool usableTexture(const Texture* texture) {
        return texture && !texture->empty() &&
               texture->pixels.size() >= std::size_t(texture->width) * std::size_t(texture->height) * 4;
    }

    // Returns the GL name to draw with, uploading when the texture is new or changed. A real
    // texture is left bound to the active unit but the white one is not, so callers bind the
    // returned name themselves.
    GLuint textureFor(const Texture* texture) {
        if (!usableTexture(texture)) return white;
        auto it = textures.find(texture->backendId);
        if (it == textures.end() || it->second.owner != texture) {
            // New, or a copy carrying another texture's id: give it its own GPU copy. The id field is
            // the back end's by contract, so writing it through the const view is intended.
            std::uint32_t id = nextTextureId++;
            const_cast<Texture*>(texture)->backendId = id;
            GpuTexture gpu;
            gpu.owner = texture;
            gpu.revision = texture->revision + 1; // forces the upload below
            glGenTextures(1, &gpu.id);
            it = textures.emplace(id, gpu).first;
        }
        GpuTexture& gpu = it->second;
        gpu.lastUsed = frame;
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        if (gpu.revision != texture->revision) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->pixels.data());
            // Filter and wrapping are set only along with an upload, so changing linearFilter
            // takes effect when the revision changes. The filter has to be given: GL's default
            // expects mipmaps, and a texture without them would not be complete.
            GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gpu.revision = texture->revision;
        }
        return gpu.id;
    }

    // Uploads a baked animation once for its serial, one position a texel in the order of
    // positions(), which kBakedVertex indexes as frame x vertex count + vertex.
    GpuAnimation& animationFor(const VertexAnimation& animation) {
        GpuAnimation& gpu = animations[animation.serial()];
        if (!gpu.id) {
            const std::vector<Vec3>& points = animation.positions();
            // Rows of at most 1024 texels keep within the size limits of textures. 2500 positions
            // make a width of 1024 and (2500 + 1023) / 1024 = 3 rows, and the rest of the last row
            // stays zero.
            gpu.width = int(std::min<std::size_t>(points.size(), 1024));
            const int rows = int((points.size() + std::size_t(gpu.width) - 1) / std::size_t(gpu.width));
            std::vector<float> texels(std::size_t(gpu.width) * std::size_t(rows) * 4, 0.0f);
            for (std::size_t i = 0; i < points.size(); ++i)
                std::memcpy(&texels[i * 4], &points[i], sizeof(Vec3));
            glGenTextures(1, &gpu.id);
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, gpu.width, rows, 0, GL_RGBA, GL_FLOAT, texels.data());
            // 32-bit float textures cannot be filtered in plain OpenGL ES 3. With a linear filter
            // the texture would be incomplete, even for texelFetch.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        gpu.lastUsed = frame;
        return gpu;
    }

    // Returns the GL side of a render target, made at its first use and stored in the target,
    // which owns it from then on. Making it changes the bound framebuffer, so callers bind the one
    // they want afterwards.
    GlTarget* targetFor(RenderTarget& target) {
        if (auto* existing = dynamic_cast<GlTarget*>(target.backendState())) return existing;
        if (target.sampled()) return sampledTargetFor(target);
        auto gl = std::make_unique<GlTarget>();
        gl->contextAlive = contextAlive;
        // Asking for more samples than the device has is an error in GL, so the count is lowered
        // to its maximum.
        gl->samples = std::min(target.samples(), int(std::max(maxSamples, 1)));
        int w = target.width(), h = target.height();
        glGenFramebuffers(1, &gl->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
        glGenRenderbuffers(1, &gl->color);
        glBindRenderbuffer(GL_RENDERBUFFER, gl->color);
        // A sample count of 0 asks for ordinary storage, which lets one call serve both cases.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, gl->samples > 1 ? gl->samples : 0, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->color);
        // A target with no depth bits gets no depth buffer. More than 16 asks for 24 bits,
        // anything else for 16.
        if (target.depthBits() > 0) {
            glGenRenderbuffers(1, &gl->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, gl->depth);
            GLenum format = target.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, gl->samples > 1 ? gl->samples : 0, format, w,
                                             h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl->depth);
        }
        framebufferComplete("render target");
        // glReadPixels cannot read a multisampled framebuffer; readTarget blits into this
        // single-sampled one first.
        if (gl->samples > 1) {
            glGenFramebuffers(1, &gl->resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, gl->resolveFbo);
            glGenRenderbuffers(1, &gl->resolveColor);
            glBindRenderbuffer(GL_RENDERBUFFER, gl->resolveColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      gl->resolveColor);
            framebufferComplete("resolve");
        }
        if (target.samples() > gl->samples)
            log::tracef("GLES: render target of ", target.samples(), " samples drawn with ", gl->samples,
                        " (the device's most)");
        // The pointer is taken before ownership moves to the target, and stays good as long as the
        // target keeps this state.
        GlTarget* raw = gl.get();
        target.setBackendState(std::move(gl));
        return raw;
    }

    // A sampled target: colour and depth textures, read by post-effect passes with texelFetch-like
    // nearest sampling (depth textures filter in no GLES 3 device).
    GlTarget* sampledTargetFor(RenderTarget& target) {
        // `samples` stays 1, so readTarget reads this framebuffer directly and no resolve copy is
        // made.
        auto gl = std::make_unique<GlTarget>();
        gl->contextAlive = contextAlive;
        int w = target.width(), h = target.height();
        // Creates a texture and leaves it bound, so the glTexImage2D call after it gives storage
        // to that one.
        auto texture = [](GLuint& id) {
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        };
        glGenFramebuffers(1, &gl->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
        texture(gl->colorTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->colorTexture, 0);
        if (target.depthBits() > 0) {
            texture(gl->depthTexture);
            // OpenGL ES accepts only certain pairs of internal format and type even when no pixels
            // are passed: 24-bit depth goes with unsigned int, 16-bit with unsigned short.
            if (target.depthBits() > 16)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                             GL_UNSIGNED_INT, nullptr);
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, w, h, 0, GL_DEPTH_COMPONENT,
                             GL_UNSIGNED_SHORT, nullptr);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, gl->depthTexture, 0);
        }
        framebufferComplete("sampled render target");
        GlTarget* raw = gl.get();
        target.setBackendState(std::move(gl));
        return raw;
    }

    // The logical-screen rectangle `r` in framebuffer pixels.
    void screenRect(const PixelRect& r, GLint out[4]) const {
        // Scales by framebuffer pixels per logical unit, then adds the screen area's offset. With
        // a logical 400 x 200 screen in an 800 x 400 area at (0, 50), the rectangle at (100, 50)
        // of size 200 x 100 becomes (200, 150) of size 400 x 200.
        float sx = screen.framebuffer.width / screen.logicalSize.x;
        float sy = screen.framebuffer.height / screen.logicalSize.y;
        out[0] = GLint(std::lround(screen.framebuffer.x + r.x * sx));
        out[1] = GLint(std::lround(screen.framebuffer.y + r.y * sy));
        out[2] = GLint(std::lround(r.width * sx));
        out[3] = GLint(std::lround(r.height * sy));
    }

    void handOver() {
        if (handOverTriangles <= 0) return;
        // glFlush starts the work without waiting for it, unlike glFinish.
        glFlush();
        trianglesHeld = 0;
    }
    // `count` more triangles were drawn: hands the work over once enough is held.
    void binned(int count) {
        // With a limit of 8000, runs of 5000 and 4000 triangles flush after the second, at 9000,
        // and the count starts again from 0. Only whole runs are counted, so the limit can be
        // overshot.
        trianglesHeld += count;
        if (handOverTriangles > 0 && trianglesHeld >= handOverTriangles) handOver();
    }

    // The screen, or the overdraw count's buffer while a counted frame is drawn.
    void bindScreen() {
        // Later code draws to the screen through this rather than binding framebuffer 0 itself, or
        // a counted frame would spill into the window.
        glBindFramebuffer(GL_FRAMEBUFFER, count.drawing ? count.fbo : 0);
        onScreen = true;
    }
    // True only for screen drawing: render targets are drawn with the ordinary programs even in a
    // counted frame, because their pictures are still needed.
    bool counting() const { return count.drawing && onScreen; }
    void clearColor(const Color& c) {
        if (counting())
            glClearColor(0, 0, 0, 0); // nothing counted yet
        else
            glClearColor(c.r, c.g, c.b, c.a);
    }

    // Draws into `target` (none: the screen) within `viewport` (the target's pixels, or the logical
    // screen's), the scissor kept to it.
    void bindViewport(RenderTarget* target, const PixelRect& viewport) {
        GLint rect[4];
        if (target) {
            glBindFramebuffer(GL_FRAMEBUFFER, targetFor(*target)->fbo);
            onScreen = false;
            // A target's viewport is in its own pixels already and only loses its fraction.
            rect[0] = GLint(viewport.x);
            rect[1] = GLint(viewport.y);
            rect[2] = GLint(viewport.width);
            rect[3] = GLint(viewport.height);
        } else {
            bindScreen();
            screenRect(viewport, rect);
        }
        glViewport(rect[0], rect[1], rect[2], rect[3]);
        // The viewport does not limit glClear, only the scissor does; both are set to the same
        // rectangle so that a pass clears and draws within its own area.
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect[0], rect[1], rect[2], rect[3]);
    }

    void setBlend(bool on) {
        if (counting()) {
            // Every fragment adds its count, whether the real one blends or not.
            glEnable(GL_BLEND);
            // Plain addition. With each counting fragment adding 1/255, the red channel ends up as
            // the number of fragments.
            glBlendFunc(GL_ONE, GL_ONE);
        } else if (on) {
            glEnable(GL_BLEND);
            // Alpha has factors of its own so that a target's alpha holds coverage:
            // half-transparent colour over an empty pixel stores alpha 0.5, where the colour's
            // factors would give 0.25. The colour is scaled by its alpha on the way in, so the
            // result over a transparent background is premultiplied.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            // Reached only for opaque drawing that is not being counted.
            glDisable(GL_BLEND);
        }
    }

    // Makes the index buffer cover at least `quads` quads. The pattern is the same for every
    // frame, so it is rewritten only to grow, at least doubling: from 256, a request for 300 makes
    // 512.
    void ensureUiIndices(std::size_t quads) {
        if (quads <= uiIndexQuads) return;
        std::size_t n = std::max<std::size_t>(quads, std::max<std::size_t>(uiIndexQuads * 2, 256));
        std::vector<std::uint32_t> indices;
        indices.reserve(n * 6);
        for (std::uint32_t q = 0; q < n; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                indices.push_back(q * 4 + k);
        // The element buffer binding belongs to the bound vertex array. Binding uiVao first keeps
        // the indices with it and out of another array's state.
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        uiIndexQuads = n;
    }

    // Reads the bound read framebuffer's rectangle into `out`, rows from the top.
    void readBound(int x, int y, int width, int height, Texture& out) {
        out.width = width;
        out.height = height;
        out.pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
        flipRows(out.pixels, width, height);
        // Marks the pixels as changed, so textureFor uploads them again if this texture is drawn.
        ++out.revision;
    }
};

// Needs a current OpenGL ES 3 context. Returns null after logging the reason if there is none, if
// a program does not build or if GL reports an error; whatever was made by then goes with the
// State.
std::unique_ptr<GlesBackend> GlesBackend::create() {
    // glGetString returns null when no context is current, which makes it the test for one.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        log::error("GLES: no OpenGL context is current; cannot draw");
        return nullptr;
    }
    if (!std::strstr(version, "OpenGL ES 3") && !std::strstr(version, "OpenGL ES 4")) {
        log::errorf("GLES: the context is \"", version, "\", not OpenGL ES 3");
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->lit.id = link(kLitVertex, fragmentWithFog(kLitFragment), "lit");
    s->litTextured.id = link(withDefine(kLitVertex, "TEXTURED"),
                             withDefine(fragmentWithFog(kLitFragment), "TEXTURED"), "textured lit");
    s->baked.id = link(kBakedVertex, fragmentWithFog(kBakedFragment), "vertex animation");
    s->sky.id = link(kSkyVertex, kSkyFragment, "sky");
    s->particle.id = link(kParticleVertex, fragmentWithFog(kParticleFragment), "particle");
    s->ui.id = link(kUiVertex, kUiFragment, "ui");
    if (!s->lit.id || !s->litTextured.id || !s->baked.id || !s->sky.id || !s->particle.id || !s->ui.id)
        return nullptr;
    s->lit.locate();
    s->litTextured.locate();
    s->baked.locate();
    s->sky.locate();
    s->particle.locate();
    s->ui.locate();

    glGetIntegerv(GL_MAX_SAMPLES, &s->maxSamples);
    glGenVertexArrays(1, &s->emptyVao);
    glGenBuffers(1, &s->instanceVbo.id);

    glGenVertexArrays(1, &s->particleVao);
    glGenBuffers(1, &s->particleVbo.id);
    // The pointers recorded here name particleVbo, whose name does not change as it grows, so
    // drawParticles only has to bind the array.
    glBindVertexArray(s->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->particleVbo.id);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          (void*)offsetof(ParticleVertex, centre));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          (void*)offsetof(ParticleVertex, cornerSize));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          (void*)offsetof(ParticleVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          (void*)offsetof(ParticleVertex, shape));

    glGenVertexArrays(1, &s->uiVao);
    glGenBuffers(1, &s->uiVbo.id);
    glGenBuffers(1, &s->uiIbo);
    glBindVertexArray(s->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->uiVbo.id);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, textured));
    // Starts with room for 256 quads, so that modest interfaces never grow it while drawing.
    s->ensureUiIndices(256);
    // With no array bound, later element buffer binds cannot change uiVao by accident.
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s->white);
    glBindTexture(GL_TEXTURE_2D, s->white);
    // The post effects also use this texel as a depth, where white reads as 1, the far plane.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // GL keeps an error until it is asked for, so one check here covers the calls above.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log::errorf("GLES: setting up the renderer failed (error 0x", std::hex, error, ")");
        return nullptr;
    }
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The work is handed over in parts only on llvmpipe; on other devices the limit stays 0, which
    // means never, unless setHandOverTriangles changes it.
    if (device && std::strstr(device, "llvmpipe")) s->handOverTriangles = kHandOverTriangles;
    log::tracef("GLES: drawing with ", version, " on ", device ? device : "an unnamed device");
    return std::unique_ptr<GlesBackend>(new GlesBackend(std::move(s)));
}

GlesBackend::GlesBackend(std::unique_ptr<State> state) : m_state(std::move(state)) {}
GlesBackend::~GlesBackend() = default;

int GlesBackend::drawCalls() const {
    return m_state->drawCalls;
}

int GlesBackend::triangles() const {
    return m_state->triangles;
}

// Starts a frame: advances the clock of the caches, resets the counters and clears the screen. It
// must come before the passes, since the screen area stored here is what screenRect converts with.
void GlesBackend::beginFrame(const ScreenArea& screen) {
    State& s = *m_state;
    ++s.frame;
    s.drawCalls = 0;
    s.triangles = 0;
    s.trianglesHeld = 0; // the last frame's present handed everything over
    s.screen = screen;
    if (s.count.requested) {
        s.count.requested = false;
        // The buffer reaches from the origin to the far corner of the screen area, so that the
        // same framebuffer coordinates work in it as in the window.
        s.count.reserve(int(std::lround(screen.framebuffer.x + screen.framebuffer.width)),
                        int(std::lround(screen.framebuffer.y + screen.framebuffer.height)));
        // From here until endFrame, bindScreen leads to the count's buffer, and the window is not
        // drawn into.
        s.count.drawing = s.count.counted = true;
    }
    s.bindScreen();
    // The previous frame left the scissor set to one camera's or one interface clip's rectangle.
    // Without it the clear reaches the whole framebuffer, the margins around the screen area
    // included.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the write masks, so a depth mask left off would keep the old depths.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    s.clearColor({0, 0, 0, 1});
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Starts one camera's drawing into the screen or a target. The pass is copied, and stays in force
// for the draws until the next beginPass.
void GlesBackend::beginPass(const PassState& pass) {
    State& s = *m_state;
    s.pass = pass;
    // Clearing obeys the scissor only: keep it to this camera's rectangle.
    s.bindViewport(pass.target, pass.viewport);
    // The depth clear below needs depth writes turned on.
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
    case ClearFlags::Skybox: // the sky itself comes after the opaque meshes (drawSky)
        s.clearColor({pass.skyHorizon.r, pass.skyHorizon.g, pass.skyHorizon.b, 1});
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case ClearFlags::SolidColor:
        s.clearColor(pass.background);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the colours of the passes before it and draws over them as if in front, whatever their
    // depths.
    case ClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearFlags::Nothing:
        break;
    }
}

// Fills what the opaque meshes left open, so it has to come after them, and before anything
// transparent that should blend over the sky.
void GlesBackend::drawSky() {
    State& s = *m_state;
    const PassState& pass = s.pass;
    // The horizon at or above the top: the whole sky is the horizon colour the pass was cleared to.
    if (pass.horizonY >= 0.999f) return;
    // At the far plane behind the depth test: only pixels no opaque mesh covered are shaded.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth is exactly 1, and so is that of a cleared pixel: with GL_LESS it would be
    // rejected everywhere.
    glDepthFunc(GL_LEQUAL);
    // Depth writes stay off as the sky adds nothing to the cleared depth; they are turned on again
    // at the end.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    s.setBlend(false);
    const SkyProgram& sky = s.counting() ? s.count.sky : s.sky;
    glUseProgram(sky.id);
    setColor3(sky.top, pass.skyTop);
    setColor3(sky.horizon, pass.skyHorizon);
    glUniform1f(sky.horizonY, pass.horizonY);
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++s.drawCalls;
    s.triangles += 2;
    glDepthMask(GL_TRUE);
}

// Draws the list in the order given, grouping only neighbours, so sorting (opaque before
// transparent, equal meshes side by side) is up to the caller. Instance data for the whole list is
// uploaded once; each run then picks its program, points the attributes at its part of the buffer
// and makes one instanced call.
void GlesBackend::drawMeshes(const std::vector<MeshDraw>& draws) {
    State& s = *m_state;
    const PassState& pass = s.pass;
    // The pass's values go into a program the first time a run of this call uses it.
    bool litReady = false, litTexturedReady = false, bakedReady = false;
    // Selects a program and, the first time in this call, fills in the pass's values. Uniforms
    // stay with a program when another is in use, so coming back to it costs only glUseProgram. A
    // uniform the program lacks has location -1 and is skipped by GL.
    auto use = [&](const LitProgram& p, bool& ready) {
        glUseProgram(p.id);
        if (ready) return;
        ready = true;
        glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(pass.view));
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(pass.projection));
        // The inverse projection turns a clip position back into the camera-space one; its third
        // row alone gives z, the depth the fog runs on. No division by w is needed, because
        // gl_Position has not been divided yet.
        const Vec4 eyeDepth = glm::row(glm::inverse(pass.projection), 2);
        glUniform4f(p.eyeDepth, eyeDepth.x, eyeDepth.y, eyeDepth.z, eyeDepth.w);
        glUniform3f(p.lightDirection, pass.lightDirection.x, pass.lightDirection.y, pass.lightDirection.z);
        setColor3(p.lightColor, pass.lightColor);
        setColor3(p.ambient, pass.ambient);
        setFog(p.fog, p.fogColor, pass.fog);
        glUniform1i(p.texture, 0);
    };
    const LitProgram& lit = s.counting() ? s.count.lit : s.lit;
    const LitProgram& litTextured = s.counting() ? s.count.litTextured : s.litTextured;
    const BakedProgram& bakedProgram = s.counting() ? s.count.baked : s.baked;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Triangles wind with their outward normal by the right-hand rule; seen through the left-handed
    // camera that is clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // Instance data for every draw at once, then one call per run sharing mesh, texture and state.
    s.instances.clear();
    // Multiplied once here and then once a draw. Baked meshes get the model matrix alone, since
    // their shader needs the world position for its light.
    const Mat4 viewProjection = pass.projection * pass.view;
    for (const MeshDraw& d : draws) {
        glm::mat3 n = glm::transpose(glm::inverseTranspose(glm::mat3(d.model)));
        s.instances.push_back({d.vertexAnimation ? d.model : viewProjection * d.model,
                               {n[0], n[1], n[2]},
                               d.color,
                               d.emission,
                               d.shader == ShaderKind::Unlit ? 0.0f : 1.0f,
                               Vec4(d.progress, d.animLength, d.gloss, 0),
                               d.specular});
    }
    // One upload for the list: instance i is draw i, which is why a run's first index serves as
    // its place in the buffer too.
    s.instanceVbo.upload(GL_ARRAY_BUFFER, s.instances.data(), s.instances.size() * sizeof(MeshInstance));

    // -1 matches neither state, so the first run sets both whatever earlier drawing left behind.
    int blend = -1, cull = -1;
    std::size_t first = 0;
    while (first < draws.size()) {
        const MeshDraw& d = draws[first];
        std::size_t end = first + 1;
        // Colour, placement, gloss and lit or unlit are left out of the comparison because they
        // travel with the instance. Draws of meshes A A B A make three calls, of 2, 1 and 1
        // instances.
        while (end < draws.size() && draws[end].mesh == d.mesh && draws[end].texture == d.texture &&
               draws[end].transparent == d.transparent && draws[end].doubleSided == d.doubleSided &&
               draws[end].vertexAnimation == d.vertexAnimation)
            ++end;
        // Draws without a mesh are passed over, though they keep their places in the instance
        // buffer and so the later indices still fit.
        if (!d.mesh) {
            first = end;
            continue;
        }
        if (int(d.transparent) != blend) {
            blend = int(d.transparent);
            s.setBlend(d.transparent);
            // Transparent surfaces are tested against depth but do not write it, or one would hide
            // another drawn behind it later.
            glDepthMask(d.transparent ? GL_FALSE : GL_TRUE);
        }
        if (int(!d.doubleSided) != cull) {
            cull = int(!d.doubleSided);
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        bool flat = false; // the untextured program: triangles may share vertices
        if (const VertexAnimation* baked = d.vertexAnimation) {
            use(bakedProgram, bakedReady);
            // The camera's position in the world is the translation column of the inverse view
            // matrix.
            const Vec3 eye = glm::inverse(pass.view)[3];
            glUniform3f(bakedProgram.eye, eye.x, eye.y, eye.z);
            // Fetched before unit 1 is selected: a first upload binds its texture to the active
            // unit, and the wanted binding follows.
            GpuAnimation& gpu = s.animationFor(*baked);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            // The positions use unit 1, as unit 0 holds the material's texture.
            glUniform1i(bakedProgram.positions, 1);
            glUniform3i(bakedProgram.layout, baked->vertexCount(), baked->frameCount(), gpu.width);
            glUniform1f(bakedProgram.framesPerSecond, baked->framesPerSecond());
        } else if (State::usableTexture(d.texture)) {
            use(litTextured, litTexturedReady);
        } else {
            use(lit, litReady);
            // Only the untextured lit program may use the shared vertices. The textured one needs
            // each corner's own coordinates, and the baked one reads gl_VertexID as the place in
            // the list, which indexing would change.
            flat = true;
        }
        GpuMesh& mesh = s.meshFor(*d.mesh);
        glActiveTexture(GL_TEXTURE0);
        // The baked program samples a texture even when the draw has none and then gets the white
        // texel; the untextured program ignores the binding.
        glBindTexture(GL_TEXTURE_2D, s.textureFor(d.texture));
        const GLsizei instances = GLsizei(end - first);
        if (flat && s.flatCopy(*d.mesh, mesh)) {
            glBindVertexArray(mesh.flatVao);
            // Must follow the binding of the vertex array that is about to be drawn, as the
            // pointers are stored in it. Both of a mesh's arrays get them this way at each use.
            pointInstances(s.instanceVbo.id, first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.flatIndices, GL_UNSIGNED_SHORT, nullptr, instances);
        } else {
            glBindVertexArray(mesh.vao);
            pointInstances(s.instanceVbo.id, first);
            glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.count, instances);
        }
        ++s.drawCalls;
        // Counted from the plain list in either case; indexing shares vertices but leaves the
        // number of triangles alone.
        s.triangles += int(mesh.count / 3 * instances);
        s.binned(int(mesh.count / 3 * instances));
        first = end;
    }
    // A transparent last run leaves depth writes off, and the next clear would then not touch the
    // depths.
    glDepthMask(GL_TRUE);
}

// Draws the particles in the order given as one blended call, using the camera and fog of the
// current pass.
void GlesBackend::drawParticles(const std::vector<ParticleQuad>& particles) {
    State& s = *m_state;
    const PassState& pass = s.pass;
    s.particleVertices.clear();
    // Two triangles written out as six corners, so no index buffer is needed. The corner goes to
    // the shader together with the size and is turned into an offset there.
    static const Vec2 kCorners[6] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const ParticleQuad& q : particles)
        for (const Vec2& corner : kCorners)
            s.particleVertices.push_back({q.centre, Vec3(corner, q.size), q.color, float(q.shape)});
    // Nothing to draw: returns before any GL state is changed.
    if (s.particleVertices.empty()) return;
    const ParticleProgram& program = s.counting() ? s.count.particle : s.particle;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.view, 1, GL_FALSE, glm::value_ptr(pass.view));
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(pass.projection));
    setFog(program.fog, program.fogColor, pass.fog);
    glBindVertexArray(s.particleVao);
    s.particleVbo.upload(GL_ARRAY_BUFFER, s.particleVertices.data(),
                         s.particleVertices.size() * sizeof(ParticleVertex));
    glEnable(GL_DEPTH_TEST);
    // Meshes in front hide particles through the depth test, but particles do not write depth, so
    // they cannot cut holes in one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    s.setBlend(true);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(s.particleVertices.size()));
    ++s.drawCalls;
    s.triangles += int(s.particleVertices.size() / 3);
    glDepthMask(GL_TRUE);
}

// Draws the interface on the screen over whatever is there, in list order, without depth. It works
// from the screen area given to beginFrame and does not use the pass.
void GlesBackend::drawUi(const UiDrawList& list) {
    State& s = *m_state;
    if (list.quads.empty()) return;
    s.uiVertices.clear();
    for (const UiQuad& q : list.quads) {
        // Decided by the same test that textureFor makes, so a quad marked as textured finds its
        // own texture bound and not the white one.
        float textured = s.usableTexture(q.texture) ? 1.0f : 0.0f;
        for (int k = 0; k < 4; ++k)
            s.uiVertices.push_back({q.corners[k], q.uvs[k], q.color, textured});
    }
    s.bindScreen();
    GLint full[4];
    // The whole logical screen in framebuffer pixels: the viewport here, and the scissor of quads
    // without a clip.
    s.screenRect({0, 0, s.screen.logicalSize.x, s.screen.logicalSize.y}, full);
    glViewport(full[0], full[1], full[2], full[3]);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    s.setBlend(true);
    const UiProgram& ui = s.counting() ? s.count.ui : s.ui;
    glUseProgram(ui.id);
    glUniform2f(ui.screen, s.screen.logicalSize.x, s.screen.logicalSize.y);
    glUniform1i(ui.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // Grown before the draw, since a list longer than the index buffer covers would read past its
    // end.
    s.ensureUiIndices(list.quads.size());
    glBindVertexArray(s.uiVao);
    s.uiVbo.upload(GL_ARRAY_BUFFER, s.uiVertices.data(), s.uiVertices.size() * sizeof(UiVertex));

    // One draw per run of quads sharing a clip rectangle and a texture (untextured quads fit any run).
    std::size_t first = 0;
    while (first < list.quads.size()) {
        const UiQuad& head = list.quads[first];
        const Texture* texture = nullptr;
        std::size_t end = first;
        // The run goes on while the clip stays the same and no second texture turns up. With one
        // clip and the textures A, none, A, B, the first three quads go together and B starts the
        // next run. `end` moves past the head at once, as it matches its own clip, so the outer
        // loop always advances.
        for (; end < list.quads.size() && list.quads[end].clip == head.clip; ++end) {
            const Texture* t = s.usableTexture(list.quads[end].texture) ? list.quads[end].texture : nullptr;
            if (t && texture && t != texture) break;
            // Untextured quads at the start leave it null, and the first textured one then decides
            // the run's texture.
            if (t) texture = t;
        }
        GLint clip[4];
        // A negative clip width means the quad is not clipped.
        if (head.clip.z >= 0) {
            s.screenRect({head.clip.x, head.clip.y, head.clip.z, head.clip.w}, clip);
        } else {
            std::copy(full, full + 4, clip);
        }
        glEnable(GL_SCISSOR_TEST);
        // A negative width or height is an error to glScissor and would leave the previous clip in
        // force; 0 draws nothing.
        glScissor(clip[0], clip[1], std::max(clip[2], 0), std::max(clip[3], 0));
        glBindTexture(GL_TEXTURE_2D, s.textureFor(texture));
        // Six indices a quad, so the run begins first x 6 indices into the buffer, given in bytes:
        // quad 10 starts at byte 240.
        glDrawElements(GL_TRIANGLES, GLsizei((end - first) * 6), GL_UNSIGNED_INT,
                       (void*)(first * 6 * sizeof(std::uint32_t)));
        ++s.drawCalls;
        s.triangles += int((end - first) * 2);
        first = end;
    }
    glDepthMask(GL_TRUE);
}

// Ends the frame: stops an overdraw count that was under way and, every 60th frame, frees GPU
// copies that have gone unused.
void GlesBackend::endFrame() {
    State& s = *m_state;
    glBindVertexArray(0);
    if (s.count.drawing) {
        // Cleared before bindScreen, which would otherwise bind the count's buffer again instead
        // of the window's.
        s.count.drawing = false;
        s.bindScreen();
    }
    // With a look only every 60 frames, a copy goes between 601 and 660 frames after its last use.
    // If its owner is drawn again later, the copy is simply made anew.
    if (s.frame % 60 != 0) return;
    // Free GPU copies nobody drew for a while (their owners may be gone).
    for (auto it = s.meshes.begin(); it != s.meshes.end();) {
        if (s.frame - it->second.lastUsed > kEvictAfterFrames) {
            it->second.release();
            it = s.meshes.erase(it);
        } else {
            ++it;
        }
    }
    evictTextures(s.textures, s.frame);
    evictTextures(s.animations, s.frame);
}

// Copies a rectangle of a target into `out`, rows from the top, with x and y counted from the
// target's bottom left. It waits for the drawing to finish, as glReadPixels does. The screen is
// bound again afterwards, so a pass into a target has to be begun again after it.
bool GlesBackend::readTarget(RenderTarget& target, int x, int y, int width, int height, Texture& out) {
    State& s = *m_state;
    GlTarget* gl = s.targetFor(target);
    // The scissor limits the destination of a blit as well, and one left from a pass would cut the
    // copy short.
    glDisable(GL_SCISSOR_TEST);
    if (gl->samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gl->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl->resolveFbo);
        // Resolves the whole target, since a multisampled blit in OpenGL ES needs the same
        // rectangle on both sides.
        glBlitFramebuffer(0, 0, target.width(), target.height(), 0, 0, target.width(), target.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->resolveFbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
    }
    s.readBound(x, y, width, height, out);
    s.bindScreen();
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log::errorf("GLES: reading the render target back failed (error 0x", std::hex, error, ")");
        return false;
    }
    return true;
}

// Copies the screen area, without the margins around it, into `out`. During a counted frame
// bindScreen leads to the count's buffer, so that is what would be read.
bool GlesBackend::readScreen(Texture& out) {
    State& s = *m_state;
    GLint rect[4];
    s.screenRect({0, 0, s.screen.logicalSize.x, s.screen.logicalSize.y}, rect);
    // Before the first beginFrame, or with the window reduced to nothing, there may be no pixels
    // to ask for.
    if (rect[2] <= 0 || rect[3] <= 0) {
        log::error("GLES: the screen has no area to read");
        return false;
    }
    s.bindScreen();
    glDisable(GL_SCISSOR_TEST);
    // Asked of the framebuffer bound just above, so it tells whether this screen is multisampled.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    GLuint fbo = 0, color = 0;
    if (sampleBuffers > 0) {
        // A multisampled window cannot be read directly: resolve into a buffer of the window's format.
        GLint alphaBits = 0;
        // A multisampled blit also requires matching colour formats, so the buffer has alpha only
        // if the window has.
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        // (A multisampled blit must keep its rectangle in place, hence the buffer reaching the origin.)
        GLint right = rect[0] + rect[2], top = rect[1] + rect[3];
        glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, right, top);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBlitFramebuffer(rect[0], rect[1], right, top, rect[0], rect[1], right, top, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        // Makes the resolved copy the one readBound reads from; the window was the read
        // framebuffer until here.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        s.readBound(rect[0], rect[1], rect[2], rect[3], out);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        s.bindScreen();
    } else {
        s.readBound(rect[0], rect[1], rect[2], rect[3], out);
    }
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log::errorf("GLES: reading the screen back failed (error 0x", std::hex, error, ")");
        return false;
    }
    return true;
}

// Blocks until GL has carried out the commands given so far.
void GlesBackend::finish() {
    glFinish();
}

int GlesBackend::handOverTriangles() const {
    return m_state->handOverTriangles;
}

// 0 turns handing over off, and a negative number counts as 0.
void GlesBackend::setHandOverTriangles(int triangles) {
    m_state->handOverTriangles = std::max(0, triangles);
}

// Asks for the next frame to be counted. That frame has to run from beginFrame to endFrame before
// finishOverdrawCount has a result, and it does not appear in the window. The extra programs are
// built at the first request, so drawing without a count does not pay for them.
void GlesBackend::startOverdrawCount() {
    State& s = *m_state;
    if (!s.count.build()) {
        log::error("GLES: the overdraw count's programs do not build; nothing is counted");
        return;
    }
    s.count.requested = true;
}

// Returns the average number of fragments drawn per pixel of the screen area, or -1 if no frame
// was counted. A request that has not started yet is dropped. To be called after endFrame and
// before the next beginFrame, which would replace the screen area used here.
double GlesBackend::finishOverdrawCount() {
    State& s = *m_state;
    s.count.requested = false;
    if (!s.count.counted) return -1;
    s.count.counted = false;
    GLint rect[4];
    s.screenRect({0, 0, s.screen.logicalSize.x, s.screen.logicalSize.y}, rect);
    if (rect[2] <= 0 || rect[3] <= 0) return -1;
    Texture counts;
    glBindFramebuffer(GL_FRAMEBUFFER, s.count.fbo);
    glDisable(GL_SCISSOR_TEST);
    s.readBound(rect[0], rect[1], rect[2], rect[3], counts);
    s.bindScreen();
    double fragments = 0;
    // Red alone is summed, as the four channels hold the same count.
    for (std::size_t i = 0; i < counts.pixels.size(); i += 4)
        fragments += counts.pixels[i]; // 255 at most a pixel: far beyond any frame worth drawing
    // On a 200 x 100 area, 50000 fragments give 2.5.
    return fragments / (double(rect[2]) * double(rect[3]));
}

} // namespace engine

namespace engine {

// Tells whether sampled targets can be drawn into on this device, worked out at the first call and
// remembered. That call binds the screen, so it belongs outside a pass into a target.
bool GlesBackend::supportsPostEffects() {
    State& s = *m_state;
    if (s.postEffectsWork < 0) {
        // GLES 3 and WebGL 2 have depth textures; whether a colour and depth texture make a complete
        // framebuffer here is the device's to say, so try a small one.
        RenderTarget probe(4, 4, 24, RenderTarget::Sampled{});
        // The probe's GL objects belong to it and go when it leaves this block.
        GlTarget* gl = s.targetFor(probe);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        s.bindScreen();
        bool clean = glGetError() == GL_NO_ERROR;
        s.postEffectsWork = complete && clean ? 1 : 0;
        if (!s.postEffectsWork) log::error("GLES: colour and depth textures make no framebuffer here");
    }
    return s.postEffectsWork == 1;
}

// Returns the number to pass in PostEffectPass::program, or 0 if the shader did not build.
// Programs are told apart by key alone: a second body under a known key gets the first one's
// program.
int GlesBackend::postEffectProgram(std::string_view key, const std::string& fragmentBody) {
    State& s = *m_state;
    // A failed build stays in the list with id 0, so asking again, perhaps every frame, neither
    // compiles nor logs a second time.
    for (std::size_t i = 0; i < s.postPrograms.size(); ++i)
        if (s.postPrograms[i].key == key) return s.postPrograms[i].id ? int(i) + 1 : 0;
    PostProgram p;
    p.key = std::string(key);
    p.id = link(kPostVertex, std::string(kPostHeader) + fragmentBody, p.key.c_str());
    if (p.id) p.locate();
    s.postPrograms.push_back(std::move(p));
    return s.postPrograms.back().id ? int(s.postPrograms.size()) : 0;
}

// Runs one effect over the viewport: reads the source's colour and depth textures and writes to
// the destination. It draws nothing if the program's number is unknown or the source has no colour
// texture, which is the case for a target that is not sampled or was not drawn yet.
void GlesBackend::drawPostEffect(const PostEffectPass& pass) {
    State& s = *m_state;
    if (pass.program <= 0 || std::size_t(pass.program) > s.postPrograms.size() || !pass.source) return;
    const PostProgram& p = s.postPrograms[std::size_t(pass.program) - 1];
    auto* source = dynamic_cast<GlTarget*>(pass.source->backendState());
    auto* depth = pass.depth ? dynamic_cast<GlTarget*>(pass.depth->backendState()) : nullptr;
    if (!p.id || !source || !source->colorTexture) return;

    // Binds the destination before the textures: making a new target binds textures of its own and
    // would displace them.
    s.bindViewport(pass.destination, pass.viewport);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (s.counting()) {
        // Counted as the one fragment a pixel it shades (the picture under it was drawn uncounted).
        s.setBlend(true);
        glUseProgram(s.count.sky.id);
        // With the horizon at -1 the sky's two triangles cover the whole viewport, which makes the
        // counting sky program a plain full-screen count.
        glUniform1f(s.count.sky.horizonY, -1.0f);
        glBindVertexArray(s.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++s.drawCalls;
        s.triangles += 2;
        s.setBlend(false);
        // This branch returns early, so it has to restore depth writes itself.
        glDepthMask(GL_TRUE);
        return;
    }
    if (pass.blendOver) {
        glEnable(GL_BLEND);
        // The effect's output is premultiplied here, so its colour is added as it is: multiplying
        // by alpha again would darken soft edges.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }

    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source->colorTexture);
    glUniform1i(p.color, 0);
    glActiveTexture(GL_TEXTURE1);
    // Without a depth texture the white texel is read instead, so sceneDepth gives 1 and every
    // pixel counts as lying at the far plane.
    glBindTexture(GL_TEXTURE_2D, depth && depth->depthTexture ? depth->depthTexture : s.white);
    glUniform1i(p.depth, 1);
    glActiveTexture(GL_TEXTURE0);
    glUniform4f(p.clip, pass.nearPlane, pass.farPlane, pass.premultiplied ? 1.0f : 0.0f, 0.0f);
    glUniformMatrix4fv(p.inverseProjection, 1, GL_FALSE, glm::value_ptr(pass.inverseProjection));
    glUniformMatrix4fv(p.cameraToWorld, 1, GL_FALSE, glm::value_ptr(pass.cameraToWorld));
    // Applied after the built-in values and while the program is in use, as glUniform calls act on
    // the current program.
    if (pass.params)
        for (const PostEffectParam& param : *pass.params)
            p.set(param);
    glBindVertexArray(s.emptyVao);
    // One triangle with corners at -1 and 3 covers the viewport, and the parts outside are clipped
    // away. Unlike two triangles it has no diagonal along which pixels are shaded twice.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.drawCalls;
    ++s.triangles;
    glActiveTexture(GL_TEXTURE1);
    // Takes the depth texture off unit 1, so it is not left bound there when its target is drawn
    // into again, then goes back to unit 0.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    s.setBlend(false);
    glDepthMask(GL_TRUE);
}

} // namespace engine

#pragma once
// How a surface is shaded: a shader kind and named colour and float properties, optionally a texture
// and a baked vertex animation. Several renderers share one material; a renderer's property block
// overrides its values for that renderer alone (see material_property_block.h).
//
// Colour properties the shaders read: "_Color" (base colour, multiplies the texture),
// "_EmissionColor" (added after lighting; black = none), "_Tint" (the sky's colour at the top),
// "_HorizonColor" (the sky's colour at the bottom; a lighter tint when unset).
// The vertex-animation shader also reads "_SpecularColor" (highlight colour; black = none) and the
// floats "_Progress" (0 .. 1 through the animation), "_AnimLen" (seconds of baked motion that progress
// 0 .. 1 spans) and "_Gloss" (0 .. 1, how tight the highlight is).

#include "engine/core/math.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct Texture;
class VertexAnimation;

enum class ShaderKind {
    Lit,             // directional light, ambient, fog
    Unlit,           // flat colour and fog, no light
    Sky,             // the background gradient; used as the scene's sky material
    VertexAnimation, // lit, vertices moved by the material's baked animation at "_Progress"
};

// Draw queues as game editors number them: opaque below 2500, transparent from there on.
namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
} // namespace render_queue

// A small ordered set of named values (materials and property blocks keep colours and floats in them).
template <class Value>
class NamedValues {
public:
    void set(std::string_view name, const Value& value) {
        for (auto& [key, stored] : m_entries) {
            if (key == name) {
                stored = value;
                return;
            }
        }
        m_entries.emplace_back(std::string(name), value);
    }
    // Whether `name` is set, and its value in `out` when it is.
    bool get(std::string_view name, Value& out) const {
        for (const auto& [key, stored] : m_entries) {
            if (key == name) {
                out = stored;
                return true;
            }
        }
        return false;
    }
    bool has(std::string_view name) const {
        Value ignored{};
        return get(name, ignored);
    }
    void clear() { m_entries.clear(); }
    void reserve(std::size_t entries) { m_entries.reserve(entries); }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

private:
    std::vector<std::pair<std::string, Value>> m_entries;
};

using ColorProperties = NamedValues<Color>;
using FloatProperties = NamedValues<float>;

class Material {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);

    const std::string& name() const { return m_name; }
    ShaderKind shader() const { return m_shader; }
    void setShader(ShaderKind shader) { m_shader = shader; }

    // "_Color" is white and "_EmissionColor" black until set.
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& color) { setColor("_Color", color); }
    void setColor(std::string_view name, const Color& color) { m_colors.set(name, color); }
    // The named colour; when unset, defaultColor(name).
    Color getColor(std::string_view name) const;
    // White for "_Color", black with alpha 0 for every other name.
    static Color defaultColor(std::string_view name);
    bool hasColor(std::string_view name) const { return m_colors.has(name); }
    const ColorProperties& colors() const { return m_colors; }

    // Named floats; 0 when unset.
    void setFloat(std::string_view name, float value) { m_floats.set(name, value); }
    float getFloat(std::string_view name) const;
    bool hasFloat(std::string_view name) const { return m_floats.has(name); }
    const FloatProperties& floats() const { return m_floats; }

    // Optional texture multiplied by "_Color"; the material shares it, the caller keeps it alive.
    std::shared_ptr<const Texture> texture() const { return m_texture; }
    void setTexture(std::shared_ptr<const Texture> texture) { m_texture = std::move(texture); }

    // The baked vertex animation the VertexAnimation shader plays: renderers with this material draw
    // the animation's own mesh, posed at their "_Progress".
    const std::shared_ptr<const VertexAnimation>& vertexAnimation() const { return m_vertexAnimation; }
    void setVertexAnimation(std::shared_ptr<const VertexAnimation> animation) {
        m_vertexAnimation = std::move(animation);
    }

    // Draw queue (render_queue); from kTransparent on the material blends by its alpha and draws
    // after the opaque ones, back to front.
    int renderQueue() const { return m_renderQueue; }
    void setRenderQueue(int queue) { m_renderQueue = queue; }
    bool transparent() const { return m_renderQueue >= 2500; }

    // Draw both sides of each triangle (planes seen from below, leaves, flags).
    bool doubleSided() const { return m_doubleSided; }
    void setDoubleSided(bool both) { m_doubleSided = both; }

private:
    std::string m_name;
    ShaderKind m_shader;
    ColorProperties m_colors;
    FloatProperties m_floats;
    std::shared_ptr<const Texture> m_texture;
    std::shared_ptr<const VertexAnimation> m_vertexAnimation;
    int m_renderQueue = render_queue::kGeometry;
    bool m_doubleSided = false;
};

} // namespace engine

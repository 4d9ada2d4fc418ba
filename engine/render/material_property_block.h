#pragma once
// Per-renderer overrides: a renderer with a block draws with the block's colours and floats in place
// of its material's, so one character's glow (or one flag's place in its wave) never touches another
// sharing the same material.

#include "engine/render/material.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void setColor(std::string_view name, const Color& color) { m_colors.set(name, color); }
    // Whether the block sets `name`; its colour in `out` when it does.
    bool getColor(std::string_view name, Color& out) const { return m_colors.get(name, out); }
    bool hasColor(std::string_view name) const { return m_colors.has(name); }
    void setFloat(std::string_view name, float value) { m_floats.set(name, value); }
    bool getFloat(std::string_view name, float& out) const { return m_floats.get(name, out); }
    bool hasFloat(std::string_view name) const { return m_floats.has(name); }
    void clear() {
        m_colors.clear();
        m_floats.clear();
    }
    bool empty() const { return m_colors.empty() && m_floats.empty(); }
    // Room for this many colours and as many floats: a block copied into from renderers' blocks again and
    // again (a flash, a tint) then never grows while a level is played.
    void reserve(std::size_t entries) {
        m_colors.reserve(entries);
        m_floats.reserve(entries);
    }

private:
    ColorProperties m_colors;
    FloatProperties m_floats;
};

} // namespace engine

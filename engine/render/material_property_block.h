#pragma once
// Per-renderer colour overrides: a renderer with a block draws with the block's colours in place of
// its material's, so one character's glow never touches another sharing the same material.

#include "engine/render/material.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void setColor(std::string_view name, const Color& color) { m_colors.set(name, color); }
    // Whether the block sets `name`; its colour in `out` when it does.
    bool getColor(std::string_view name, Color& out) const { return m_colors.get(name, out); }
    bool hasColor(std::string_view name) const { return m_colors.has(name); }
    void clear() { m_colors.clear(); }
    bool empty() const { return m_colors.empty(); }

private:
    ColorProperties m_colors;
};

} // namespace engine

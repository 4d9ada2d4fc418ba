#include "engine/render/material.h"

namespace engine {

void ColorProperties::set(std::string_view name, const Color& color) {
    for (auto& [key, value] : m_entries) {
        if (key == name) {
            value = color;
            return;
        }
    }
    m_entries.emplace_back(std::string(name), color);
}

bool ColorProperties::get(std::string_view name, Color& out) const {
    for (const auto& [key, value] : m_entries) {
        if (key == name) {
            out = value;
            return true;
        }
    }
    return false;
}

bool ColorProperties::has(std::string_view name) const {
    Color ignored;
    return get(name, ignored);
}

Material::Material(std::string name, ShaderKind shader) : m_name(std::move(name)), m_shader(shader) {}

Color Material::getColor(std::string_view name) const {
    Color c;
    return m_colors.get(name, c) ? c : defaultColor(name);
}

Color Material::defaultColor(std::string_view name) {
    return name == "_Color" ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0};
}

} // namespace engine

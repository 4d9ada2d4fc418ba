/*
 * Looks up a material's named colours and floats, giving a fixed default for a name that was never
 * set, so that callers need no check of their own.
 */
#include "engine/render/material.h"

namespace engine {

Material::Material(std::string name, ShaderKind shader) : m_name(std::move(name)), m_shader(shader) {}

Color Material::getColor(std::string_view name) const {
    Color c;
    return m_colors.get(name, c) ? c : defaultColor(name);
}

float Material::getFloat(std::string_view name) const {
    float v = 0;
    return m_floats.get(name, v) ? v : 0.0f;
}

Color Material::defaultColor(std::string_view name) {
    return name == "_Color" ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0};
}

} // namespace engine

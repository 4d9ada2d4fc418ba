#pragma once
// Writes an engine::Texture (RGBA8, rows from the top) as a PNG file.

#include <string>

namespace engine {

struct Texture;

// False with an error line when the texture is empty or the file cannot be written.
bool writePng(const Texture& texture, const std::string& path);

} // namespace engine

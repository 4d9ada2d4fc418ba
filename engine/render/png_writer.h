#pragma once
// Writes an engine::Texture (RGBA8, rows from the top) as a PNG file, atomically through the FileSystem.

#include <string>

namespace engine {

class FileSystem;
struct Texture;

// False with an error line when the texture is empty or the file cannot be written (then no file, or
// the old one, is left at `path`).
bool writePng(FileSystem& fs, const Texture& texture, const std::string& path);

} // namespace engine

#pragma once
// Reads a PNG file back the way any viewer would, for drawing tests that check what was saved.

#include "engine/render/texture.h"

#include <string>

namespace test {

// Rows from the top, RGBA8; empty when the file does not decode.
engine::Texture loadPng(const std::string& path);

} // namespace test

// The WAV file format for the game's sound clips: 16-bit PCM, mono, little-endian, one data chunk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace soundgen {

// The whole file: the 44-byte RIFF/WAVE header followed by the samples.
std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate);

// Writes the file through a temporary beside it, so a failed run never leaves a truncated clip that
// looks finished. False, with `error` saying why, when it cannot.
bool writeWavFile(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate,
                  std::string& error);

} // namespace soundgen

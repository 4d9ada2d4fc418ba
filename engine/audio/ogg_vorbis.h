#pragma once
// Decoding an Ogg Vorbis stream in memory to 16-bit interleaved samples (stb_vorbis).

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// False when the bytes are no Vorbis stream that decodes; `samples` then stays empty.
bool decodeOggVorbis(std::span<const std::uint8_t> bytes, int& channels, int& sampleRate,
                     std::vector<std::int16_t>& samples);

} // namespace engine

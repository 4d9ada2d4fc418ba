#pragma once
// Builds WAV files in memory for audio tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

struct WavSpec {
    int formatTag = 1; // 1 PCM, 3 float
    int channels = 1;
    int rate = 44100;
    int bits = 16;
};

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
inline void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(tag[i]));
}
inline void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// A WAV with `frames` frames of silence-ish data (the byte pattern of `payload` repeated), and optionally an
// extra chunk before the data.
inline std::vector<std::uint8_t> makeWav(const WavSpec& s, std::size_t frames,
                                         const std::vector<std::uint8_t>& payload = {},
                                         bool extraChunk = false) {
    std::size_t dataBytes = frames * std::size_t(s.channels) * std::size_t(s.bits / 8);
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    put32(out, 0); // patched below
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, std::uint16_t(s.formatTag));
    put16(out, std::uint16_t(s.channels));
    put32(out, std::uint32_t(s.rate));
    put32(out, std::uint32_t(s.rate * s.channels * s.bits / 8));
    put16(out, std::uint16_t(s.channels * s.bits / 8));
    put16(out, std::uint16_t(s.bits));
    if (extraChunk) {
        putTag(out, "LIST");
        put32(out, 3);                               // odd: padded to 4
        for (std::uint8_t b : {'a', 'b', 'c', '\0'}) // three bytes and the pad
            out.push_back(b);
    }
    putTag(out, "data");
    put32(out, std::uint32_t(dataBytes));
    for (std::size_t i = 0; i < dataBytes; ++i)
        out.push_back(payload.empty() ? 0 : payload[i % payload.size()]);
    std::uint32_t riff = std::uint32_t(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

} // namespace test

// The WAV file format for the game's sound clips (see wav.h).

#include "tools/soundgen/wav.h"

#include "engine/io/file_system.h"

namespace soundgen {
namespace {

// The reference to an array of five accepts just four-character literals, because the terminating
// zero counts as the fifth; the loop stops before it, so it never reaches the file.
void put(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Writes the low `bytes` bytes of `value`, lowest first, whatever the host's byte order: 44100 is
// 0xAC44, so four bytes come out as 44 AC 00 00. `bytes` must not exceed 4, the width of `value`.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    constexpr std::uint32_t channels = 1, bytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes; one sample
    // gives 38.
    put(out, 36 + dataBytes, 4);
    put(out, "WAVE");
    put(out, "fmt ");
    put(out, 16, 4); // size of the format chunk
    put(out, 1, 2);  // PCM
    put(out, channels, 2);
    put(out, rate, 4);                             // samples per second
    put(out, rate * channels * bytesPerSample, 4); // bytes per second
    put(out, channels * bytesPerSample, 2);        // bytes per frame
    put(out, 8 * bytesPerSample, 2);               // bits per sample
    put(out, "data");
    put(out, dataBytes, 4);
    // Negative samples go out in two's complement: -2 becomes 0xFFFE, stored as FE FF.
    for (std::int16_t s : samples)
        put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

bool writeWavFile(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate,
                  std::string& error) {
    const std::vector<std::uint8_t> bytes = encodeWav(samples, sampleRate);
    engine::PosixFileSystem fs;
    // The view borrows `bytes` and carries an explicit length, since the data may hold zero bytes.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (engine::IoStatus written = engine::writeFileAtomic(fs, path.string(), text); !written) {
        error = written.reason();
        return false;
    }
    return true;
}

} // namespace soundgen

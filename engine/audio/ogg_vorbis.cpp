// The Vorbis decoder compiled once, in a file of its own: its macros reach no other code, and as a
// system header its own warnings stay quiet.

#include "engine/audio/ogg_vorbis.h"

#include <climits>
#include <cstdlib>
#include <stb/stb_vorbis.h>

namespace engine {

bool decodeOggVorbis(std::span<const std::uint8_t> bytes, int& channels, int& sampleRate,
                     std::vector<std::int16_t>& samples) {
    samples.clear();
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return false;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &sampleRate, &decoded);
    if (frames < 0 || !decoded || channels < 1) {
        std::free(decoded);
        return false;
    }
    samples.assign(decoded, decoded + std::size_t(frames) * std::size_t(channels));
    std::free(decoded);
    return true;
}

} // namespace engine

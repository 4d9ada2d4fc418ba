/*
 * Turns WAV or Ogg Vorbis bytes into a clip and puts off the decoding of WAV samples until they
 * are wanted. Bytes that begin with "OggS" are decoded whole at load and then pass the same checks
 * as samples handed in directly. Other bytes go to the WAV reader, which walks the chunks, checks
 * the format and keeps the file with the place of its samples. The first call to samples()
 * converts these to 16 bits and lets the file go. Both ways fix the frame count at construction,
 * so a clip's length is known without decoding.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/ogg_vorbis.h"
#include "engine/core/log.h"
#include "engine/io/file_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace engine {

namespace {

constexpr int kMaxChannels = 8;
// The lower limit also keeps the rate above zero, and AudioClip::length() divides by it.
constexpr int kMinRate = 1000, kMaxRate = 384000;

// Reading byte by byte works at any alignment. Each byte is widened to unsigned before the shift,
// because a top byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// A tag of 0 means that no format chunk has been read yet; fromWav tests for it after its walk.
struct Format {
    int tag = 0; // 1 integer PCM, 3 float
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// One sample of any supported encoding to 16 bits.
std::int16_t toInt16(const std::uint8_t* p, const Format& f) {
    if (f.tag == 3) {
        float v;
        std::memcpy(&v, p, 4); // WAV is little-endian, as are our targets
        // NaN would pass through the clamp and has no integer value to round to, so it becomes
        // silence, as do the infinities.
        if (!std::isfinite(v)) v = 0;
        // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.5 gives
        // 16384 after rounding.
        return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    switch (f.bits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0
        // and 255 becomes 32512.
        return std::int16_t((int(p[0]) - 128) << 8);
    case 16:
        return std::int16_t(le16(p));
    case 24:
        // Keeps the upper two of the three bytes; the lowest is cut off, not rounded. The 32-bit
        // case below does the same with its lower two.
        return std::int16_t(le16(p + 1));
    default:
        return std::int16_t(le16(p + 2));
    }
}

} // namespace

// The frame count is read from `samples` before the vector is moved away. This holds because
// m_frames is declared before m_samples in the class, and members are initialized in that order.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : m_name(std::move(name)), m_sampleRate(sampleRate), m_channels(channels),
      m_frames(samples.size() / std::size_t(channels)), m_samples(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Encoding encoding)
    : m_name(std::move(name)), m_sampleRate(sampleRate), m_channels(channels), m_frames(frames),
      m_encoding(std::move(encoding)) {}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
    // The channel count is checked before it is used as a divisor, so a count of 0 is rejected
    // without reaching the remainder.
    if (sampleRate < kMinRate || sampleRate > kMaxRate || channels < 1 || channels > kMaxChannels ||
        samples.size() % std::size_t(channels) != 0) {
        log::errorf("sound clip ", name, " has a bad format: ", sampleRate, " Hz, ", channels, " channels, ",
                    samples.size(), " samples");
        return nullptr;
    }
    // The constructors are private, so std::make_shared could not call them.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    // If several threads ask at once, one decodes and the others wait for it. Afterwards the
    // vector no longer changes, so the returned reference stays good for as long as the clip
    // lives.
    std::call_once(m_decoded, [this] {
        if (!m_encoding.file) return; // made from samples
        Format f;
        f.tag = m_encoding.tag;
        f.bits = m_encoding.bits;
        const std::uint8_t* data = m_encoding.file->data() + m_encoding.dataOffset;
        const std::size_t bytesPerSample = std::size_t(f.bits / 8);
        // Sized from the frame count, which fromWav worked out from the bytes really present, so
        // the loop stays inside the file and skips a partial last frame.
        m_samples.resize(m_frames * std::size_t(m_channels));
        for (std::size_t i = 0; i < m_samples.size(); ++i)
            m_samples[i] = toInt16(data + i * bytesPerSample, f);
        m_encoding = {}; // the samples are all there is to keep now
    });
    return m_samples;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(const std::vector<std::uint8_t>& bytes, std::string name) {
    return fromWav(FileBytes::held(bytes), std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::shared_ptr<const FileBytes> file, std::string name) {
    auto fail = [&](const char* why) {
        log::errorf("cannot read sound ", name, ": ", why);
        return nullptr;
    };
    // A null file becomes an empty view and fails the size test below like any other file that is
    // too short.
    const std::span<const std::uint8_t> bytes = file ? file->view() : std::span<const std::uint8_t>();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    Format f;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // Each chunk starts with a 4-byte name and a 4-byte size, and the loop needs both to be
    // present. That also keeps the subtraction for `available` from going below zero.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        std::size_t size = le32(chunk + 4);
        std::size_t available = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields below lie in the first 16 bytes of the chunk's body, which starts 8 bytes
            // after `chunk`.
            if (size < 16 || size > available) return fail("bad format chunk");
            f.tag = le16(chunk + 8);
            f.channels = le16(chunk + 10);
            f.rate = int(le32(chunk + 12));
            f.bits = le16(chunk + 22);
            if (f.tag == 0xFFFE && size >= 40) f.tag = le16(chunk + 8 + 24); // extensible: the sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available); // streamed files leave the size open
            // The walk ends at the samples, so the format chunk has to come before them; otherwise
            // the file is refused for having none.
            break;
        }
        if (size > available) break;
        // A chunk of 5 bytes moves on by 14: 8 for the header, 5 for the body and 1 for padding.
        // The check above has already stopped at a chunk that runs past the end.
        pos += 8 + size + (size & 1); // chunks are padded to even sizes
    }
    if (f.tag == 0) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    bool pcm = f.tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool flt = f.tag == 3 && f.bits == 32;
    if (!pcm && !flt) return fail("only PCM (8, 16, 24, 32 bits) and 32-bit float are read");
    if (f.channels < 1 || f.channels > kMaxChannels) return fail("bad channel count");
    if (f.rate < kMinRate || f.rate > kMaxRate) return fail("bad sample rate");

    // The checks above make this at least 1. For 16-bit stereo it is 4, so 1002 bytes of data give
    // 250 frames and the last 2 bytes are left out.
    std::size_t frameBytes = std::size_t(f.bits / 8) * std::size_t(f.channels);
    std::size_t frames = dataSize / frameBytes; // a partial last frame is dropped
    Encoding encoding;
    encoding.dataOffset = std::size_t(data - bytes.data());
    encoding.tag = f.tag;
    encoding.bits = f.bits;
    // The clip now shares ownership of the file, which keeps the bytes available until samples()
    // decodes them.
    encoding.file = std::move(file);
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), f.rate, f.channels, frames, std::move(encoding)));
}

std::shared_ptr<AudioClip> AudioClip::fromOgg(std::span<const std::uint8_t> bytes, std::string name) {
    // The upper limit is there because stb_vorbis takes the length of its input as an int.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0 ||
        bytes.size() > std::size_t(INT32_MAX)) {
        log::errorf("cannot read sound ", name, ": not an Ogg stream");
        return nullptr;
    }
    int channels = 0, rate = 0;
    std::vector<std::int16_t> samples;
    if (!decodeOggVorbis(bytes, channels, rate, samples)) {
        log::errorf("cannot read sound ", name, ": not an Ogg Vorbis stream that can be decoded");
        return nullptr;
    }
    return fromSamples(std::move(name), rate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::fromBytes(std::shared_ptr<const FileBytes> bytes, std::string name) {
    // Null or very short input falls through to the WAV reader, which logs the error.
    if (bytes && bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0)
        return fromOgg(bytes->view(), std::move(name));
    return fromWav(std::move(bytes), std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::fromBytes(const std::vector<std::uint8_t>& bytes, std::string name) {
    return fromBytes(FileBytes::held(bytes), std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::loadWavFile(FileSystem& fs, const std::string& path) {
    std::shared_ptr<const FileBytes> bytes;
    if (IoStatus read = fs.mapFile(path, bytes); !read) {
        log::errorf("cannot open sound ", path, " (", read.reason(), ")");
        return nullptr;
    }
    // Without a slash find_last_of returns npos, and adding 1 wraps it to 0, so the whole path is
    // kept. Only the last extension is cut off: "sfx/a.b.wav" gives "a.b".
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    // The content decides the format, not the extension, so an Ogg file can be loaded through here
    // as well.
    return fromBytes(std::move(bytes), std::move(name));
}

} // namespace engine

#pragma once
// A sound clip: 16-bit samples, interleaved by channel, with its rate and name.
// Loaded from WAV (PCM 8, 16, 24 or 32 bits, or 32-bit float; any channel count up to 8) or from Ogg
// Vorbis (stb_vorbis), so an artist can hand in compressed clips. A WAV clip's header is read and checked
// when it is loaded, its samples are decoded the first time something asks for them: a process that plays
// into no device (every headless run) only needs a clip's length, and never decodes the file's samples.

#include "engine/io/file_bytes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class FileSystem;

class AudioClip {
public:
    // Null, with an error line naming `name`, when the bytes are no WAV this reader takes.
    static std::shared_ptr<AudioClip> fromWav(std::shared_ptr<const FileBytes> bytes, std::string name);
    static std::shared_ptr<AudioClip> fromWav(const std::vector<std::uint8_t>& bytes, std::string name);
    // Null, with an error line naming `name`, when the bytes are no Ogg Vorbis stream.
    static std::shared_ptr<AudioClip> fromOgg(std::span<const std::uint8_t> bytes, std::string name);
    // Ogg Vorbis when the bytes begin as an Ogg stream does ("OggS"), else WAV.
    static std::shared_ptr<AudioClip> fromBytes(std::shared_ptr<const FileBytes> bytes, std::string name);
    static std::shared_ptr<AudioClip> fromBytes(const std::vector<std::uint8_t>& bytes, std::string name);
    // Read through `fs`; the clip's name is the file name without folder and extension.
    static std::shared_ptr<AudioClip> loadWavFile(FileSystem& fs, const std::string& path);
    // Null, with an error line, for a rate or channel count out of range or a partial last frame.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);

    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    // Decoded at the first call (from any thread); the file's bytes are let go then.
    const std::vector<std::int16_t>& samples() const;
    std::size_t frames() const { return m_frames; }
    // Seconds.
    double length() const { return double(frames()) / double(m_sampleRate); }

    // Where a WAV clip's samples are, for the decoding deferred to the first `samples()`.
    struct Encoding {
        std::shared_ptr<const FileBytes> file;
        std::size_t dataOffset = 0;
        int tag = 0; // 1 integer PCM, 3 float
        int bits = 0;
    };

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Encoding encoding);

    std::string m_name;
    int m_sampleRate;
    int m_channels;
    std::size_t m_frames;
    mutable std::once_flag m_decoded;
    mutable Encoding m_encoding; // empty once decoded, or for a clip made from samples
    mutable std::vector<std::int16_t> m_samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine

#pragma once
// A sound clip in memory: 16-bit samples, interleaved by channel, with its rate and name.
// Loaded from WAV (PCM 8, 16, 24 or 32 bits, or 32-bit float; any channel count up to 8) or from Ogg
// Vorbis (stb_vorbis), so an artist can hand in compressed clips.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileSystem;

class AudioClip {
public:
    // Null, with an error line naming `name`, when the bytes are no WAV this reader takes.
    static std::shared_ptr<AudioClip> fromWav(const std::vector<std::uint8_t>& bytes, std::string name);
    // Null, with an error line naming `name`, when the bytes are no Ogg Vorbis stream.
    static std::shared_ptr<AudioClip> fromOgg(const std::vector<std::uint8_t>& bytes, std::string name);
    // Ogg Vorbis when the bytes begin as an Ogg stream does ("OggS"), else WAV.
    static std::shared_ptr<AudioClip> fromBytes(const std::vector<std::uint8_t>& bytes, std::string name);
    // Read through `fs`; the clip's name is the file name without folder and extension.
    static std::shared_ptr<AudioClip> loadWavFile(FileSystem& fs, const std::string& path);
    // Null, with an error line, for a rate or channel count out of range or a partial last frame.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);

    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    const std::vector<std::int16_t>& samples() const { return m_samples; }
    std::size_t frames() const { return m_samples.size() / std::size_t(m_channels); }
    // Seconds.
    double length() const { return double(frames()) / double(m_sampleRate); }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
        : m_name(std::move(name)), m_sampleRate(sampleRate), m_channels(channels),
          m_samples(std::move(samples)) {}

    std::string m_name;
    int m_sampleRate;
    int m_channels;
    std::vector<std::int16_t> m_samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine

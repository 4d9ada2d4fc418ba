// Reading WAV and Ogg Vorbis files into clips.

#include "engine/audio/audio_clip.h"
#include "engine/io/file_system.h"
#include "tests/support/log_capture.h"
#include "wav_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

// Runs AudioClip's loaders over WAV bytes built in memory, a WAV written to the temporary folder
// and an Ogg file on disk. Input that can be read is judged by the clip's name, format, frame
// count and decoded 16-bit samples. Input that cannot be read must give a null clip and an error
// line, seen through LogCapture. Each test prepares its own input, so none depends on another
// having run.
TEST(AudioClip, ReadsTheEncodingsWeShipAndConvertsTo16Bits) {
    const struct {
        const char* name;
        test::WavSpec spec;
        // Lowest byte first, as WAV stores them. makeWav repeats these bytes through the whole
        // data chunk, so every sample has the same value: 00 00 80 is the 24-bit minimum, whose
        // top 16 bits are -32768.
        std::vector<std::uint8_t> firstSample; // bytes of one sample
        std::int16_t expected;
    } cases[] = {
        {"16-bit mono", {1, 1, 44100, 16}, {0x34, 0x12}, 0x1234},
        {"16-bit stereo", {1, 2, 22050, 16}, {0xFF, 0xFF}, -1},
        {"8-bit unsigned", {1, 1, 8000, 8}, {0xFF}, 127 << 8},
        {"24-bit", {1, 2, 48000, 24}, {0x00, 0x00, 0x80}, -32768},
        {"32-bit float", {3, 1, 44100, 32}, {0x00, 0x00, 0x00, 0x3F}, 16384}, // 0.5f
    };
    for (const auto& c : cases) {
        // The rates are all even, so the integer halving loses nothing: 22050 gives 11025 frames
        // and a length of exactly 0.5.
        std::size_t frames = std::size_t(c.spec.rate / 2); // half a second
        auto clip = AudioClip::fromWav(test::makeWav(c.spec, frames, c.firstSample), "beep");
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->name(), "beep");
        EXPECT_EQ(clip->channels(), c.spec.channels) << c.name;
        EXPECT_EQ(clip->sampleRate(), c.spec.rate) << c.name;
        EXPECT_EQ(clip->frames(), frames) << c.name;
        EXPECT_DOUBLE_EQ(clip->length(), 0.5) << c.name;
        // One step of slack lets a float be scaled by 32767 or by 32768: 0.5 becomes 16383.5 or
        // 16384.
        EXPECT_NEAR(clip->samples()[0], c.expected, 1) << c.name;
    }
}

// A WAV file large enough to be mapped: its length is known at once, its samples decoded when asked for,
// the same as from bytes in memory.
TEST(AudioClip, AMappedFileDecodesWhenTheSamplesAreFirstAskedFor) {
    const auto bytes = test::makeWav({1, 2, 44100, 16}, 44100, {0x34, 0x12});
    // 44100 frames of 4 bytes plus 44 bytes of headers make 176444 bytes. If the mapping threshold
    // rises past that, the test stops here instead of passing without a mapped file.
    ASSERT_GT(bytes.size(), engine::PosixFileSystem::kMapFrom);
    const std::string path = testing::TempDir() + "/mapped_clip.wav";
    {
        std::unique_ptr<engine::WritableFile> file;
        engine::PosixFileSystem files;
        ASSERT_TRUE(files.openForWrite(path, file));
        std::size_t written = 0;
        ASSERT_TRUE(file->write({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, written));
        ASSERT_EQ(written, bytes.size());
        ASSERT_TRUE(file->close());
    }
    engine::PosixFileSystem files;
    auto clip = AudioClip::loadWavFile(files, path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "mapped_clip");
    EXPECT_EQ(clip->frames(), 44100u);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    auto inMemory = AudioClip::fromWav(bytes, "same");
    EXPECT_EQ(clip->samples(), inMemory->samples());
    EXPECT_EQ(clip->samples()[0], 0x1234);
    // Equal addresses mean both calls hand out the same vector, not a fresh decode each time.
    EXPECT_EQ(&clip->samples(), &clip->samples()) << "decoded once";
    std::remove(path.c_str());
}

TEST(AudioClip, SkipsUnknownChunksIncludingOddSizedOnes) {
    // The extra chunk holds 3 bytes and a pad byte. A reader that skipped only 3 would look for
    // the next tag one byte early and never see "data".
    auto clip = AudioClip::fromWav(test::makeWav({}, 100, {}, true), "x");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 100u);
}

TEST(AudioClip, TruncatedDataKeepsTheWholeFramesThatArrived) {
    auto bytes = test::makeWav({1, 2, 44100, 16}, 100);
    // The header still promises 400 bytes but 394 remain. At 4 bytes a frame that is 98 whole
    // frames, and the 2 bytes left over are dropped.
    bytes.resize(bytes.size() - 6); // one and a half frames missing
    auto clip = AudioClip::fromWav(bytes, "cut");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 98u);
}

TEST(AudioClip, RefusesWhatItCannotReadWithAnErrorLine) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"not RIFF", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV file"},
        {"too short", {'R', 'I', 'F', 'F'}, "not a WAV file"},
        {"ADPCM", test::makeWav({2, 1, 44100, 4}, 10), "only PCM"},
        {"12-bit", test::makeWav({1, 1, 44100, 12}, 10), "only PCM"},
        {"no channels", test::makeWav({1, 0, 44100, 16}, 10), "bad channel count"},
        {"rate zero", test::makeWav({1, 1, 0, 16}, 10), "bad sample rate"},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so an error logged by an earlier row cannot satisfy this
        // one.
        test::LogCapture log;
        EXPECT_EQ(AudioClip::fromWav(c.bytes, c.name), nullptr) << c.name;
        EXPECT_TRUE(log.hasError(c.error)) << c.name;
    }
    auto noData = test::makeWav({}, 10);
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format make 36, so the cut falls
    // exactly where the data chunk would begin.
    noData.resize(36); // the format chunk alone
    test::LogCapture log;
    EXPECT_EQ(AudioClip::fromWav(noData, "fmt only"), nullptr);
    EXPECT_TRUE(log.hasError("no data chunk"));
    engine::PosixFileSystem files;
    EXPECT_EQ(AudioClip::loadWavFile(files, "/nonexistent/diamond.wav"), nullptr);
    EXPECT_TRUE(log.hasError("cannot open sound /nonexistent/diamond.wav"));
}

// An artist's compressed clip: half a second of a 440 Hz sine at 22050 Hz, mono, encoded by sox.
TEST(AudioClip, ReadsOggVorbisToo) {
    engine::PosixFileSystem files;
    const char* root = std::getenv("FROG_SOURCE_DIR");
    std::string path =
        std::string(root ? root : ".") + "/tests/engine/audio/fixtures/sine_440_half_second.ogg";
    auto clip = engine::AudioClip::loadWavFile(files, path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "sine_440_half_second");
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
    // A sine: loud in the middle, crossing zero about 440 times a second each way.
    int crossings = 0;
    std::int16_t peak = 0;
    const auto& s = clip->samples();
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Zero counts as positive, so a sample of exactly 0 cannot make one crossing count twice.
        // Two crossings a cycle over half a second of 440 Hz give 440.
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
        peak = std::max<std::int16_t>(peak, std::int16_t(std::abs(int(s[i]))));
    }
    EXPECT_NEAR(crossings, 440, 20);
    EXPECT_GT(peak, 8000);

    // Damaged: the stream cut after its first page, or garbage behind the Ogg mark.
    std::vector<std::uint8_t> bytes = *engine::readBytes(files, path, "sound");
    for (auto broken : {std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 60),
                        std::vector<std::uint8_t>{'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}}) {
        test::LogCapture log;
        // Both inputs begin with the Ogg mark, so the refusal has to come from reading the stream
        // and not from an unknown file type.
        EXPECT_EQ(engine::AudioClip::fromBytes(broken, "broken"), nullptr);
        EXPECT_FALSE(log.errors().empty());
    }
}

// The generated sound clips: every name the game plays becomes a valid, audible, click-free WAV of a
// fitting length, unlike the others, the same on every run, and sounding as it claims (a low croak, a
// rising win, a falling fail); the engine reads each back as written.

#include "engine/audio/audio_clip.h"
#include "tools/soundgen/clips.h"
#include "tools/soundgen/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using soundgen::kSampleRate;
using soundgen::Samples;

// Every clip the game plays, how long it may be and the peak it is levelled to for the mix: short
// effects, the result jingles and endings, and the music loop (which alone may start and end loud, as its
// ends meet).
struct Expected {
    const char* name;
    double minSeconds;
    double maxSeconds;
    // Measured against a full scale of 32767 and checked to within 0.1 dB.
    double peakDbfs;
    bool loops = false;
};
// The names must equal the generator's catalogue and the build's list exactly, so adding or
// removing a clip means changing this table too.
const Expected kExpected[] = {
    {"diamond", 0.15, 0.6, -11},
    {"xingxing", 0.15, 0.6, -8},
    {"qingwa", 0.15, 0.6, -8},
    {"clothes", 0.15, 0.6, -9},
    {"kiss1", 0.15, 0.6, -8},
    {"kiss2", 0.15, 0.6, -8},
    {"kiss3", 0.15, 0.6, -8},
    {"win", 0.8, 2.0, -8},
    {"fail", 0.8, 2.0, -7},
    {"coin", 0.15, 0.6, -15},
    {"image_capture", 0.15, 0.6, -10},
    {"start", 0.3, 1.0, -9},
    {"finish_walk", 0.8, 2.0, -10},
    {"ending_kiss", 1.0, 2.5, -9},
    {"ending_top", 1.5, 3.0, -9},
    {"bgm", 15.9, 16.1, -17, true},
};

// Each clip synthesised once for the whole test program.
const Samples& clip(const std::string& name) {
    // References into a std::map survive later insertions, so a returned clip stays valid while
    // others are added. A name that cannot be synthesised fails the running test once and is then
    // cached as an empty clip.
    static std::map<std::string, Samples> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto samples = soundgen::synthesise(name);
        EXPECT_TRUE(samples) << name;
        it = cache.emplace(name, samples ? std::move(*samples) : Samples{}).first;
    }
    return it->second;
}

// Assembles a little-endian number of up to four bytes: 0x44 0xAC gives 0xAC44, which is 44100.
// There is no bounds check, so callers test the size first.
std::uint32_t read(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(b[at + i]) << (8 * i);
    return v;
}

// A WAV file read as a player reads it: the RIFF size checked, chunks walked by their own sizes.
struct ParsedWav {
    std::string problem; // empty when the file is sound
    std::uint32_t format = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
    Samples samples;
};

ParsedWav failure(std::string problem) {
    ParsedWav w;
    w.problem = std::move(problem);
    return w;
}

// Returns at the first problem found, or at the data chunk, which has to come after the format
// chunk and be the last thing in the file.
ParsedWav parseWav(const std::vector<std::uint8_t>& b) {
    ParsedWav w;
    auto tag = [&](size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); };
    if (b.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") return failure("not a RIFF/WAVE file");
    // The RIFF size leaves out the tag and the size field itself, hence the 8.
    if (read(b, 4, 4) != b.size() - 8) return failure("RIFF size does not match the file");
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = read(b, at + 4, 4);
        if (at + 8 + size > b.size()) return failure(tag(at) + " chunk runs past the end");
        if (tag(at) == "fmt ") {
            if (size < 16) return failure("format chunk too short");
            w.format = read(b, at + 8, 2);
            w.channels = read(b, at + 10, 2);
            w.rate = read(b, at + 12, 4);
            w.byteRate = read(b, at + 16, 4);
            w.blockAlign = read(b, at + 20, 2);
            w.bits = read(b, at + 22, 2);
            haveFormat = true;
        } else if (tag(at) == "data") {
            if (!haveFormat) return failure("data before format");
            if (at + 8 + size != b.size()) return failure("data size does not match the bytes after it");
            for (size_t i = at + 8; i + 1 < at + 8 + size; i += 2) {
                // The cast restores the sign: the bytes FF FF read as 65535 and become -1.
                w.samples.push_back(static_cast<std::int16_t>(read(b, i, 2)));
            }
            return w;
        }
        // Chunks are padded to an even length that their size does not include: a size of 3 moves
        // on by 8 + 3 + 1 = 12 bytes.
        at += 8 + size + (size & 1);
    }
    return failure("no data chunk");
}

// Full scale gives 0, half of it about -6, and a level of 0 gives minus infinity.
double dbfs(double level) {
    return 20.0 * std::log10(level / 32767.0);
}

TEST(SoundClips, TheCatalogueAndTheBuildHoldEveryClipTheGamePlays) {
    std::set<std::string> expected, catalogue, built;
    for (const Expected& e : kExpected)
        expected.insert(e.name);
    for (const auto& info : soundgen::clipCatalogue()) {
        // Comparing sets would hide a duplicate, so each insertion is checked as it happens.
        EXPECT_TRUE(catalogue.insert(std::string(info.name)).second) << "twice: " << info.name;
        EXPECT_FALSE(info.sound.empty()) << info.name;
    }
    const std::string list = FROG_SOUND_CLIPS;
    // A missing comma is clamped to the end of the list, so the last name is taken too and `from`
    // then passes the end. For "a,b" it runs 0, 2, 4 and stops.
    for (size_t from = 0; from <= list.size();) {
        const size_t comma = std::min(list.find(',', from), list.size());
        built.insert(list.substr(from, comma - from));
        from = comma + 1;
    }
    EXPECT_EQ(catalogue, expected);
    EXPECT_EQ(built, catalogue) << "tools/soundgen/CMakeLists.txt must generate every clip";
    // A near miss of a real name must yield nothing rather than the closest clip.
    EXPECT_FALSE(soundgen::synthesise("diamonds"));
    EXPECT_FALSE(soundgen::synthesise(""));
}

TEST(SoundClips, EachIsAWellFormedWavOfAFittingLength) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const Samples samples = clip(e.name);
        // The bytes are checked twice, by the parser above and by the engine's loader, and both
        // must give back the same samples.
        const std::vector<std::uint8_t> bytes = soundgen::encodeWav(samples, kSampleRate);
        const ParsedWav wav = parseWav(bytes);
        ASSERT_EQ(wav.problem, "");
        EXPECT_EQ(wav.format, 1u); // PCM
        EXPECT_EQ(wav.channels, 1u);
        EXPECT_EQ(wav.rate, 44100u);
        EXPECT_EQ(wav.bits, 16u);
        EXPECT_EQ(wav.blockAlign, 2u);
        // 44100 samples a second times one channel of two bytes.
        EXPECT_EQ(wav.byteRate, 88200u);
        EXPECT_EQ(wav.samples, samples);
        // And the game's own loader reads it back sample for sample.
        const auto loaded = engine::AudioClip::fromWav(bytes, e.name);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->sampleRate(), kSampleRate);
        EXPECT_EQ(loaded->channels(), 1);
        EXPECT_EQ(loaded->samples(), samples);
        // With one channel the sample count divided by the rate is the duration: 70560 samples
        // last 1.6 s.
        const double seconds = double(samples.size()) / kSampleRate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
    }
}

TEST(SoundClips, EachIsLevelledForTheMixAndAudibleAndStartsAndEndsSilent) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const Samples s = clip(e.name);
        ASSERT_GT(s.size(), 2u);
        int peak = 0;
        double energy = 0.0;
        for (std::int16_t v : s) {
            peak = std::max(peak, std::abs(int(v)));
            // Summed as double, since the squares of a whole clip would overflow an int.
            energy += double(v) * v;
        }
        const double rms = std::sqrt(energy / double(s.size()));
        // A clip levelled to -8 dBFS peaks near 13045, which is 32767 times 10 to the power -0.4.
        EXPECT_NEAR(dbfs(peak), e.peakDbfs, 0.1) << "levelled for the mix";
        // The average level may lie at most 33 dB under the intended peak, so one loud spike in
        // near silence fails.
        EXPECT_GT(dbfs(rms), e.peakDbfs - 33.0) << "little more than silence";
        if (e.loops) {
            // Its end runs on into its start: no jump bigger than the music's own steps.
            int biggestStep = 0;
            for (size_t i = 1; i < s.size(); ++i)
                biggestStep = std::max(biggestStep, std::abs(int(s[i]) - int(s[i - 1])));
            EXPECT_LE(std::abs(int(s.front()) - int(s.back())), biggestStep) << "a seam where it loops";
            // A looping clip may start and end loud, so the silence checks below do not apply to
            // it.
            continue;
        }
        // 160 is about 46 dB below full scale.
        EXPECT_LE(std::abs(int(s.front())), 160) << "clicks as it starts";
        EXPECT_LE(std::abs(int(s.back())), 160) << "clicks as it ends";
    }
}

TEST(SoundClips, NoTwoAreAlikeAndEachIsTheSameOnEveryRun) {
    // Filled in the order of kExpected, so the same index gives a clip's name in the traces below.
    std::vector<Samples> all;
    for (const Expected& e : kExpected) {
        all.push_back(clip(e.name));
        // Synthesises afresh and compares with the cached clip, so the two results come from
        // separate runs of the generator.
        EXPECT_EQ(soundgen::synthesise(e.name), all.back()) << e.name << " differs between runs";
    }
    for (size_t a = 0; a < all.size(); ++a) {
        for (size_t b = a + 1; b < all.size(); ++b) {
            SCOPED_TRACE(std::string(kExpected[a].name) + " and " + kExpected[b].name);
            EXPECT_NE(all[a], all[b]);
            // Not a copy at another level either: the waveforms are unrelated.
            const size_t n = std::min(all[a].size(), all[b].size());
            // Normalised correlation over the shorter clip's length. Level cancels out: if b is a
            // at half volume, ab is 0.5 aa and the root is also 0.5 aa, giving 1. An inverted copy
            // gives -1, hence the absolute value.
            double ab = 0, aa = 0, bb = 0;
            for (size_t i = 0; i < n; ++i) {
                ab += double(all[a][i]) * all[b][i];
                aa += double(all[a][i]) * all[a][i];
                bb += double(all[b][i]) * all[b][i];
            }
            EXPECT_LT(std::abs(ab) / std::sqrt(aa * bb), 0.5);
        }
    }
}

// The strongest frequency in a stretch of the clip, to a quarter tone, from 60 Hz to 10 kHz.
double strongestFrequency(const Samples& s, double fromSeconds, double seconds) {
    // The stretch must start inside the clip, because the subtraction below is unsigned. One that
    // runs past the end is shortened.
    const size_t first = size_t(fromSeconds * kSampleRate);
    const size_t n = std::min(size_t(seconds * kSampleRate), s.size() - first);
    double best = 0.0, bestPower = -1.0;
    // Each step multiplies by about 1.029, so 178 frequencies are tried, each correlated with the
    // stretch as a cosine and a sine.
    for (double f = 60.0; f < 10000.0; f *= std::pow(2.0, 1.0 / 24.0)) {
        double re = 0.0, im = 0.0;
        for (size_t i = 0; i < n; ++i) {
            // The Hann window fades the stretch in and out, so its cut edges do not smear energy
            // over other frequencies.
            const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
            const double phase = 2.0 * std::numbers::pi * f * double(i) / kSampleRate;
            re += hann * s[first + i] * std::cos(phase);
            im += hann * s[first + i] * std::sin(phase);
        }
        // Using both parts makes the result independent of the tone's phase. Squared magnitudes
        // rank the same as magnitudes, so no root is taken. Starting from -1 lets even a silent
        // stretch yield the first frequency.
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            best = f;
        }
    }
    return best;
}

TEST(SoundClips, EachSoundsInItsRegister) {
    struct Case {
        const char* name;
        // The stretch to analyse, in seconds, and the inclusive range its strongest frequency must
        // fall in.
        double from, seconds, lowHz, highHz;
    };
    const Case cases[] = {
        {"qingwa", 0.05, 0.1, 60.0, 700.0},     // a low croak
        {"fail", 0.8, 0.3, 200.0, 400.0},       // a low sagging note
        {"diamond", 0.1, 0.1, 1000.0, 10000.0}, // a bright chime
        {"xingxing", 0.3, 0.1, 1500.0, 10000.0}, {"coin", 0.1, 0.1, 900.0, 10000.0},
    };
    for (const Case& c : cases) {
        const double f = strongestFrequency(clip(c.name), c.from, c.seconds);
        EXPECT_GE(f, c.lowHz) << c.name;
        EXPECT_LE(f, c.highHz) << c.name;
    }
}

TEST(SoundClips, TheWinJingleRisesAndTheFailPhraseFalls) {
    struct Case {
        const char* name;
        // Note i is measured from firstNote + i * noteSpacing: 0.02, 0.13, 0.24 and 0.35 s for
        // "win". The 0.08 s window is shorter than either spacing, so consecutive measurements do
        // not overlap.
        double firstNote, noteSpacing;
        int notes;
        bool rises;
    };
    for (const Case& c : {Case{"win", 0.02, 0.11, 4, true}, Case{"fail", 0.05, 0.26, 4, false}}) {
        SCOPED_TRACE(c.name);
        const Samples s = clip(c.name);
        // Chosen so that the first note passes whichever way the phrase goes.
        double previous = c.rises ? 0.0 : 1e9;
        for (int i = 0; i < c.notes; ++i) {
            // Neighbouring notes must differ by more than 5%. One search step is only about 2.9%,
            // so they have to land at least two steps apart.
            const double f = strongestFrequency(s, c.firstNote + c.noteSpacing * i, 0.08);
            if (c.rises)
                EXPECT_GT(f, previous * 1.05) << "note " << i;
            else
                EXPECT_LT(f, previous / 1.05) << "note " << i;
            previous = f;
        }
    }
}

TEST(WavFile, IsWrittenWholeOrNotAtAll) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("soundgen_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Includes both signs and values at the loud end of the 16-bit range.
    const Samples samples = {0, 1000, -1000, 32767, -32767, 0};
    std::string error;
    ASSERT_TRUE(soundgen::writeWavFile(folder / "a.wav", samples, kSampleRate, error)) << error;
    std::ifstream in(folder / "a.wav", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, soundgen::encodeWav(samples, kSampleRate));
    EXPECT_EQ(parseWav(bytes).samples, samples);

    // The folder "missing" was never created, so the write has to fail, name the path in its error
    // and leave no temporary file behind.
    EXPECT_FALSE(soundgen::writeWavFile(folder / "missing" / "b.wav", samples, kSampleRate, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder / "missing" / "b.wav.tmp"));
    std::filesystem::remove_all(folder);
}

} // namespace

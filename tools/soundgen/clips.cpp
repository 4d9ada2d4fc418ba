// The game's sound clips (see clips.h). Each recipe mixes the building blocks of synth.h into a raw
// signal; synthesise() finishes it (edges, level, 16 bits). Every noise source has its own fixed seed.

#include "tools/soundgen/clips.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace soundgen {
namespace {

using Kind = Biquad::Kind;
constexpr double kPi = std::numbers::pi;

Curve constant(double v) {
    return [v](double) { return v; };
}

// From `from` to `to` over `seconds` on a logarithmic scale (as pitch and filter sweeps are heard), then
// `to`.
Curve glide(double from, double to, double seconds) {
    return [=](double t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.0, 1.0)); };
}

Curve struck(double attack, double tau) {
    return [=](double t) { return strike(t, attack, tau); };
}

Curve held(Adsr envelope, double seconds) {
    return [=](double t) { return envelope.at(t, seconds); };
}

// A smooth swell that rises from silence and returns to it over `seconds`.
Curve swell(double seconds) {
    return [=](double t) {
        const double s = std::sin(kPi * std::clamp(t / seconds, 0.0, 1.0));
        return s * s;
    };
}

Curve vibrato(Curve pitch, double rate, double depth) {
    return [=](double t) { return pitch(t) * (1.0 + depth * std::sin(2.0 * kPi * rate * t)); };
}

// Frequency of a note by its MIDI number (69 is A4, 440 Hz).
double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A rolled glassy triad of FM bells, bright at the strike and pure as it rings, with glints of light
// scattered over it.
Signal diamond() {
    constexpr double length = 0.55;
    Signal s = silence(length);
    const int triad[] = {88, 95, 100}; // E6 B6 E7
    for (int i = 0; i < 3; ++i) {
        const double start = 0.004 + 0.045 * i;
        const auto index = [](double t) { return 0.2 + 1.0 * std::exp(-t / 0.05); };
        addFm(s, start, length - start, constant(note(triad[i])), 1.41, index, struck(0.002, 0.15), 0.5);
    }
    Noise glints(0xD1A3011D);
    for (int i = 0; i < 14; ++i) {
        const double u = glints.uniform(0.0, 1.0);
        const double start = 0.03 + 0.36 * u * u; // denser just after the strike
        const Partial glint[] = {{1.0, glints.uniform(0.06, 0.16), glints.uniform(0.015, 0.035)}};
        addStruck(s, start, glints.uniform(4200.0, 8000.0), glint, 1.0);
    }
    Noise air(0xA112);
    addFilteredNoise(s, 0.0, length, air, Kind::HighPass, constant(6500.0), 0.7, struck(0.004, 0.1), 0.12);
    return s;
}

// A star's twinkle: a quick rise of pure high tones that shimmer, the last one left ringing.
Signal xingxing() {
    constexpr double length = 0.6;
    Signal s = silence(length);
    const int notes[] = {88, 92, 95, 100, 104}; // E6 G#6 B6 E7 G#7
    const auto shimmer = [](double rate) {
        return [rate](double t) { return 1.0 - 0.4 * (0.5 + 0.5 * std::sin(2.0 * kPi * rate * t)); };
    };
    for (int i = 0; i < 5; ++i) {
        const double start = 0.004 + 0.055 * i;
        const bool last = i == 4;
        const double tau = last ? 0.2 : 0.08;
        const Curve pitch = vibrato(constant(note(notes[i])), 6.0, last ? 0.006 : 0.0);
        const Curve tremolo = shimmer(last ? 14.0 : 22.0);
        const Curve loud = [tau, tremolo](double t) { return strike(t, 0.003, tau) * tremolo(t); };
        addSine(s, start, length - start, pitch, loud, 0.5);
        const Curve octave = [pitch](double t) { return 2.0 * pitch(t); };
        addSine(s, start, length - start, octave, struck(0.002, tau * 0.4), 0.1);
    }
    return s;
}

// A frog's "ribbit": two croaks of a low, buzzy, throaty voice rattling with quick pulses.
Signal qingwa() {
    constexpr double length = 0.5;
    Signal s = silence(length);
    struct Croak {
        double start, seconds, fromHz, toHz;
    };
    const Croak croaks[] = {{0.005, 0.2, 92.0, 118.0}, {0.25, 0.23, 112.0, 94.0}};
    for (const Croak& c : croaks) {
        Voice voice;
        voice.formants = {{420.0, 260.0, 1.0}, {1150.0, 400.0, 0.45}, {2300.0, 600.0, 0.15}};
        voice.floor = 0.15;
        voice.tilt = 0.8;
        voice.pitch = glide(c.fromHz, c.toHz, c.seconds);
        const Adsr envelope{0.012, 0.05, 0.8, 0.05};
        const double seconds = c.seconds;
        voice.loudness = [=](double t) {
            const double pulse = 0.5 + 0.5 * std::cos(2.0 * kPi * 32.0 * t);
            return envelope.at(t, seconds - envelope.release) * (0.25 + 0.75 * pulse * pulse);
        };
        addVoice(s, c.start, c.seconds, voice, 0.3);
    }
    return s;
}

// Cloth swished through the air (noise in a band that sweeps upwards), then a soft pop as it lands.
Signal clothes() {
    constexpr double length = 0.4;
    Signal s = silence(length);
    Noise cloth(0xC1071E5);
    addFilteredNoise(s, 0.0, 0.27, cloth, Kind::BandPass, glide(600.0, 3200.0, 0.24), 2.2, swell(0.26), 1.0);
    addFilteredNoise(s, 0.02, 0.24, cloth, Kind::LowPass, constant(900.0), 0.7, swell(0.22), 0.25);
    addSine(s, 0.25, 0.14, glide(480.0, 170.0, 0.06), struck(0.002, 0.03), 0.8);
    return s;
}

// One kiss: lips pressed on a soft hum, the smack of them parting, a short "ah" after it.
struct Kiss {
    double pitchHz;
    double humSeconds;
    double vowelSeconds;
    std::vector<Formant> vowel;
    Curve inflection; // multiplies the pitch over the vowel's progress 0..1
    double smackHz;
    std::uint64_t seed;
};

void addKiss(Signal& s, double start, const Kiss& k) {
    Voice hum;
    hum.pitch = constant(k.pitchHz * 0.95);
    hum.formants = {{260.0, 150.0, 1.0}};
    hum.floor = 0.02;
    hum.tilt = 1.5;
    hum.loudness = swell(k.humSeconds * 1.6);
    addVoice(s, start, k.humSeconds, hum, 0.25);

    const double smack = start + k.humSeconds;
    Noise lips(k.seed);
    addFilteredNoise(s, smack, 0.03, lips, Kind::BandPass, constant(k.smackHz), 1.6, struck(0.0005, 0.005),
                     1.6);
    addSine(s, smack, 0.04, glide(700.0, 250.0, 0.02), struck(0.0005, 0.008), 0.6);

    Voice ah;
    const double seconds = k.vowelSeconds;
    ah.pitch = [=](double t) { return k.pitchHz * k.inflection(t / seconds); };
    ah.formants = k.vowel;
    ah.floor = 0.05;
    ah.loudness = held(Adsr{0.015, 0.06, 0.6, seconds * 0.5}, seconds * 0.5);
    addVoice(s, smack + 0.008, seconds, ah, 0.45);
}

// A plain "mwah", the voice falling.
Signal kiss1() {
    Signal s = silence(0.36);
    addKiss(s, 0.005,
            Kiss{.pitchHz = 260.0,
                 .humSeconds = 0.07,
                 .vowelSeconds = 0.2,
                 .vowel = {{750.0, 130.0, 1.0}, {1200.0, 160.0, 0.6}, {2600.0, 250.0, 0.2}}, // "ah"
                 .inflection = [](double u) { return 1.0 - 0.2 * u; },
                 .smackHz = 2200.0,
                 .seed = 0x4B15501});
    return s;
}

// Two quick, bright pecks.
Signal kiss2() {
    Signal s = silence(0.34);
    const Kiss peck{
        .pitchHz = 340.0,
        .humSeconds = 0.035,
        .vowelSeconds = 0.09,
        .vowel = {{650.0, 120.0, 1.0}, {1800.0, 180.0, 0.6}, {2800.0, 250.0, 0.25}}, // "a" of "cat"
        .inflection = [](double u) { return 1.0 - 0.1 * u; },
        .smackHz = 3200.0,
        .seed = 0x4B15502};
    addKiss(s, 0.005, peck);
    addKiss(s, 0.175, peck);
    return s;
}

// A long, low "mwaaah" that swoops up and settles, with a little vibrato.
Signal kiss3() {
    Signal s = silence(0.58);
    addKiss(s, 0.005,
            Kiss{.pitchHz = 210.0,
                 .humSeconds = 0.1,
                 .vowelSeconds = 0.36,
                 .vowel = {{620.0, 120.0, 1.0}, {1000.0, 150.0, 0.7}, {2500.0, 250.0, 0.15}}, // "aw"
                 .inflection =
                     [](double u) {
                         const double swoop = 1.0 + 0.15 * std::sin(kPi * u) - 0.1 * u;
                         return swoop * (1.0 + 0.02 * std::sin(30.0 * u));
                     },
                 .smackHz = 1800.0,
                 .seed = 0x4B15503});
    return s;
}

// A held, warm note for the end of a jingle: the harmonic series, softened towards the top.
Voice warmNote(Curve pitch, Adsr envelope, double holdSeconds, double tilt) {
    Voice v;
    v.pitch = std::move(pitch);
    v.floor = 1.0;
    v.tilt = tilt;
    v.loudness = held(envelope, holdSeconds);
    return v;
}

// Victory: a rising C major arpeggio on a bright mallet, landing on a full, shimmering chord.
Signal win() {
    constexpr double length = 1.8;
    Signal s = silence(length);
    const Partial mallet[] = {{1.0, 1.0, 0.35}, {2.0, 0.45, 0.18}, {3.0, 0.2, 0.1}, {4.0, 0.1, 0.06}};
    const int arpeggio[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const double start = 0.005 + 0.11 * i;
        addStruck(s, start, note(arpeggio[i]), mallet, 0.5);
        addStruck(s, start, note(arpeggio[i]) * 1.003, mallet, 0.25); // a second, slightly sharp, for warmth
    }
    constexpr double chordAt = 0.46;
    const int chord[] = {72, 84, 88, 91}; // C5 under C6 E6 G6
    const Adsr envelope{0.012, 0.25, 0.45, 0.7};
    for (int midi : chord) {
        const Voice v = warmNote(vibrato(constant(note(midi)), 5.0, 0.003), envelope, 0.6, 1.6);
        addVoice(s, chordAt, length - chordAt, v, midi == 72 ? 0.18 : 0.14);
    }
    addStruck(s, chordAt, note(96), mallet, 0.35); // C7 sparkle on top
    return s;
}

// Failure: a soft, muted horn falling through G, F, E flat (C minor) and sagging on a long low C.
Signal fail() {
    constexpr double length = 1.7;
    Signal s = silence(length);
    const std::vector<Formant> muted = {{550.0, 500.0, 1.0}};
    const int steps[] = {67, 65, 63}; // G4 F4 Eb4
    const Adsr step{0.03, 0.08, 0.7, 0.08};
    for (int i = 0; i < 3; ++i) {
        Voice v = warmNote(constant(note(steps[i])), step, 0.24 - step.release, 1.3);
        v.formants = muted;
        v.floor = 0.15;
        addVoice(s, 0.005 + 0.26 * i, 0.24, v, 0.3);
    }
    constexpr double lastAt = 0.785;
    const double c4 = note(60);
    const auto sag = [c4](double t) {
        const double fall = std::clamp((t - 0.3) / 0.6, 0.0, 1.0); // down a semitone after it is held
        const double wobble = 0.012 * std::clamp(t / 0.5, 0.0, 1.0) * std::sin(2.0 * kPi * 5.0 * t);
        return c4 * std::pow(2.0, -fall / 12.0) * (1.0 + wobble);
    };
    Voice last = warmNote(sag, Adsr{0.03, 0.1, 0.7, 0.5}, 0.4, 1.3);
    last.formants = muted;
    last.floor = 0.15;
    addVoice(s, lastAt, length - lastAt, last, 0.3);
    return s;
}

// A coin: two clinks of metal (inharmonic partials), the second higher and ringing longer.
Signal coin() {
    constexpr double length = 0.45;
    Signal s = silence(length);
    const Partial metal[] = {{1.0, 1.0, 0.22}, {2.76, 0.45, 0.09}, {5.40, 0.22, 0.045}, {8.93, 0.1, 0.025}};
    struct Clink {
        double start;
        int midi;
        double gain;
    };
    Noise tick(0xC01A);
    for (const Clink& c : {Clink{0.004, 83, 0.55}, Clink{0.08, 88, 0.7}}) { // B5, E6
        addStruck(s, c.start, note(c.midi), metal, c.gain);
        addFilteredNoise(s, c.start, 0.006, tick, Kind::HighPass, constant(5000.0), 0.7,
                         struck(0.0003, 0.0015), 0.6);
    }
    return s;
}

// A camera shutter: two mechanical clicks (a tick, a knock of the body) with a short whirr between.
Signal imageCapture() {
    Signal s = silence(0.25);
    Noise mechanism(0x5A77E2);
    const auto click = [&](double at, double bodyHz, double gain) {
        addFilteredNoise(s, at, 0.006, mechanism, Kind::HighPass, constant(3500.0), 0.7,
                         struck(0.0002, 0.0012), gain);
        addFilteredNoise(s, at, 0.06, mechanism, Kind::BandPass, constant(bodyHz), 3.0, struck(0.0005, 0.012),
                         gain * 1.6);
        addSine(s, at, 0.04, constant(bodyHz * 0.5), struck(0.0005, 0.008), gain * 0.5);
    };
    click(0.008, 2000.0, 1.0);
    addFilteredNoise(s, 0.02, 0.1, mechanism, Kind::BandPass, glide(900.0, 1500.0, 0.1), 1.0, swell(0.1),
                     0.15);
    click(0.13, 1500.0, 0.8);
    return s;
}

// The run's start: an upward rush of air and two bright mallet notes, "go!".
Signal start() {
    constexpr double length = 0.7;
    Signal s = silence(length);
    Noise rush(0x57A27);
    addFilteredNoise(s, 0.0, 0.3, rush, Kind::BandPass, glide(500.0, 5000.0, 0.3), 1.2, swell(0.3), 0.5);
    const Partial mallet[] = {{1.0, 1.0, 0.25}, {2.0, 0.4, 0.12}, {3.0, 0.15, 0.07}};
    addStruck(s, 0.2, note(79), mallet, 0.5);  // G5
    addStruck(s, 0.32, note(84), mallet, 0.6); // C6
    addStruck(s, 0.32, note(91), mallet, 0.2); // G6 on top
    return s;
}

// The finish walk: a rising run of bells over a soft drum roll, the crowd of characters waiting.
Signal finishWalk() {
    constexpr double length = 1.6;
    Signal s = silence(length);
    const Partial bell[] = {{1.0, 1.0, 0.3}, {2.76, 0.3, 0.1}, {5.4, 0.1, 0.05}};
    const int run[] = {72, 74, 76, 79, 81, 84, 88}; // C5 D5 E5 G5 A5 C6 E6
    for (int i = 0; i < 7; ++i)
        addStruck(s, 0.01 + 0.12 * i, note(run[i]), bell, 0.35 + 0.05 * i);
    Noise roll(0xD2A11);
    for (int i = 0; i < 24; ++i)
        addFilteredNoise(s, 0.005 + 0.05 * i, 0.05, roll, Kind::BandPass, constant(220.0), 1.5,
                         struck(0.001, 0.02), 0.25 + 0.02 * i);
    return s;
}

// The kiss ending: a harp rising through F major seven, landing softly.
Signal endingKiss() {
    constexpr double length = 2.0;
    Signal s = silence(length);
    const Partial harp[] = {{1.0, 1.0, 0.6}, {2.0, 0.35, 0.3}, {3.0, 0.12, 0.15}, {4.0, 0.05, 0.1}};
    const int arp[] = {65, 69, 72, 76, 77, 81, 84, 88}; // F4 A4 C5 E5 F5 A5 C6 E6
    for (int i = 0; i < 8; ++i)
        addStruck(s, 0.01 + 0.09 * i, note(arp[i]), harp, 0.4);
    const Adsr envelope{0.2, 0.3, 0.5, 0.6};
    for (int midi : {65, 69, 72})
        addVoice(s, 0.7, 1.3, warmNote(constant(note(midi)), envelope, 0.7, 1.8), 0.08);
    return s;
}

// The top ending: a bright fanfare, three quick calls and a held C major chord with a cymbal.
Signal endingTop() {
    constexpr double length = 2.6;
    Signal s = silence(length);
    const std::vector<Formant> brass = {{1200.0, 900.0, 1.0}};
    const Adsr call{0.02, 0.05, 0.8, 0.05};
    const int calls[] = {67, 67, 72}; // G4 G4 C5
    for (int i = 0; i < 3; ++i) {
        Voice v = warmNote(constant(note(calls[i])), call, 0.12, 0.9);
        v.formants = brass;
        addVoice(s, 0.01 + 0.18 * i, 0.2, v, 0.2);
    }
    const Adsr hold{0.03, 0.3, 0.7, 0.7};
    for (int midi : {60, 64, 67, 72}) {
        Voice v = warmNote(vibrato(constant(note(midi)), 5.5, 0.004), hold, 1.2, 1.0);
        v.formants = brass;
        addVoice(s, 0.55, 2.0, v, 0.12);
    }
    Noise crash(0xC4A54);
    addFilteredNoise(s, 0.55, 1.8, crash, Kind::HighPass, constant(5000.0), 0.7, struck(0.002, 0.4), 0.25);
    return s;
}

// The music: 16 seconds at 120 beats a minute that loop without a seam. C, A minor, F, G twice, a plucked
// bass, soft pads, a mallet arpeggio, kick, clap and hats; kept low, under every effect.
Signal music() {
    constexpr double beat = 0.5;
    constexpr int bars = 8;
    constexpr double loop = bars * 4 * beat;
    Signal s = silence(loop + 2.0); // the tails past the end are folded onto the start
    struct Chord {
        int root;
        int third;
    };
    const Chord progression[] = {{48, 4}, {45, 3}, {41, 4}, {43, 4}, {48, 4}, {45, 3}, {41, 4}, {43, 4}};
    const Partial bass[] = {{1.0, 1.0, 0.22}, {2.0, 0.45, 0.1}, {3.0, 0.15, 0.05}};
    const Partial mallet[] = {{1.0, 1.0, 0.2}, {4.0, 0.25, 0.04}, {10.0, 0.05, 0.01}};
    Noise hats(0x4A75), claps(0xC1A9);
    const Adsr padEnvelope{0.35, 0.5, 0.6, 0.5};
    const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4 * beat;
        const Chord c = progression[bar];
        const int tones[] = {c.root, c.root + c.third, c.root + 7};
        for (int b = 0; b < 4; ++b) {
            const double t = at + b * beat;
            if (b % 2 == 0) {
                addSine(s, t, 0.25, glide(110.0, 45.0, 0.12), struck(0.001, 0.08), 0.9); // kick
            } else {
                addFilteredNoise(s, t, 0.15, claps, Kind::BandPass, constant(1700.0), 1.0,
                                 struck(0.001, 0.05), 0.45);
            }
            addFilteredNoise(s, t + beat / 2, 0.05, hats, Kind::HighPass, constant(7500.0), 0.7,
                             struck(0.0005, 0.015), 0.25);
        }
        addStruck(s, at, note(c.root), bass, 0.5);
        addStruck(s, at + 1.5 * beat, note(c.root + 12), bass, 0.3);
        addStruck(s, at + 2 * beat, note(c.root), bass, 0.45);
        for (int i = 0; i < 3; ++i)
            addVoice(s, at, 4 * beat, warmNote(constant(note(tones[i] + 12)), padEnvelope, 1.4, 1.8), 0.035);
        for (int i = 0; i < 8; ++i) {
            const bool rest = bar % 4 == 3 && i >= 6; // a breath before the phrase starts again
            if (!rest) addStruck(s, at + i * beat / 2, note(tones[pattern[i]] + 24), mallet, 0.16);
        }
    }
    // Fold what rings past the loop's end onto its start, so the loop point has no seam.
    const std::size_t length = static_cast<std::size_t>(sampleCount(loop));
    for (std::size_t i = length; i < s.size(); ++i)
        s[i - length] += s[i];
    s.resize(length);
    return s;
}

struct Recipe {
    ClipInfo info;
    Signal (*make)();
    // The clip's peak. Levels are set for the mix: the music lowest, frequent and overlapping sounds
    // (diamonds, coins) low, hits and results above them, so that the loudest moments together stay
    // below full scale.
    double peakDbfs;
    bool loops = false; // music: no fade at its ends, which meet
};

const Recipe kRecipes[] = {
    {{"diamond", "bright glassy chime, a rolled triad with glints of sparkle"}, diamond, -11},
    {{"xingxing", "star twinkle: quick rising pure high tones that shimmer"}, xingxing, -8},
    {{"qingwa", "frog croak \"ribbit\": two low buzzy pulsing croaks"}, qingwa, -8},
    {{"clothes", "cloth swish sweeping upwards, then a soft pop"}, clothes, -9},
    {{"kiss1", "kiss \"mwah\": hum, lip smack, falling \"ah\""}, kiss1, -8},
    {{"kiss2", "two quick bright kiss pecks"}, kiss2, -8},
    {{"kiss3", "long low \"mwaaah\" that swoops up, with vibrato"}, kiss3, -8},
    {{"win", "rising C major arpeggio on a mallet, landing on a held chord"}, win, -8},
    {{"fail", "muted horn falling G, F, E flat, sagging on a long low C"}, fail, -7},
    {{"coin", "coin: two metallic clinks, the second higher"}, coin, -15},
    {{"image_capture", "camera shutter: two mechanical clicks with a short whirr"}, imageCapture, -10},
    {{"start", "the run starts: an upward rush of air and two bright mallet notes"}, start, -9},
    {{"finish_walk", "the finish walk: a rising run of bells over a soft drum roll"}, finishWalk, -10},
    {{"ending_kiss", "the kiss ending: a harp rising through F major seven"}, endingKiss, -9},
    {{"ending_top", "the top ending: a brass fanfare and a held C major chord with a cymbal"}, endingTop, -9},
    {{"bgm", "the music: a light 16 s loop at 120 bpm, bass, pads, mallets and drums"}, music, -17, true},
};

} // namespace

std::span<const ClipInfo> clipCatalogue() {
    static const std::vector<ClipInfo> infos = [] {
        std::vector<ClipInfo> v;
        for (const Recipe& r : kRecipes)
            v.push_back(r.info);
        return v;
    }();
    return infos;
}

std::optional<Samples> synthesise(std::string_view name) {
    for (const Recipe& r : kRecipes) {
        if (r.info.name == name)
            return r.loops ? finishLoop(r.make(), r.peakDbfs) : finish(r.make(), r.peakDbfs);
    }
    return std::nullopt;
}

} // namespace soundgen

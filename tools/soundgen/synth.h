// Building blocks of the synthesised sound effects: seeded noise, filters, envelopes, additive tones and
// voices, and the finishing pass that turns a float signal into clean 16-bit samples.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 44100;

// Mono float samples at kSampleRate; any level while mixing, finish() scales it.
using Signal = std::vector<float>;
using Samples = std::vector<std::int16_t>;

// A value that changes over a voice's own time in seconds (a pitch glide, a loudness curve).
using Curve = std::function<double(double)>;

int sampleCount(double seconds);
Signal silence(double seconds);

// White noise from a fixed seed: the same numbers with every compiler and library, so builds repeat.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : m_state(seed) {}
    double next();                        // uniform in [-1, 1)
    double uniform(double lo, double hi); // uniform in [lo, hi)

private:
    std::uint64_t m_state;
};

// Second-order filter in the audio-EQ-cookbook forms; retune() may move it while it runs (sweeps).
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double frequency, double q);
    void retune(double frequency, double q);
    double process(double x);

private:
    Kind m_kind;
    double m_b0 = 0, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// Attack, decay to a sustain level, hold, release: the loudness of a held note at time t.
struct Adsr {
    double attack;
    double decay;
    double sustain;
    double release;
    double at(double t, double held) const;
};

// A struck sound: a short linear rise, then exponential decay with time constant `tau`.
double strike(double t, double attack, double tau);

// One partial of a struck tone: frequency as a multiple of the note's, level, decay time constant.
struct Partial {
    double ratio;
    double level;
    double tau;
};

// Adds a struck tone (bell, glass, metal, mallet) of `frequency` Hz starting at `start` seconds.
void addStruck(Signal& out, double start, double frequency, std::span<const Partial> partials, double gain);

// Resonances that shape a harmonic source: centre frequency, bandwidth, level (a vowel, a croak).
struct Formant {
    double frequency;
    double bandwidth;
    double level;
};

// A voiced sound: harmonics of the pitch curve up to 6 kHz, each weighted by the formants (plus
// `floor` for every harmonic) and by 1/k^tilt, times the loudness curve. `seconds` long from `start`.
struct Voice {
    Curve pitch;
    Curve loudness;
    std::vector<Formant> formants;
    double floor = 0.0;
    double tilt = 1.0;
};
void addVoice(Signal& out, double start, double seconds, const Voice& voice, double gain);

// Adds noise through a band-pass whose centre follows `centre` and loudness follows `loudness`.
void addFilteredNoise(Signal& out, double start, double seconds, Noise& noise, Biquad::Kind kind,
                      const Curve& centre, double q, const Curve& loudness, double gain);

// Adds a sine whose frequency follows `pitch` and loudness `loudness`.
void addSine(Signal& out, double start, double seconds, const Curve& pitch, const Curve& loudness,
             double gain);

// Adds a two-operator FM tone: a carrier at `pitch`, phase-modulated by a sine at `ratio` times it with
// modulation index `index` (bright and inharmonic while the index is high, pure as it falls: bells, glass).
void addFm(Signal& out, double start, double seconds, const Curve& pitch, double ratio, const Curve& index,
           const Curve& loudness, double gain);

// Removes DC, fades both edges to exact zero (no click), scales the peak to `peakDbfs` and rounds to
// 16 bits.
Samples finish(Signal signal, double peakDbfs = -3.0);
// The same for a loop whose end meets its start: no fades, the peak scaled alike.
Samples finishLoop(Signal signal, double peakDbfs);

} // namespace soundgen

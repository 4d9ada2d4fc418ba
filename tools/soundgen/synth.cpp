// Building blocks of the synthesised sound effects (see synth.h).

#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;
// Harmonics above this add only fizz to these short sounds; it also keeps every voice below Nyquist.
constexpr double kVoiceCeiling = 6000.0;

// Mixes `value` into the sample at index `i` if it lies inside the signal.
void mixAt(Signal& out, long i, double value) {
    if (i >= 0 && i < static_cast<long>(out.size())) out[static_cast<size_t>(i)] += static_cast<float>(value);
}

long firstIndex(double start) {
    return std::lround(start * kSampleRate);
}

// Gain that takes the last few milliseconds of a voice down to silence, so a voice cut off while it is
// still sounding ends without a click.
double tailGain(int i, int n) {
    constexpr int fade = kSampleRate / 250; // 4 ms
    return std::min(1.0, double(n - 1 - i) / fade);
}

// Raised-cosine ramp from 0 at x = 0 to 1 at x = 1.
double smoothRamp(double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

} // namespace

int sampleCount(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

Signal silence(double seconds) {
    return Signal(static_cast<size_t>(sampleCount(seconds)), 0.0f);
}

double Noise::next() {
    // splitmix64: tiny, well mixed, and defined by integer arithmetic alone.
    m_state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

double Noise::uniform(double lo, double hi) {
    return lo + (hi - lo) * (next() + 1.0) * 0.5;
}

Biquad::Biquad(Kind kind, double frequency, double q) : m_kind(kind) {
    retune(frequency, q);
}

void Biquad::retune(double frequency, double q) {
    const double w = kTwoPi * std::clamp(frequency, 10.0, 0.45 * kSampleRate) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    switch (m_kind) {
    case Kind::LowPass:
        m_b0 = (1.0 - c) / 2.0;
        m_b1 = 1.0 - c;
        m_b2 = m_b0;
        break;
    case Kind::HighPass:
        m_b0 = (1.0 + c) / 2.0;
        m_b1 = -(1.0 + c);
        m_b2 = m_b0;
        break;
    case Kind::BandPass: // constant 0 dB peak gain
        m_b0 = alpha;
        m_b1 = 0.0;
        m_b2 = -alpha;
        break;
    }
    m_b0 /= a0;
    m_b1 /= a0;
    m_b2 /= a0;
    m_a1 = -2.0 * c / a0;
    m_a2 = (1.0 - alpha) / a0;
}

double Biquad::process(double x) {
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

double Adsr::at(double t, double held) const {
    if (t < 0.0) return 0.0;
    auto level = [this](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < held) return level(t);
    const double after = t - held;
    return after >= release ? 0.0 : level(held) * (1.0 - after / release);
}

double strike(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

void addStruck(Signal& out, double start, double frequency, std::span<const Partial> partials, double gain) {
    for (const Partial& p : partials) {
        const double f = frequency * p.ratio;
        if (f >= kVoiceCeiling * 2.0) continue;
        // Ring until the partial has fallen by 80 dB.
        const int n = sampleCount(p.tau * 9.2 + 0.002);
        const long first = firstIndex(start);
        for (int i = 0; i < n; ++i) {
            const double t = i * kDt;
            mixAt(out, first + i, gain * p.level * strike(t, 0.0015, p.tau) * std::sin(kTwoPi * f * t));
        }
    }
}

namespace {

// Gain of the formants at frequency f: a resonance curve per formant.
double formantGain(const std::vector<Formant>& formants, double floor, double f) {
    double g = floor;
    for (const Formant& fm : formants) {
        const double x = (f - fm.frequency) / (fm.bandwidth * 0.5);
        g += fm.level / (1.0 + x * x);
    }
    return g;
}

} // namespace

void addVoice(Signal& out, double start, double seconds, const Voice& voice, double gain) {
    const long first = firstIndex(start);
    const int n = sampleCount(seconds);
    std::vector<double> rolloff{0.0}; // 1/k^tilt by harmonic number k, grown as the pitch needs
    double phase = 0.0; // of the fundamental; harmonic k runs at k times it, so glides stay coherent
    for (int i = 0; i < n; ++i) {
        const double t = i * kDt;
        const double f0 = voice.pitch(t);
        phase = std::fmod(phase + kTwoPi * f0 * kDt, kTwoPi);
        double sum = 0.0;
        for (int k = 1; k * f0 < kVoiceCeiling; ++k) {
            if (rolloff.size() <= size_t(k)) rolloff.push_back(1.0 / std::pow(k, voice.tilt));
            const double f = k * f0;
            // The top harmonics fade out before the ceiling rather than stopping at a hard edge.
            const double taper = std::min(1.0, (kVoiceCeiling - f) / (0.3 * kVoiceCeiling));
            sum += taper * rolloff[size_t(k)] * formantGain(voice.formants, voice.floor, f) *
                   std::sin(k * phase);
        }
        mixAt(out, first + i, gain * tailGain(i, n) * voice.loudness(t) * sum);
    }
}

void addFilteredNoise(Signal& out, double start, double seconds, Noise& noise, Biquad::Kind kind,
                      const Curve& centre, double q, const Curve& loudness, double gain) {
    Biquad filter(kind, centre(0.0), q);
    const long first = firstIndex(start);
    const int n = sampleCount(seconds);
    for (int i = 0; i < n; ++i) {
        const double t = i * kDt;
        filter.retune(centre(t), q);
        mixAt(out, first + i, gain * tailGain(i, n) * loudness(t) * filter.process(noise.next()));
    }
}

void addSine(Signal& out, double start, double seconds, const Curve& pitch, const Curve& loudness,
             double gain) {
    addFm(
        out, start, seconds, pitch, 1.0, [](double) { return 0.0; }, loudness, gain);
}

void addFm(Signal& out, double start, double seconds, const Curve& pitch, double ratio, const Curve& index,
           const Curve& loudness, double gain) {
    const long first = firstIndex(start);
    const int n = sampleCount(seconds);
    double carrier = 0.0, modulator = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = i * kDt;
        const double value = std::sin(carrier + index(t) * std::sin(modulator));
        mixAt(out, first + i, gain * tailGain(i, n) * loudness(t) * value);
        const double f = pitch(t);
        carrier = std::fmod(carrier + kTwoPi * f * kDt, kTwoPi);
        modulator = std::fmod(modulator + kTwoPi * f * ratio * kDt, kTwoPi);
    }
}

namespace {

// One-pole DC blocker (about 20 Hz): synthesised pops and glides can leave an offset.
void removeDc(Signal& signal) {
    const double r = std::exp(-kTwoPi * 20.0 / kSampleRate);
    double prevIn = 0.0, prevOut = 0.0;
    for (float& s : signal) {
        const double y = s - prevIn + r * prevOut;
        prevIn = s;
        prevOut = y;
        s = static_cast<float>(y);
    }
}

// The peak scaled to `peakDbfs`, rounded to 16 bits.
Samples toSamples(const Signal& signal, double peakDbfs) {
    float peak = 0.0f;
    for (float s : signal)
        peak = std::max(peak, std::fabs(s));
    const double scale = peak > 0.0f ? std::pow(10.0, peakDbfs / 20.0) / peak : 0.0;
    Samples samples(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        const double v = std::clamp(std::round(signal[i] * scale * 32767.0), -32767.0, 32767.0);
        samples[i] = static_cast<std::int16_t>(v);
    }
    return samples;
}

} // namespace

Samples finishLoop(Signal signal, double peakDbfs) {
    removeDc(signal);
    return toSamples(signal, peakDbfs);
}

Samples finish(Signal signal, double peakDbfs) {
    removeDc(signal);

    // Edges: a short rise keeps transients crisp; a longer fall hides any tail still ringing.
    const size_t fadeIn = std::min(signal.size() / 4, static_cast<size_t>(sampleCount(0.0015)));
    const size_t fadeOut = std::min(signal.size() / 4, static_cast<size_t>(sampleCount(0.012)));
    for (size_t i = 0; i < fadeIn; ++i)
        signal[i] *= static_cast<float>(smoothRamp(double(i) / double(fadeIn)));
    for (size_t i = 0; i < fadeOut; ++i) {
        signal[signal.size() - 1 - i] *= static_cast<float>(smoothRamp(double(i) / double(fadeOut)));
    }

    return toSamples(signal, peakDbfs);
}

} // namespace soundgen

/*
 * Renders recipes into mono float samples. RenderTone advances a phase counter sample by sample,
 * shapes it into a wave, applies the envelope and volume, and then filters the result.
 * RenderEffect mixes such tones at their offsets, filters and normalises the sum, and MakeClip
 * wraps it as a clip. Working state lives in local variables, so nothing carries over from one
 * call to the next.
 */
#include "game/content/Synth.h"

#include <algorithm>
#include <cmath>

namespace dl::content {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// polyBLEP: the residual that rounds off a hard step in a naive waveform, so
// the edge no longer reaches past the Nyquist frequency.
double PolyBlep(double t, double dt) {
    // Covers the one sample step after the edge, rising from -1 at the edge to 0. The branch below
    // covers the step before it, from 0 to +1. With dt at 0 neither branch runs, so nothing is
    // divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// xorshift32: small, fast and the same on every machine.
struct Noise {
    std::uint32_t state;
    // A zero state would stay zero under the shifts and give a constant, so seed 0 is swapped for
    // a fixed non-zero value.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

} // namespace

// With the default envelope and a note held for 0.2 s, the level is 0.7 at 0.2 s, 0.35 at 0.24 s
// and 0 from 0.28 s.
float Envelope::Level(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    auto heldLevel = [&](float u) {
        if (u < attack) return attack > 0.0f ? u / attack : 1.0f;
        u -= attack;
        if (u < decay) return 1.0f - (1.0f - sustain) * (decay > 0.0f ? u / decay : 1.0f);
        return sustain;
    };
    if (t < held) return heldLevel(t);
    // The release starts from wherever the envelope was when the note let go.
    const float from = heldLevel(held);
    const float r = t - held;
    if (release <= 0.0f || r >= release) return 0.0f;
    return from * (1.0f - r / release);
}

std::vector<float> RenderTone(const Tone& tone, int sampleRate) {
    const float held = std::max(0.0f, tone.duration);
    const float total = held + std::max(0.0f, tone.envelope.release);
    const std::size_t frames = std::size_t(std::ceil(double(total) * sampleRate));
    std::vector<float> out(frames, 0.0f);

    const double sr = double(sampleRate);
    // The logarithm needs both frequencies positive and the rate divides by the held time, so
    // otherwise the pitch stays put.
    const bool sweeps = tone.endFrequency > 0.0f && tone.frequency > 0.0f && held > 0.0f;
    const double sweepRate = sweeps ? std::log(double(tone.endFrequency) / tone.frequency) / held : 0.0;
    const double duty = std::clamp(double(tone.duty), 0.05, 0.95);
    Noise noise(tone.seed);
    float noiseValue = noise.Next();
    double phase = 0.0;

    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sr;
        double f = tone.frequency;
        // Equal times give equal ratios: 330 to 1320 Hz passes 660 Hz halfway. The min keeps the
        // end pitch through the release.
        if (sweeps) f *= std::exp(sweepRate * std::min(t, double(held)));
        if (tone.vibratoHz > 0.0f && tone.vibratoSemitones != 0.0f)
            f *= std::exp2(tone.vibratoSemitones / 12.0 * std::sin(kTwoPi * tone.vibratoHz * t));
        // Half a cycle per sample is the Nyquist limit.
        const double dt = std::clamp(f / sr, 0.0, 0.5);

        double s = 0.0;
        switch (tone.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Saw:
                s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Wave::Square:
                s = phase < duty ? 1.0 : -1.0;
                s += PolyBlep(phase, dt);
                // Shifts the phase so the falling edge lands on 0, where PolyBlep expects it: with
                // duty 0.25, phase 0.25 becomes 0.
                s -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                break;
            case Wave::Triangle:
                // Its harmonics fall off as 1/n², so the naive shape barely aliases.
                s = 1.0 - 4.0 * std::fabs(phase - 0.5);
                break;
            case Wave::Noise:
                s = noiseValue;
                break;
        }

        // Noise takes a new value twice per "period": sample-and-hold.
        double next = phase + (tone.wave == Wave::Noise ? 2.0 * dt : dt);
        if (next >= 1.0) {
            next -= std::floor(next);
            if (tone.wave == Wave::Noise) noiseValue = noise.Next();
        }
        phase = next;

        out[i] = float(s) * tone.envelope.Level(float(t), held) * tone.volume;
    }
    if (tone.lowpassHz > 0.0f) LowPass(out, tone.lowpassHz, sampleRate);
    return out;
}

std::vector<float> RenderEffect(const Effect& effect, int sampleRate) {
    std::vector<float> sum;
    for (const Layer& layer : effect.layers) {
        const std::vector<float> part = RenderTone(layer.tone, sampleRate);
        // A start of 0.05 s at 44100 Hz is frame 2205; negative starts count as 0.
        const std::size_t offset = std::size_t(std::max(0.0, std::round(double(layer.start) * sampleRate)));
        MixInto(sum, part, offset, layer.gain);
    }
    if (effect.lowpassHz > 0.0f) LowPass(sum, effect.lowpassHz, sampleRate);
    // Normalising comes last because the filter changes the peak.
    if (effect.peak > 0.0f) Normalize(sum, effect.peak);
    return sum;
}

eng::AudioClipPtr MakeClip(const Effect& effect, int sampleRate) {
    return eng::AudioClip::Create(effect.name, RenderEffect(effect, sampleRate), 1, sampleRate);
}

// src must be a different vector from dst, since dst may be resized here.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, std::size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    if (cutoffHz <= 0.0f || sampleRate <= 0) return;
    // For 2500 Hz at 44100 Hz, k is about 0.3: the output moves 30% of the way to the input at
    // each sample.
    const float k = 1.0f - std::exp(-float(kTwoPi) * cutoffHz / float(sampleRate));
    float y = 0.0f;
    for (float& s : samples) {
        y += k * (s - y);
        s = y;
    }
}

float PeakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalize(std::vector<float>& samples, float peak) {
    const float current = PeakOf(samples);
    // Near-silent or empty input is left alone, which also avoids dividing by zero.
    if (current <= 1e-9f) return;
    const float scale = peak / current;
    for (float& s : samples) s *= scale;
}

} // namespace dl::content

#pragma once
// Synth — the small synthesiser every sound effect of the game is made with.
//
//   using namespace dl::content;
//   Effect coin{"coin", {
//       {Tone{.wave = Wave::Square, .frequency = 988, .duration = 0.05f}, 0.00f},
//       {Tone{.wave = Wave::Square, .frequency = 1319, .duration = 0.20f}, 0.05f},
//   }};
//   eng::AudioClipPtr clip = MakeClip(coin);          // 44.1 kHz mono, peak 0.9
//
// A Tone is one oscillator (sine, square, saw, triangle or noise) with an
// ADSR envelope, an optional exponential pitch sweep, vibrato and a one-pole
// low-pass. An Effect stacks tones at start offsets, filters the sum,
// normalises it to a peak and becomes an eng::AudioClip. Everything is
// deterministic: noise comes from a seeded generator, so the same recipe
// always makes the same samples.
//
// Square and saw waves are band-limited with polyBLEP corrections, so high
// notes don't alias into whistles; noise is sample-and-hold at twice the
// tone's frequency (low = rumble, high = hiss).
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dl::content {

inline constexpr int kSynthSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Attack, decay and release in seconds; sustain is a level 0..1 held until
// the note's duration ends, after which the release runs.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.08f;

    // Level at time t (seconds) of a note held for `held` seconds.
    float Level(float t, float held) const;
};

struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;     // Hz at the start
    float endFrequency = 0.0f;    // > 0: exponential sweep to this by the end of the held time
    float duration = 0.2f;        // seconds held; the envelope's release follows
    Envelope envelope{};
    float volume = 1.0f;
    float duty = 0.5f;            // square waves: fraction of the period that is high
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    float lowpassHz = 0.0f;       // 0: no filter
    std::uint32_t seed = 1;       // noise
};

// One tone of an effect, starting `start` seconds in, scaled by `gain`.
struct Layer {
    Tone tone;
    float start = 0.0f;
    float gain = 1.0f;
};

struct Effect {
    std::string name;
    std::vector<Layer> layers{};
    float lowpassHz = 0.0f;  // on the sum; 0: none
    float peak = 0.9f;       // normalised to this (0: leave the level alone)
};

// Samples of one tone, duration + release long.
std::vector<float> RenderTone(const Tone& tone, int sampleRate = kSynthSampleRate);
// The whole effect, as long as its longest layer.
std::vector<float> RenderEffect(const Effect& effect, int sampleRate = kSynthSampleRate);
eng::AudioClipPtr MakeClip(const Effect& effect, int sampleRate = kSynthSampleRate);

// Building blocks, also used by the sequencer.
// Adds src into dst from frame `offset` on, growing dst as needed.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, std::size_t offset, float gain = 1.0f);
// One-pole low-pass at `cutoffHz`.
void LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate);
// Scales so the loudest sample is `peak`; silence stays silence.
void Normalize(std::vector<float>& samples, float peak);
float PeakOf(const std::vector<float>& samples);

} // namespace dl::content

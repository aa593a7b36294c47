#pragma once
// Decibels — the one place where mixer levels turn into gains and back.
//
//   float g  = eng::DecibelsToLinear(-6.0f);   // ~0.501
//   float dB = eng::LinearToDecibels(0.5f);    // ~-6.02
//
// -80 dB is the floor of every mixer volume and means silence: it maps to a
// gain of exactly 0 (not 1e-4), and a gain of 0 maps back to -80 dB, so a
// slider at its bottom really mutes. +20 dB is the ceiling of a mixer volume.
#include <algorithm>
#include <cmath>

namespace eng {

inline constexpr float kSilentDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

inline float DecibelsToLinear(float dB) {
    if (!(dB > kSilentDecibels)) return 0.0f;  // also catches NaN
    return std::pow(10.0f, std::min(dB, kMaxDecibels) / 20.0f);
}

inline float LinearToDecibels(float gain) {
    // 10^(-80/20) = 1e-4: anything at or below it is the silent floor.
    if (!(gain > 1e-4f)) return kSilentDecibels;
    return std::min(20.0f * std::log10(gain), kMaxDecibels);
}

} // namespace eng

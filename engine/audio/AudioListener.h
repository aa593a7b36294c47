#pragma once
// AudioListener — the master volume of everything the game plays.
//
//   eng::AudioListener::volume = slider->value();   // 0..1, clamped
//   float v = eng::AudioListener::volume;           // reads back
//
// The volume multiplies the mixer's final output, after every group. It is
// process-wide, like a device's master volume, and safe to set from the main
// thread while the audio thread mixes. Tests that change it put it back to 1.
#include <algorithm>
#include <atomic>

namespace eng {

// A float in 0..1 that can be assigned and read like a plain float.
class MasterVolume {
public:
    MasterVolume& operator=(float v) {
        if (!(v >= 0.0f)) v = 0.0f;  // negative or NaN
        value_.store(std::min(v, 1.0f), std::memory_order_relaxed);
        return *this;
    }
    operator float() const { return value_.load(std::memory_order_relaxed); }

private:
    std::atomic<float> value_{1.0f};
};

class AudioListener {
public:
    static inline MasterVolume volume;
};

} // namespace eng

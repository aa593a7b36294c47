/*
 * Checks raw PCM before wrapping it in a shared, read-only clip, so that later code can rely on
 * one or two channels, a positive rate and whole frames.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace eng {

// The frame count reads data_, not the moved-from parameter, and relies on data_ being declared
// before frames_.
AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(data)), channels_(channels), frequency_(frequency),
      frames_(int(data_.size() / std::size_t(channels))) {}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                               int frequency) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("AudioClip '" + name + "': channels must be 1 or 2");
    if (frequency <= 0)
        throw std::invalid_argument("AudioClip '" + name + "': sample rate must be positive");
    if (interleaved.size() % std::size_t(channels) != 0)
        throw std::invalid_argument("AudioClip '" + name + "': sample count is not whole frames");
    return AudioClipPtr(new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

// Gives 0 for a clip without samples.
float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : data_) peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace eng

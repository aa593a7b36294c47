#pragma once
// AudioClip — a sound held in memory as PCM float frames.
//
//   std::vector<float> pcm = ...;                          // interleaved, -1..1
//   eng::AudioClipPtr clip = eng::AudioClip::Create("coin", std::move(pcm), 1, 44100);
//   source->clip = clip;  source->Play();
//   clip->length();   // seconds
//
// A clip is immutable once made and shared by pointer (AudioClipPtr): the
// audio thread reads its samples while the main thread may drop its last
// reference, so nothing about a clip may change under a playing voice.
// "No clip" is a null AudioClipPtr.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // channels is 1 (mono, played on both sides) or 2 (interleaved L R);
    // frequency is the sample rate in Hz. A sample count that is not a whole
    // number of frames, a bad channel count or rate throws invalid_argument.
    static AudioClipPtr Create(std::string name, std::vector<float> interleaved, int channels,
                               int frequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Number of frames (one sample per channel), as an engine's clip counts "samples".
    int samples() const { return frames_; }
    float length() const { return frequency_ > 0 ? float(frames_) / float(frequency_) : 0.0f; }
    const std::vector<float>& data() const { return data_; }
    // The loudest absolute sample value.
    float Peak() const;

private:
    AudioClip(std::string name, std::vector<float> data, int channels, int frequency);

    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
};

} // namespace eng

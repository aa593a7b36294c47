#pragma once
// AudioMixer — groups, exposed parameters in decibels, snapshots, and the mix.
//
//   eng::AudioMixer mixer;                                  // has "Master"
//   eng::AddStandardGroups(mixer);                          // + "Music", "SFX"
//   auto* music = mixer.FindGroup("Music");
//   mixer.ExposeParameter("MusicMixVolume", music, eng::MixerParam::Volume);
//   mixer.SetFloat("MusicMixVolume", -40.0f);               // dB; -80 is silent
//   float dB; mixer.GetFloat("MusicMixVolume", dB);
//
//   auto* pause = mixer.AddSnapshot("Pause");
//   pause->SetValue(mixer.master(), eng::MixerParam::Lowpass, 800.0f);
//   pause->TransitionTo(0.0f);                              // at once
//   mixer.FindSnapshot("Snapshot")->TransitionTo(0.5f);      // back, over 0.5 s
//
//   mixer.Update(realDeltaSeconds);    // main thread, once per frame
//   mixer.Mix(out, frames, 48000);     // audio thread (the platform's device)
//
// Groups form a tree under "Master". Each group has two parameters: its
// Volume in dB (-80 silent .. +20, default 0) and a Lowpass cut-off in Hz
// (10 .. 22000, default 22000 = open). A voice plays into one group; a group's
// sound is filtered, scaled by its volume and added into its parent; Master's
// result is scaled by AudioListener::volume, passed through the limiter when
// one is set (SetLimiter) and clamped to -1..1.
//
// Who sets a parameter. Snapshots hold a value for every group parameter
// (unset ones read as the defaults above); the mixer's current values are a
// weighted blend of snapshots, reached over a transition time (volumes move
// linearly in dB, cut-offs linearly in octaves). A parameter exposed under a
// name and set with SetFloat is overridden: it keeps that value whatever the
// snapshots do, until ClearFloat hands it back to them. That is how a volume
// slider and a pause snapshot that only touches Master coexist.
//
// Threads. Everything but Mix() belongs to the main thread. Mix() may run on
// one other thread at the same time. They share only atomics: parameter values
// are published as atomics, and voices live in a fixed pool of slots whose
// ownership passes between the threads by compare-and-swap, so neither thread
// ever waits for the other. The audio thread never allocates a clip nor frees
// one: finished voices are handed back and their clips released by Update().
// With no device (headless), Update() also ends voices whose clip has run
// out on its own clock, so isPlaying behaves the same with and without sound.
// A voice stopped while a device plays fades out over the next block instead
// of ending mid-wave (no click); it counts as stopped at once.
#include "engine/audio/AudioClip.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioMixer;

enum class MixerParam { Volume = 0, Lowpass = 1 };

inline constexpr float kLowpassOpenHz = 22000.0f;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    int index() const { return index_; }

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent, int index)
        : name_(std::move(name)), mixer_(mixer), parent_(parent), index_(index) {}

    std::string name_;
    AudioMixer* mixer_;
    AudioMixerGroup* parent_;
    int index_;
    // Published by the main thread, read by the audio thread.
    std::atomic<float> gain_{1.0f};
    std::atomic<float> cutoffHz_{kLowpassOpenHz};
};

class AudioMixerSnapshot {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }

    // Blends the mixer fully to this snapshot over `seconds` (0: at once).
    void TransitionTo(float seconds);

    void SetValue(const AudioMixerGroup* group, MixerParam param, float value);
    // The stored value, or the parameter's default when none was set.
    float GetValue(const AudioMixerGroup* group, MixerParam param) const;

private:
    friend class AudioMixer;
    AudioMixerSnapshot(AudioMixer* mixer, std::string name) : name_(std::move(name)), mixer_(mixer) {}

    std::string name_;
    AudioMixer* mixer_;
    std::map<int, float> values_;  // parameter key -> value
};

// What an AudioSource shares with the voices it started: the audio thread
// reads these every block, so a volume change (ducking) is heard at once.
struct VoiceControl {
    std::atomic<float> volume{1.0f};
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> loop{false};
    std::atomic<bool> mute{false};
    std::atomic<bool> paused{false};
};

// Names one started voice; stale handles (voice ended, slot reused) are safe.
struct VoiceHandle {
    int slot = -1;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot >= 0; }
};

class AudioMixer {
public:
    static constexpr int kMaxGroups = 32;
    static constexpr int kMaxVoices = 64;

    // Creates the "Master" group and the default snapshot "Snapshot".
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- structure (main thread) ----
    // Adds a group under `parent` (Master when null). A name already in use
    // returns the existing group; past kMaxGroups returns null.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    AudioMixerGroup* master() const { return groups_[0].get(); }
    int groupCount() const { return groupCount_.load(std::memory_order_relaxed); }

    // Exposes a group parameter under a name for SetFloat/GetFloat.
    // Re-exposing a name points it at the new parameter. False for a null group
    // or one of another mixer.
    bool ExposeParameter(std::string name, const AudioMixerGroup* group, MixerParam param);

    // ---- parameters (main thread) ----
    // Overrides an exposed parameter (see the header note). Volumes clamp to
    // -80..+20 dB, cut-offs to 10..22000 Hz. False when the name is not exposed.
    bool SetFloat(std::string_view name, float value);
    // The parameter's current value (override or snapshot blend).
    bool GetFloat(std::string_view name, float& value) const;
    // Hands the parameter back to the snapshots.
    bool ClearFloat(std::string_view name);
    // The names of the exposed parameters, in name order.
    std::vector<std::string> ExposedParameters() const;
    // Current value of any group parameter, exposed or not.
    float GetValue(const AudioMixerGroup* group, MixerParam param) const;

    // ---- snapshots (main thread) ----
    // A name already in use returns the existing snapshot. New snapshots start
    // with every parameter at its default.
    AudioMixerSnapshot* AddSnapshot(std::string name);
    AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    // Blends towards the weighted mix of `snapshots` over `seconds`.
    // Weights <= 0 are ignored; when none is positive nothing happens.
    void TransitionToSnapshots(std::span<AudioMixerSnapshot* const> snapshots,
                               std::span<const float> weights, float seconds);
    bool InTransition() const { return transitionSeconds_ > 0.0f; }

    // ---- the limiter (main thread sets, audio thread applies) ----
    // Keeps the output's peaks at or below `ceilingDb` (e.g. -1 dBFS): the
    // gain drops at once for a sample that would pass the ceiling and comes
    // back over about 100 ms. Off (the default) for a ceiling of 0 dB or more.
    void SetLimiter(float ceilingDb);
    // The ceiling in dB; 0 when off.
    float LimiterCeiling() const;

    // Advances transitions and voice bookkeeping by real (unscaled) time.
    void Update(float realDeltaSeconds);

    // ---- voices (main thread; AudioSource uses these) ----
    // Starts `clip` into `group` (Master of this mixer when null). A one-shot
    // ignores the control's loop flag. Returns an empty handle when the clip
    // is null or all voices are busy and none could be taken over.
    VoiceHandle StartVoice(AudioClipPtr clip, std::shared_ptr<VoiceControl> control,
                           const AudioMixerGroup* group, float volumeScale, bool oneShot);
    void StopVoice(VoiceHandle handle);
    // Stops every voice started with this control.
    void StopVoices(const VoiceControl* control);
    bool IsVoicePlaying(VoiceHandle handle) const;
    // Seconds of the clip played so far, as the main thread counts them.
    float VoiceTime(VoiceHandle handle) const;
    int ActiveVoiceCount() const;
    // True when Mix() has been called within the last half second of Update() time.
    bool DeviceRunning() const { return deviceRunning_; }
    // Expires when the mixer is destroyed (sources and frame hooks check it).
    std::weak_ptr<const int> lifetime() const { return lifetime_; }

    // ---- the mix (audio thread) ----
    // Writes `frames` stereo frames (L R L R ...) into `interleavedStereo`,
    // replacing what was there. Never blocks; allocates only when `frames`
    // grows past every earlier call.
    void Mix(float* interleavedStereo, int frames, int sampleRate);

private:
    friend class AudioMixerSnapshot;
    struct Voice;
    struct AudioSide;

    static int Key(int groupIndex, MixerParam param) { return groupIndex * 2 + int(param); }
    static float DefaultValue(MixerParam param);
    static float ClampValue(MixerParam param, float value);
    bool Owns(const AudioMixerGroup* group) const;
    float Effective(int key) const;
    void Publish();
    void Release(Voice& voice);
    bool TryFree(Voice& voice);
    // Stops a voice: faded out by the audio thread when a device plays, freed at once otherwise.
    void RequestStop(Voice& voice);

    std::array<std::unique_ptr<AudioMixerGroup>, kMaxGroups> groups_;
    std::atomic<int> groupCount_{0};
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
    std::map<std::string, int, std::less<>> exposed_;  // name -> parameter key

    // Parameter state, indexed by key (main thread).
    std::array<float, kMaxGroups * 2> current_{};
    std::array<float, kMaxGroups * 2> from_{};
    std::array<float, kMaxGroups * 2> to_{};
    std::array<std::optional<float>, kMaxGroups * 2> overrides_{};
    float transitionSeconds_ = 0.0f;
    float transitionElapsed_ = 0.0f;

    std::unique_ptr<Voice[]> voices_;
    // Slots from here on have never been used, so they are free: the main
    // thread's walks over the voices stop here.
    int voicesUsed_ = 0;
    std::uint64_t startCounter_ = 0;

    // Device detection (main thread reads the audio thread's counter).
    std::atomic<std::uint64_t> mixCalls_{0};
    std::uint64_t lastSeenMixCalls_ = 0;
    float secondsSinceMix_ = 1e9f;
    bool deviceRunning_ = false;

    std::atomic<float> limiterCeiling_{1.0f};  // linear; 1 = off
    std::unique_ptr<AudioSide> audio_;  // touched by Mix() only
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

// Adds "Music" and "SFX" under Master and exposes "MasterVolume",
// "MusicVolume" and "SFXVolume" (the three group volumes).
void AddStandardGroups(AudioMixer& mixer);

} // namespace eng

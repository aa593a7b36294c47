/*
 * Mixes playing clips through a tree of groups into one stereo output, shared between a main
 * thread and an audio thread. The main thread starts and stops voices, and its Update moves
 * snapshot blends forward and takes back ended voices. The audio thread runs Mix, which claims
 * each playing voice, adds it to its group's buffer, folds the groups down to the master and
 * applies the listener volume and limiter. An atomic state in each voice slot decides which thread
 * may touch it, and group settings cross over as atomics written by Publish. Clip and control
 * references are dropped on the main thread, so Mix never frees them.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Voice slot states. Free and Filling belong to the main thread, Mixing to the
// audio thread; Playing and Finished are hand-over points taken by CAS.
enum VoiceState : int { kFree = 0, kFilling, kPlaying, kMixing, kFinished };

// Without a device call for this long, the main thread ends voices itself.
constexpr float kDeviceTimeout = 0.5f;
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;

// The negated comparison also catches NaN. The lower bound is above zero, so a voice that isn't
// paused keeps moving forward.
float ClampPitch(float p) {
    if (!(p >= kMinPitch)) return kMinPitch;
    return std::min(p, kMaxPitch);
}

} // namespace

// One reusable slot. It goes Free, Filling, Playing, then back and forth between Playing and
// Mixing once per block, then Finished and Free again. The main thread can also take it straight
// from Playing.
struct AudioMixer::Voice {
    std::atomic<int> state{kFree};
    std::atomic<bool> stopRequested{false};
    // Stopped while a device plays: the audio thread fades it out over one
    // block before it ends, so a cut-off sound doesn't click.
    std::atomic<bool> fade{false};

    // Written by the main thread while Filling; read-only for the audio thread.
    const AudioClip* clip = nullptr;
    // A plain pointer for the audio thread; controlRef below keeps the target alive until Release.
    const VoiceControl* control = nullptr;
    int group = 0;
    float volumeScale = 1.0f;
    bool oneShot = false;

    // Audio thread only.
    double position = 0.0;  // in clip frames
    // A negative value means that no block has been mixed yet, so the first one starts at its
    // target gain without a ramp.
    float lastGain = -1.0f;

    // Main thread only.
    std::uint32_t generation = 0;
    // Rises with every start, which lets StartVoice find the oldest voice when all slots are busy.
    std::uint64_t startOrder = 0;
    AudioClipPtr clipRef;
    std::shared_ptr<VoiceControl> controlRef;
    // Advanced by Update from elapsed time and pitch, so VoiceTime can answer without reading the
    // audio thread's position.
    float mainTime = 0.0f;  // seconds of clip played, main clock
};

// Working memory that belongs to Mix alone and therefore needs no locking. Gains and filter states
// carry over from one block to the next.
struct AudioMixer::AudioSide {
    std::array<std::vector<float>, kMaxGroups> buffers;
    std::array<float, kMaxGroups> lastGain{};
    std::array<float, kMaxGroups * 2> lowpassState{};
    float lastListenerGain = -1.0f;
    float limiterGain = 1.0f;
    int capacity = 0;
};

// ---------------------------------------------------------------- snapshots

void AudioMixerSnapshot::TransitionTo(float seconds) {
    // The one-element spans point at locals, which is enough because the blend is worked out
    // before the call returns.
    AudioMixerSnapshot* self = this;
    const float one = 1.0f;
    mixer_->TransitionToSnapshots(std::span(&self, 1), std::span(&one, 1), seconds);
}

void AudioMixerSnapshot::SetValue(const AudioMixerGroup* group, MixerParam param, float value) {
    if (!mixer_->Owns(group)) return;
    values_[AudioMixer::Key(group->index(), param)] = AudioMixer::ClampValue(param, value);
}

float AudioMixerSnapshot::GetValue(const AudioMixerGroup* group, MixerParam param) const {
    // A snapshot stores only the values it was given; everything else reads as the default.
    if (!mixer_->Owns(group)) return AudioMixer::DefaultValue(param);
    auto it = values_.find(AudioMixer::Key(group->index(), param));
    return it != values_.end() ? it->second : AudioMixer::DefaultValue(param);
}

// ---------------------------------------------------------------- mixer

AudioMixer::AudioMixer() : voices_(new Voice[kMaxVoices]), audio_(new AudioSide) {
    // Even keys hold volumes and odd keys hold cut-offs. The tables are filled before the first
    // group is added because AddGroup publishes from them.
    for (int k = 0; k < kMaxGroups * 2; ++k) {
        const MixerParam p = MixerParam(k % 2);
        current_[std::size_t(k)] = from_[std::size_t(k)] = to_[std::size_t(k)] = DefaultValue(p);
    }
    // The master has to be the first group: it gets index 0 and no parent, and Mix takes its
    // output from buffer 0.
    AddGroup("Master", nullptr);
    AddSnapshot("Snapshot");
}

AudioMixer::~AudioMixer() {
    // Clears the service entry only if it still points here, so destroying an old mixer does not
    // remove a newer one.
    if (Services::Installed().mixer == this) Services::Installed().mixer = nullptr;
}

float AudioMixer::DefaultValue(MixerParam param) {
    return param == MixerParam::Volume ? 0.0f : kLowpassOpenHz;
}

float AudioMixer::ClampValue(MixerParam param, float value) {
    // NaN is handled first because std::clamp would let it through. The 10 Hz floor below keeps
    // log2 of a cut-off finite.
    if (std::isnan(value)) return DefaultValue(param);
    if (param == MixerParam::Volume) return std::clamp(value, kSilentDecibels, kMaxDecibels);
    return std::clamp(value, 10.0f, kLowpassOpenHz);
}

bool AudioMixer::Owns(const AudioMixerGroup* group) const {
    return group && group->audioMixer() == this;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    // An existing name returns that group unchanged, and the parent argument is then ignored.
    if (AudioMixerGroup* existing = FindGroup(name)) return existing;
    const int count = groupCount_.load(std::memory_order_relaxed);
    if (count >= kMaxGroups) {
        Log::Warning("AudioMixer: too many groups, '" + name + "' not added");
        return nullptr;
    }
    // A null parent, or one from another mixer, becomes the master.
    if (count > 0 && !Owns(parent)) parent = master();
    // A parent always has a smaller index than its children, so the mix can
    // fold groups into their parents in one backwards pass.
    groups_[std::size_t(count)].reset(new AudioMixerGroup(this, std::move(name), count > 0 ? parent : nullptr, count));
    // The release store comes after the slot is filled and pairs with the acquire in Mix, so the
    // audio thread never counts a group it can't fully see. Publish has to follow, since it loops
    // over the new count.
    groupCount_.store(count + 1, std::memory_order_release);
    Publish();
    return groups_[std::size_t(count)].get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    const int count = groupCount();
    for (int i = 0; i < count; ++i)
        if (groups_[std::size_t(i)]->name() == name) return groups_[std::size_t(i)].get();
    return nullptr;
}

bool AudioMixer::ExposeParameter(std::string name, const AudioMixerGroup* group, MixerParam param) {
    if (!Owns(group)) return false;
    // Exposing a name again points it at the new group and parameter.
    exposed_[std::move(name)] = Key(group->index(), param);
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return false;
    // The value goes into an override that hides the blended one. Snapshot transitions keep
    // running underneath and show again after ClearFloat.
    overrides_[std::size_t(it->second)] = ClampValue(MixerParam(it->second % 2), value);
    Publish();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return false;
    value = Effective(it->second);
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return false;
    overrides_[std::size_t(it->second)].reset();
    Publish();
    return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (const auto& entry : exposed_) names.push_back(entry.first);
    return names;
}

float AudioMixer::GetValue(const AudioMixerGroup* group, MixerParam param) const {
    if (!Owns(group)) return DefaultValue(param);
    return Effective(Key(group->index(), param));
}

float AudioMixer::Effective(int key) const {
    const auto& o = overrides_[std::size_t(key)];
    return o ? *o : current_[std::size_t(key)];
}

// Copies the effective settings to the atomics Mix reads, turning decibels into linear gain on the
// way. Any change to current_ or overrides_ reaches the sound only through this call.
void AudioMixer::Publish() {
    const int count = groupCount();
    for (int i = 0; i < count; ++i) {
        AudioMixerGroup& g = *groups_[std::size_t(i)];
        g.gain_.store(DecibelsToLinear(Effective(Key(i, MixerParam::Volume))), std::memory_order_relaxed);
        g.cutoffHz_.store(Effective(Key(i, MixerParam::Lowpass)), std::memory_order_relaxed);
    }
}

AudioMixerSnapshot* AudioMixer::AddSnapshot(std::string name) {
    if (AudioMixerSnapshot* existing = FindSnapshot(name)) return existing;
    snapshots_.emplace_back(new AudioMixerSnapshot(this, std::move(name)));
    return snapshots_.back().get();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& s : snapshots_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Blends the snapshots into a new target as a weighted average, so weights need not add up to 1.
// Volumes of 0 and −20 dB with weights 1 and 3 give −60 / 4 = −15 dB. Equal weights on cut-offs of
// 1000 and 4000 Hz give 2000 Hz.
void AudioMixer::TransitionToSnapshots(std::span<AudioMixerSnapshot* const> snapshots,
                                       std::span<const float> weights, float seconds) {
    const std::size_t n = std::min(snapshots.size(), weights.size());
    float total = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        if (snapshots[i] && snapshots[i]->audioMixer() == this && weights[i] > 0.0f) total += weights[i];
    // With no usable snapshot, a transition already under way carries on untouched.
    if (!(total > 0.0f)) return;

    const int count = groupCount();
    for (int g = 0; g < count; ++g) {
        for (MixerParam p : {MixerParam::Volume, MixerParam::Lowpass}) {
            const int key = Key(g, p);
            // Cut-offs blend in octaves (log2 Hz) so a sweep sounds even.
            float sum = 0.0f;
            for (std::size_t i = 0; i < n; ++i) {
                if (!snapshots[i] || snapshots[i]->audioMixer() != this || !(weights[i] > 0.0f)) continue;
                const float v = snapshots[i]->GetValue(groups_[std::size_t(g)].get(), p);
                sum += weights[i] * (p == MixerParam::Lowpass ? std::log2(v) : v);
            }
            const float blended = sum / total;
            to_[std::size_t(key)] = p == MixerParam::Lowpass ? std::exp2(blended) : blended;
            // Starting from the current value means that interrupting a running transition causes
            // no jump.
            from_[std::size_t(key)] = current_[std::size_t(key)];
        }
    }
    transitionElapsed_ = 0.0f;
    if (seconds > 0.0f) {
        transitionSeconds_ = seconds;
    } else {
        transitionSeconds_ = 0.0f;
        current_ = to_;
    }
    Publish();
}

void AudioMixer::SetLimiter(float ceilingDb) {
    // Zero or above turns the limiter off, stored as a ceiling of 1. A ceiling that converts to
    // zero is also stored as off, which keeps it from muting everything.
    const float ceiling = ceilingDb < 0.0f ? DecibelsToLinear(ceilingDb) : 1.0f;
    limiterCeiling_.store(ceiling > 0.0f ? ceiling : 1.0f, std::memory_order_relaxed);
}

float AudioMixer::LimiterCeiling() const {
    const float ceiling = limiterCeiling_.load(std::memory_order_relaxed);
    return ceiling < 1.0f ? LinearToDecibels(ceiling) : 0.0f;
}

void AudioMixer::Update(float realDeltaSeconds) {
    const float dt = std::max(0.0f, realDeltaSeconds);

    if (transitionSeconds_ > 0.0f) {
        transitionElapsed_ += dt;
        const float f = std::min(1.0f, transitionElapsed_ / transitionSeconds_);
        const int count = groupCount();
        for (int g = 0; g < count; ++g) {
            const std::size_t kv = std::size_t(Key(g, MixerParam::Volume));
            const std::size_t kl = std::size_t(Key(g, MixerParam::Lowpass));
            current_[kv] = from_[kv] + (to_[kv] - from_[kv]) * f;
            // Interpolates in log2 like the snapshot blend: halfway from 1000 to 4000 Hz is 2000
            // Hz.
            current_[kl] = std::exp2(std::log2(from_[kl]) + (std::log2(to_[kl]) - std::log2(from_[kl])) * f);
        }
        if (f >= 1.0f) {
            transitionSeconds_ = 0.0f;
            // Copies the targets so that rounding in the interpolation leaves no remainder.
            current_ = to_;
        }
        Publish();
    }

    // The count of finished Mix calls serves as a heartbeat. While it stands still the elapsed
    // time adds up, and after half a second the device is taken as not running.
    const std::uint64_t calls = mixCalls_.load(std::memory_order_acquire);
    if (calls != lastSeenMixCalls_) {
        lastSeenMixCalls_ = calls;
        secondsSinceMix_ = 0.0f;
    } else {
        secondsSinceMix_ += dt;
    }
    deviceRunning_ = secondsSinceMix_ < kDeviceTimeout;

    for (int i = 0; i < voicesUsed_; ++i) {
        Voice& v = voices_[std::size_t(i)];
        const int state = v.state.load(std::memory_order_acquire);
        if (state == kFinished) {
            Release(v);
            continue;
        }
        if (state != kPlaying && state != kMixing) continue;
        if (v.stopRequested.load()) {
            // With a live device the audio thread fades the voice and hands it back. If the device
            // stops before that, this branch frees the slot once the timeout has passed.
            if (!(deviceRunning_ && v.fade.load())) TryFree(v);
            continue;
        }
        if (!v.controlRef->paused.load(std::memory_order_relaxed))
            v.mainTime += dt * ClampPitch(v.controlRef->pitch.load(std::memory_order_relaxed));
        const bool loops = !v.oneShot && v.controlRef->loop.load(std::memory_order_relaxed);
        if (loops) {
            const float len = v.clipRef->length();
            // Keeps the time inside the clip: 2.3 seconds into a 2-second loop reads as 0.3.
            if (len > 0.0f) v.mainTime = std::fmod(v.mainTime, len);
        } else if (!deviceRunning_ && v.mainTime >= v.clipRef->length()) {
            // No device is consuming voices: the clip has ended on our clock.
            TryFree(v);
        }
    }
}

// Call this only for a slot the main thread holds, Filling or Finished. The references go first
// and the state last, so the slot is empty by the time it counts as free.
void AudioMixer::Release(Voice& v) {
    v.clipRef.reset();
    v.controlRef.reset();
    v.clip = nullptr;
    v.control = nullptr;
    v.state.store(kFree, std::memory_order_release);
}

void AudioMixer::RequestStop(Voice& v) {
    // Without a device nothing would ever run the fade, so the slot is freed directly.
    if (!deviceRunning_) {
        TryFree(v);
        return;
    }
    v.fade.store(true);
    v.stopRequested.store(true);
}

bool AudioMixer::TryFree(Voice& v) {
    v.stopRequested.store(true);
    // Moving from Playing to Filling claims the slot, after which Mix can't take it. On failure
    // the exchange writes the actual state into expected, which the next test uses.
    int expected = kPlaying;
    if (v.state.compare_exchange_strong(expected, kFilling)) {
        Release(v);
        return true;
    }
    if (expected == kFinished) {
        Release(v);
        return true;
    }
    return false;  // the audio thread holds it and will hand it back Finished
}

VoiceHandle AudioMixer::StartVoice(AudioClipPtr clip, std::shared_ptr<VoiceControl> control,
                                   const AudioMixerGroup* group, float volumeScale, bool oneShot) {
    // A missing clip or control gives back an empty handle, and nothing starts.
    if (!clip || !control) return {};
    if (!Owns(group)) group = master();

    Voice* slot = nullptr;
    for (int i = 0; i < kMaxVoices && !slot; ++i) {
        Voice& v = voices_[std::size_t(i)];
        // Takes back finished voices here as well, so a start need not wait for the next Update.
        if (v.state.load(std::memory_order_acquire) == kFinished) Release(v);
        if (v.state.load(std::memory_order_acquire) == kFree) slot = &v;
    }
    if (!slot) {
        // Every voice is busy: take over the oldest one the audio thread is not
        // reading right now.
        std::vector<Voice*> order;
        for (int i = 0; i < kMaxVoices; ++i) order.push_back(&voices_[std::size_t(i)]);
        std::sort(order.begin(), order.end(),
                  [](const Voice* a, const Voice* b) { return a->startOrder < b->startOrder; });
        for (Voice* v : order) {
            if (v->state.load(std::memory_order_acquire) == kPlaying && TryFree(*v)) {
                slot = v;
                break;
            }
        }
        // Reached only when no busy voice could be taken over; the sound is then not played.
        if (!slot) return {};
    }

    slot->state.store(kFilling, std::memory_order_relaxed);
    slot->stopRequested.store(false);
    slot->fade.store(false);
    // The raw pointers are taken before the shared ones are moved from below.
    slot->clip = clip.get();
    slot->control = control.get();
    slot->group = group->index();
    slot->volumeScale = volumeScale;
    slot->oneShot = oneShot;
    slot->position = 0.0;
    slot->lastGain = -1.0f;
    // Makes handles to the slot's earlier voice stale, so they can't stop or query the new one.
    slot->generation += 1;
    slot->startOrder = ++startCounter_;
    slot->clipRef = std::move(clip);
    slot->controlRef = std::move(control);
    slot->mainTime = 0.0f;
    // This has to stay the last write to the slot. The release store makes the plain fields above
    // visible to Mix, which claims the voice with a matching acquire.
    slot->state.store(kPlaying, std::memory_order_release);
    const int index = int(slot - voices_.get());
    // A high-water mark that spares the main thread's loops the slots never used so far.
    voicesUsed_ = std::max(voicesUsed_, index + 1);
    return VoiceHandle{index, slot->generation};
}

void AudioMixer::StopVoice(VoiceHandle handle) {
    if (handle.slot < 0 || handle.slot >= kMaxVoices) return;
    Voice& v = voices_[std::size_t(handle.slot)];
    // A handle whose slot has since been reused is ignored.
    if (v.generation != handle.generation) return;
    const int state = v.state.load(std::memory_order_acquire);
    if (state == kPlaying || state == kMixing) RequestStop(v);
    else if (state == kFinished) TryFree(v);
}

void AudioMixer::StopVoices(const VoiceControl* control) {
    if (!control) return;
    for (int i = 0; i < voicesUsed_; ++i) {
        Voice& v = voices_[std::size_t(i)];
        const int state = v.state.load(std::memory_order_acquire);
        if ((state == kPlaying || state == kMixing) && v.controlRef.get() == control) RequestStop(v);
    }
}

bool AudioMixer::IsVoicePlaying(VoiceHandle handle) const {
    if (handle.slot < 0 || handle.slot >= kMaxVoices) return false;
    const Voice& v = voices_[std::size_t(handle.slot)];
    if (v.generation != handle.generation) return false;
    const int state = v.state.load(std::memory_order_acquire);
    // Turns false as soon as a stop is requested, even while the last block is still fading out.
    return (state == kPlaying || state == kMixing) && !v.stopRequested.load();
}

float AudioMixer::VoiceTime(VoiceHandle handle) const {
    if (!IsVoicePlaying(handle)) return 0.0f;
    return voices_[std::size_t(handle.slot)].mainTime;
}

int AudioMixer::ActiveVoiceCount() const {
    int n = 0;
    for (int i = 0; i < voicesUsed_; ++i) {
        const int state = voices_[std::size_t(i)].state.load(std::memory_order_acquire);
        if ((state == kPlaying || state == kMixing) && !voices_[std::size_t(i)].stopRequested.load()) ++n;
    }
    return n;
}

// ---------------------------------------------------------------- audio thread

namespace {

// Adds one voice into a stereo buffer; returns true when the voice has ended.
bool MixVoice(const AudioClip& clip, const VoiceControl& control, bool oneShot, float volumeScale, bool fadeOut,
              double& position, float& lastGain, float* buffer, int frames, int sampleRate) {
    const int clipFrames = clip.samples();
    if (clipFrames <= 0) return true;
    // A paused voice keeps its position and gain. If it is being stopped it is already silent, so
    // it can end without a fade.
    if (control.paused.load(std::memory_order_relaxed)) return fadeOut;

    const float target = fadeOut || control.mute.load(std::memory_order_relaxed)
                             ? 0.0f
                             : std::max(0.0f, control.volume.load(std::memory_order_relaxed)) * volumeScale;
    const float start = lastGain < 0.0f ? target : lastGain;
    lastGain = target;
    const bool loops = !oneShot && control.loop.load(std::memory_order_relaxed);
    // Clip frames to move per output frame: a 22050 Hz clip on a 44100 Hz device steps by 0.5 at
    // pitch 1 and by 1 at pitch 2.
    const double step = double(clip.frequency()) / double(sampleRate) *
                        double(ClampPitch(control.pitch.load(std::memory_order_relaxed)));
    const float* data = clip.data().data();
    const bool stereo = clip.channels() == 2;

    // Interpolation also reads the frame after the current one. Past the end that is the start of
    // the clip when looping, and silence otherwise.
    auto sampleAt = [&](int frame, int channel) -> float {
        if (frame >= clipFrames) {
            if (!loops) return 0.0f;
            frame %= clipFrames;
        }
        return stereo ? data[frame * 2 + channel] : data[frame];
    };

    for (int i = 0; i < frames; ++i) {
        // The gain ramps across the block so volume changes never click.
        const float gain = start + (target - start) * (float(i + 1) / float(frames));
        const int f0 = int(position);
        const float frac = float(position - double(f0));
        // Linear interpolation: position 10.25 takes three quarters of frame 10 and one quarter of
        // frame 11.
        const float l = sampleAt(f0, 0) + (sampleAt(f0 + 1, 0) - sampleAt(f0, 0)) * frac;
        const float r = stereo ? sampleAt(f0, 1) + (sampleAt(f0 + 1, 1) - sampleAt(f0, 1)) * frac : l;
        buffer[i * 2] += l * gain;
        buffer[i * 2 + 1] += r * gain;
        position += step;
        if (position >= double(clipFrames)) {
            if (!loops) return true;
            // The remainder is kept so the loop stays in time: 100.5 in a 100-frame clip continues
            // at 0.5.
            position = std::fmod(position, double(clipFrames));
        }
    }
    return false;
}

} // namespace

void AudioMixer::Mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return;
    AudioSide& a = *audio_;
    // Read once, so a group added during the block waits for the next one.
    const int count = groupCount_.load(std::memory_order_acquire);
    if (sampleRate <= 0) {
        std::fill(out, out + frames * 2, 0.0f);
        return;
    }
    if (frames > a.capacity) {
        // Allocates only when a block is larger than any before. All group buffers are sized, so
        // groups added later already have theirs.
        for (auto& b : a.buffers) b.assign(std::size_t(frames) * 2, 0.0f);
        a.capacity = frames;
    }
    for (int g = 0; g < count; ++g) std::fill_n(a.buffers[std::size_t(g)].data(), frames * 2, 0.0f);

    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[std::size_t(i)];
        int expected = kPlaying;
        // Only a Playing slot can be claimed; anything else belongs to the main thread or has
        // ended.
        if (!v.state.compare_exchange_strong(expected, kMixing, std::memory_order_acq_rel)) continue;
        const bool fading = v.fade.load();
        bool ended = v.stopRequested.load() && !fading;
        if (!ended) {
            const int g = std::clamp(v.group, 0, count - 1);
            // MixVoice must stand before the fading test, or short-circuiting would skip the fade
            // itself.
            ended = MixVoice(*v.clip, *v.control, v.oneShot, v.volumeScale, fading, v.position, v.lastGain,
                             a.buffers[std::size_t(g)].data(), frames, sampleRate) ||
                    fading;
        }
        // Checks the stop flag again, because TryFree may have set it while this block was being
        // mixed and relies on getting the slot back as Finished.
        v.state.store(ended || v.stopRequested.load() ? kFinished : kPlaying, std::memory_order_release);
    }

    // Children have larger indices than parents: fold from the back.
    for (int g = count - 1; g >= 0; --g) {
        const AudioMixerGroup& group = *groups_[std::size_t(g)];
        float* buf = a.buffers[std::size_t(g)].data();
        const float cutoff = group.cutoffHz_.load(std::memory_order_relaxed);
        // Close to fully open the filter is skipped. Its state is then zeroed, so switching it on
        // later doesn't start from old samples.
        if (cutoff < kLowpassOpenHz * 0.99f) {
            // One-pole low-pass per channel; its state carries across blocks.
            const float k = 1.0f - std::exp(-2.0f * 3.14159265f * cutoff / float(sampleRate));
            float& yl = a.lowpassState[std::size_t(g) * 2];
            float& yr = a.lowpassState[std::size_t(g) * 2 + 1];
            for (int i = 0; i < frames; ++i) {
                yl += k * (buf[i * 2] - yl);
                yr += k * (buf[i * 2 + 1] - yr);
                buf[i * 2] = yl;
                buf[i * 2 + 1] = yr;
            }
        } else {
            a.lowpassState[std::size_t(g) * 2] = a.lowpassState[std::size_t(g) * 2 + 1] = 0.0f;
        }
        const float target = group.gain_.load(std::memory_order_relaxed);
        const float start = a.lastGain[std::size_t(g)] < 0.0f ? target : a.lastGain[std::size_t(g)];
        a.lastGain[std::size_t(g)] = target;
        // The master has no parent and is scaled in place; other groups add their scaled signal to
        // the parent's buffer, which is processed later in this loop.
        float* dst = g > 0 ? a.buffers[std::size_t(group.parent()->index())].data() : nullptr;
        for (int i = 0; i < frames; ++i) {
            const float gain = start + (target - start) * (float(i + 1) / float(frames));
            if (dst) {
                dst[i * 2] += buf[i * 2] * gain;
                dst[i * 2 + 1] += buf[i * 2 + 1] * gain;
            } else {
                buf[i * 2] *= gain;
                buf[i * 2 + 1] *= gain;
            }
        }
    }

    const float listener = AudioListener::volume;
    const float start = a.lastListenerGain < 0.0f ? listener : a.lastListenerGain;
    a.lastListenerGain = listener;
    const float* master = a.buffers[0].data();
    const float ceiling = limiterCeiling_.load(std::memory_order_relaxed);
    // The limiter's gain recovers by this fraction of the way each sample (~100 ms).
    const float recover = 1.0f - std::exp(-1.0f / (0.1f * float(sampleRate)));
    for (int i = 0; i < frames; ++i) {
        // Using i + 1 makes the last frame reach the target exactly, which is where the next
        // block's ramp begins.
        const float gain = start + (listener - start) * (float(i + 1) / float(frames));
        float l = master[i * 2] * gain;
        float r = master[i * 2 + 1] * gain;
        if (ceiling < 1.0f) {
            const float level = std::max(std::fabs(l), std::fabs(r));
            const float wanted = level > ceiling ? ceiling / level : 1.0f;
            // The gain drops at once and recovers slowly. With a ceiling of 0.5 a level of 2.0
            // needs 0.25, applied to that same sample, so the ceiling holds without delay. Both
            // channels share one gain, which keeps the stereo balance.
            a.limiterGain = wanted < a.limiterGain ? wanted : a.limiterGain + (wanted - a.limiterGain) * recover;
            l *= a.limiterGain;
            r *= a.limiterGain;
        }
        out[i * 2] = std::clamp(l, -1.0f, 1.0f);
        out[i * 2 + 1] = std::clamp(r, -1.0f, 1.0f);
    }
    // Tells Update that a device is consuming blocks.
    mixCalls_.fetch_add(1, std::memory_order_release);
}

// ---------------------------------------------------------------- helpers

void AddStandardGroups(AudioMixer& mixer) {
    // If the group limit is reached AddGroup returns null, and ExposeParameter then refuses it, so
    // that name is simply not exposed.
    AudioMixerGroup* music = mixer.AddGroup("Music", mixer.master());
    AudioMixerGroup* sfx = mixer.AddGroup("SFX", mixer.master());
    mixer.ExposeParameter("MasterVolume", mixer.master(), MixerParam::Volume);
    mixer.ExposeParameter("MusicVolume", music, MixerParam::Volume);
    mixer.ExposeParameter("SFXVolume", sfx, MixerParam::Volume);
}

} // namespace eng

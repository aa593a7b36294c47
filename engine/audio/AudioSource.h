#pragma once
// AudioSource — a player of clips on an object.
//
//   auto* music = obj->AddComponent<eng::AudioSource>();
//   music->outputAudioMixerGroup = mixer.FindGroup("Music");
//   music->clip = lobbyTheme;  music->SetLoop(true);  music->Play();
//   music->SetVolume(0.1f);                      // heard at once (ducking)
//   sfx->PlayOneShot(coin, 0.7f);                // overlaps, never cuts the clip
//   if (!music->isPlaying()) ...
//
// Play() starts `clip` from the beginning, cutting what Play() started
// before; PlayOneShot() layers a clip at volume × volumeScale and is cut only
// by Stop(). With no output group the source plays into the Master group of
// Services::mixer(); with no mixer at all it stays silent and isPlaying() is
// false. Disabling or destroying the source stops it. A mixer must outlive
// the sources that use it only in the sense that a source notices when it is
// gone and falls silent.
//
// isPlaying() and time() follow the main clip (not one-shots); without a
// sound device they run on the mixer's own clock, so tests see a clip end
// after its length.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>

namespace eng {

class World;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;
    bool playOnAwake = false;  // plays `clip` whenever the source becomes enabled

    float volume() const { return control_->volume.load(); }
    void SetVolume(float v) { control_->volume = Clamp01(v); }
    float pitch() const { return control_->pitch.load(); }
    void SetPitch(float p) { control_->pitch = p; }
    bool loop() const { return control_->loop.load(); }
    void SetLoop(bool on) { control_->loop = on; }
    bool mute() const { return control_->mute.load(); }
    void SetMute(bool on) { control_->mute = on; }

    void Play();
    void Stop();
    void Pause() { control_->paused = true; }
    void UnPause() { control_->paused = false; }
    bool isPaused() const { return control_->paused.load(); }
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    AudioMixer* Mixer();
    AudioMixer* LiveMixer() const;

    std::shared_ptr<VoiceControl> control_ = std::make_shared<VoiceControl>();
    VoiceHandle main_;
    AudioMixer* mixer_ = nullptr;          // where our voices play
    std::weak_ptr<const int> mixerLife_;
};

// Advances the mixer (snapshot transitions, voice bookkeeping) once per frame
// of `world`, on real time, after LateUpdate. Stops by itself when the mixer
// is destroyed; remove it with world.RemoveFrameHook.
std::uint64_t AttachAudioMixer(World& world, AudioMixer& mixer);

} // namespace eng

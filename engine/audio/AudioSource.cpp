/*
 * Plays clips for one object by starting voices on a mixer, all sharing one control block, and
 * remembers only the main clip's handle. Starting a sound goes through Mixer(), which may switch
 * mixers; stopping and queries use LiveMixer(), which yields null once the bound mixer is
 * destroyed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace eng {

AudioMixer* AudioSource::LiveMixer() const { return mixerLife_.expired() ? nullptr : mixer_; }

AudioMixer* AudioSource::Mixer() {
    AudioMixer* wanted = outputAudioMixerGroup ? outputAudioMixerGroup->audioMixer() : Services::mixer();
    // A destroyed mixer compares as null here, so a new one at the same address is still bound
    // afresh and main_ is reset.
    if (wanted != LiveMixer()) {
        // Voices stay on the mixer that started them; stop them when moving on.
        if (AudioMixer* old = LiveMixer()) old->StopVoices(control_.get());
        mixer_ = wanted;
        mixerLife_ = wanted ? wanted->lifetime() : std::weak_ptr<const int>();
        main_ = {};
    }
    return LiveMixer();
}

void AudioSource::Play() {
    AudioMixer* m = Mixer();
    if (!m) return;
    m->StopVoice(main_);
    main_ = clip ? m->StartVoice(clip, control_, outputAudioMixerGroup, 1.0f, false) : VoiceHandle{};
}

void AudioSource::Stop() {
    // Matching by control also ends one-shots, whose handles PlayOneShot() drops.
    if (AudioMixer* m = LiveMixer()) m->StopVoices(control_.get());
    main_ = {};
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    AudioMixer* m = Mixer();
    if (!m || !oneShot) return;
    m->StartVoice(std::move(oneShot), control_, outputAudioMixerGroup, volumeScale, true);
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = LiveMixer();
    return m && m->IsVoicePlaying(main_);
}

float AudioSource::time() const {
    AudioMixer* m = LiveMixer();
    return m ? m->VoiceTime(main_) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

std::uint64_t AttachAudioMixer(World& world, AudioMixer& mixer) {
    std::weak_ptr<const int> life = mixer.lifetime();
    AudioMixer* m = &mixer;
    // The hook holds a raw pointer, so the expiry check must come before Update().
    return world.AddFrameHook(FramePhase::AfterLateUpdate, [m, life](World& w) {
        if (!life.expired()) m->Update(w.time().unscaledDeltaTime);
    });
}

} // namespace eng

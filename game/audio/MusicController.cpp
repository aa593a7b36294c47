/*
 * Drives the game scene's audio sources and its mixer. Music goes through ChangeMusic, which swaps
 * the clip on one source, while a jingle plays on a second source with the music turned down under
 * it. HideMusicOutput is the single way out of that ducked state, used by the timer, by outside
 * callers and by the next jingle. Effects go through PlayEffect, which draws its small variations
 * from the same generator that picks the lobby track. PrepareMixer has to run before the snapshot
 * and slider methods have any effect, unless the mixer and snapshot pointers were set otherwise.
 */
#include "game/audio/MusicController.h"

#include "game/record/DataPlayer.h"

#include <algorithm>
#include <cstddef>

namespace dl {

namespace {

// Turns a bad place into a null clip, which callers treat as "nothing to play" or as a cue to fall
// back. The negative test comes before the cast to an unsigned index.
eng::AudioClipPtr At(const std::vector<eng::AudioClipPtr>& clips, int place) {
    if (place < 0 || static_cast<std::size_t>(place) >= clips.size()) return nullptr;
    return clips[static_cast<std::size_t>(place)];
}

// The pause: everything muffled and a little quieter, so the panel feels
// like stepping out of the flight rather than a silence.
constexpr float kPauseLowpassHz = 900.0f;
constexpr float kPauseMasterDb = -9.0f;
// Play: everything 3 dB down, headroom for the moments when a crash, a
// power-up and a jingle meet over the music.
constexpr float kNormalMasterDb = -3.0f;
// Headroom for the inter-sample peaks of a converter: the mix never passes -1 dBFS.
constexpr float kCeilingDb = -1.0f;

} // namespace

// Groups already present under these names are reused, and missing ones are added under the
// master. Both snapshots set the master volume, so switching either way replaces the other's
// level. The mixer is kept by plain pointer and must outlive its use here.
void MusicController::PrepareMixer(eng::AudioMixer& target) {
    eng::AudioMixerGroup* music = target.FindGroup("Music");
    eng::AudioMixerGroup* sfx = target.FindGroup("SFX");
    if (!music) music = target.AddGroup("Music", target.master());
    if (!sfx) sfx = target.AddGroup("SFX", target.master());
    target.ExposeParameter(kMusicParameter, music, eng::MixerParam::Volume);
    target.ExposeParameter(kSfxParameter, sfx, eng::MixerParam::Volume);
    normalSnapshot = target.AddSnapshot(kNormalSnapshot);
    normalSnapshot->SetValue(target.master(), eng::MixerParam::Volume, kNormalMasterDb);
    pauseSnapshot = target.AddSnapshot(kPauseSnapshot);
    pauseSnapshot->SetValue(target.master(), eng::MixerParam::Lowpass, kPauseLowpassHz);
    pauseSnapshot->SetValue(target.master(), eng::MixerParam::Volume, kPauseMasterDb);
    target.SetLimiter(kCeilingDb);
    normalSnapshot->TransitionTo(0.0f);
    activeSnapshot_ = normalSnapshot;
    mixer = &target;
}

// An empty list stops the music, as there is no index to draw.
void MusicController::RandomMainTheme() {
    if (MainThems.empty()) return ChangeMusic(nullptr);
    ChangeMusic(MainThems[static_cast<std::size_t>(variation_.Range(0, static_cast<int>(MainThems.size())))]);
}

// Nothing is drawn at random: the record's location is the index, or 0 without a record. With
// three tracks and location 5, At gives null and track 0 plays; with no tracks the music stops.
void MusicController::RandomBattleTheme() {
    const DataPlayer* record = DataPlayer::dataPlayer.get();
    const int location = record ? record->locaction : 0;
    eng::AudioClipPtr theme = At(BallteTheme, location);
    ChangeMusic(theme ? theme : At(BallteTheme, 0));
}

// Leaves the volume alone, so a track changed during a jingle starts at the ducked level and rises
// when the jingle ends.
void MusicController::ChangeMusic(eng::AudioClipPtr clip) {
    if (!_MusicPlayer) return;
    _MusicPlayer->Stop();
    _MusicPlayer->clip = std::move(clip);
    if (_MusicPlayer->clip) _MusicPlayer->Play();
}

void MusicController::ChangeMusic_WithHide(int clipPlace, float volume, float timeStop) {
    ChangeMusic_WithHide(At(SFXClips, clipPlace), volume, timeStop);
}

void MusicController::ChangeMusic_WithHide(eng::AudioClipPtr clip, float volume, float timeStop) {
    // Must come before the volume is saved. With music at 0.8 and a jingle already playing, this
    // puts 0.8 back first; otherwise 0.1 would be saved as the volume to restore and the music
    // would stay quiet.
    HideMusicOutput();
    if (_MusicPlayer) {
        lastvolume = _MusicPlayer->volume();
        _MusicPlayer->SetVolume(kDuckVolume);
        ducked_ = true;
    }
    if (!clip) return;
    if (_SubMusicPlayer) {
        _SubMusicPlayer->SetVolume(volume);
        _SubMusicPlayer->clip = std::move(clip);
        _SubMusicPlayer->Play();
    }
    // Without a timer (timeStop of 0 or less, or an inactive object) the duck lasts until
    // HideMusicOutput is called.
    if (timeStop > 0.0f && gameObject()->activeInHierarchy()) hideTimer_ = StartCoroutine(IEHIDE(timeStop));
}

eng::Routine MusicController::IEHIDE(float seconds) {
    co_await eng::WaitForSecondsRealtime(seconds);
    // The handle is dropped first, so HideMusicOutput doesn't try to stop the very coroutine it is
    // being called from.
    hideTimer_ = {};
    HideMusicOutput();
}

// Calling it again does no harm to the volume: ducked_ is cleared by the first call, so a later
// one leaves alone any level set since.
void MusicController::HideMusicOutput() {
    StopCoroutine(hideTimer_);
    hideTimer_ = {};
    if (_SubMusicPlayer) _SubMusicPlayer->Stop();
    // Only a duck is undone: with no jingle the music keeps whatever volume it has.
    if (_MusicPlayer && ducked_) _MusicPlayer->SetVolume(lastvolume);
    ducked_ = false;
}

bool MusicController::JinglePlaying() const { return _SubMusicPlayer && _SubMusicPlayer->isPlaying(); }

eng::AudioSource* MusicController::Player(EffectPlayer player) const {
    switch (player) {
    case EffectPlayer::First: return _SFXPlayer.get();
    case EffectPlayer::Second: return _SFXPlayer2.get();
    case EffectPlayer::Third: return _SFXPlayer3.get();
    }
    return nullptr;
}

// A missing clip returns before the player is touched, so whatever it was playing goes on. Without
// a pitch, a volume of 0.7 lands between 0.616 and 0.7 and the pitch between 0.965 and 1.035; an
// explicit pitch keeps the volume exact too.
void MusicController::PlayEffect(EffectPlayer which, int clipPlace, float volume, std::optional<float> pitch) {
    eng::AudioSource* player = Player(which);
    eng::AudioClipPtr clip = At(SFXClips, clipPlace);
    if (!player || !clip) return;
    if (pitch) {
        player->SetPitch(*pitch);
        player->SetVolume(volume);
    } else {
        player->SetPitch(variation_.Range(1.0f - kPitchSpread, 1.0f + kPitchSpread));
        player->SetVolume(volume * variation_.Range(1.0f - kGainSpread, 1.0f));
    }
    player->clip = std::move(clip);
    player->Play();
}

void MusicController::PauseMix() {
    if (!pauseSnapshot) return;
    pauseSnapshot->TransitionTo(0.0f);
    activeSnapshot_ = pauseSnapshot;
}

void MusicController::NormalMix() {
    if (!normalSnapshot) return;
    normalSnapshot->TransitionTo(0.0f);
    activeSnapshot_ = normalSnapshot;
}

// Falls back to the normal snapshot before any switch, and to an empty string when there is none.
std::string MusicController::SnapshotName() const {
    if (activeSnapshot_) return activeSnapshot_->name();
    return normalSnapshot ? normalSnapshot->name() : std::string();
}

// Linear in decibels and clamped at both ends: 0.5 gives -40, and 2 gives 0.
float MusicController::SliderToDecibels(float f) {
    if (!(f >= 0.0f)) f = 0.0f;  // also NaN
    return -80.0f + 80.0f * std::min(f, 1.0f);
}

void MusicController::VolumeMusic(float f) {
    if (mixer) mixer->SetFloat(kMusicParameter, SliderToDecibels(f));
}

void MusicController::VolumeSFX(float f) {
    if (mixer) mixer->SetFloat(kSfxParameter, SliderToDecibels(f));
}

} // namespace dl

#pragma once
// MusicController — the game scene's sound component: one music track, a
// jingle player over it, and three effect players so that effects of
// different kinds don't cut each other off.
//
//   gm->musicController->PlaySFX(4, 0.7f);     // clip 4 of SFXClips on effect player 1
//   gm->musicController->PlaySFX2(12, 1.0f);   // effect player 2
//   gm->musicController->PlaySFX3(11, 0.45f);  // effect player 3
//   gm->musicController->RandomBattleTheme();  // the flight track of the location
//   gm->musicController->ChangeMusic_WithHide(2, 1.0f, 6.0f);  // level-up jingle, music ducked 6 s
//   gm->musicController->HideMusicOutput();    // the jingle's screen closed: music back at once
//   gm->musicController->VolumeMusic(0.25f);   // MusicMixVolume = -60 dB
//   gm->musicController->PauseMix();           // the pause snapshot, at once
//
// Callers name a clip by its place in SFXClips; a place with no clip plays
// nothing. Each effect player plays one clip at a time: a new clip on a
// player cuts the one it was playing, never one on another player. Every
// effect varies a little in pitch and level from play to play, so repeated
// pickups don't sound stamped; PlayEffect with an explicit pitch (the rising
// crystal chain) plays exactly that pitch.
//
// A jingle ducks the music player to kDuckVolume and restores the volume it
// had before when it ends: after timeStop seconds of real time (so a pause
// doesn't stretch it), or when HideMusicOutput is called by the screen that
// started it. A new jingle ends the previous one at once.
//
// The mixer: PrepareMixer gives it the two exposed volume parameters
// (MusicMixVolume on the "Music" group, SFXMixVolume on "SFX") and the
// "Normal" and "Pause" snapshots; a slider value f sets −80 + 80 × f dB.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace dl {

enum class EffectPlayer { First, Second, Third };  // PlaySFX, PlaySFX2, PlaySFX3

class MusicController : public eng::Component {
public:
    static constexpr const char* kMusicParameter = "MusicMixVolume";
    static constexpr const char* kSfxParameter = "SFXMixVolume";
    static constexpr const char* kNormalSnapshot = "Normal";
    static constexpr const char* kPauseSnapshot = "Pause";
    static constexpr float kDuckVolume = 0.1f;
    // How much a varied effect may stray from its volume and pitch.
    static constexpr float kGainSpread = 0.12f;      // down to 88 % of the volume
    static constexpr float kPitchSpread = 0.035f;    // about ±0.6 semitone

    // Editor references.
    eng::AudioMixer* mixer = nullptr;
    eng::AudioMixerSnapshot* normalSnapshot = nullptr;
    eng::AudioMixerSnapshot* pauseSnapshot = nullptr;
    eng::Ref<eng::AudioSource> _MusicPlayer;
    eng::Ref<eng::AudioSource> _SubMusicPlayer;
    eng::Ref<eng::AudioSource> _SFXPlayer;
    eng::Ref<eng::AudioSource> _SFXPlayer2;
    eng::Ref<eng::AudioSource> _SFXPlayer3;
    eng::Ref<eng::AudioSource> ClickUI;
    std::vector<eng::AudioClipPtr> MainThems;
    std::vector<eng::AudioClipPtr> BallteTheme;
    std::vector<eng::AudioClipPtr> SFXClips;

    // Gives `mixer` the exposed parameters and the snapshots this component
    // uses (idempotent), and points the component at them.
    void PrepareMixer(eng::AudioMixer& target);

    // A lobby track chosen uniformly, looped on the music player.
    void RandomMainTheme();
    // The flight track of the record's location (the first one when the
    // location has none), looped on the music player.
    void RandomBattleTheme();
    // Plays clip on the music player from its start (null: stops the music).
    void ChangeMusic(eng::AudioClipPtr clip);
    void StopMusic() { ChangeMusic(nullptr); }
    // Lays clip `clipPlace` of SFXClips (or `clip`) over the ducked music at
    // `volume`; ends it after `timeStop` seconds of real time when > 0.
    // No clip: the music stays ducked until HideMusicOutput.
    void ChangeMusic_WithHide(int clipPlace, float volume, float timeStop);
    void ChangeMusic_WithHide(eng::AudioClipPtr clip, float volume, float timeStop);
    // Ends a jingle: its timer, its player, and the music back at `lastvolume`.
    void HideMusicOutput();
    bool JinglePlaying() const;

    // Clip clipPlace of SFXClips on effect player 1, 2 or 3, varied a little.
    void PlaySFX(int clipPlace, float volume) { PlayEffect(EffectPlayer::First, clipPlace, volume); }
    void PlaySFX2(int clipPlace, float volume) { PlayEffect(EffectPlayer::Second, clipPlace, volume); }
    void PlaySFX3(int clipPlace, float volume) { PlayEffect(EffectPlayer::Third, clipPlace, volume); }
    // The same with an exact pitch (1 = as recorded) when one is given.
    void PlayEffect(EffectPlayer player, int clipPlace, float volume, std::optional<float> pitch = {});

    // The mixer's pause and normal snapshots, at once.
    void PauseMix();
    void NormalMix();
    // Name of the snapshot last switched to ("Normal" before any switch).
    std::string SnapshotName() const;

    // Slider value (taken within 0..1) to the mixer's decibels: 0 → −80, 1 → 0.
    static float SliderToDecibels(float f);
    void VolumeMusic(float f);
    void VolumeSFX(float f);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    eng::Routine IEHIDE(float seconds);
    eng::AudioSource* Player(EffectPlayer player) const;

    float lastvolume = 1.0f;
    bool ducked_ = false;  // the music player is at kDuckVolume for a jingle
    eng::RoutineHandle hideTimer_;
    const eng::AudioMixerSnapshot* activeSnapshot_ = nullptr;
    eng::Random variation_{0x50D5EEDull};  // its own, so sound never shifts gameplay's random draws
};

} // namespace dl

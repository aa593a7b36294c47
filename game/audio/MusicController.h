// API: stable
#pragma once
// MusicController — the game scene's sound component: one music track, a
// jingle player over it, and three effect players so that effects of
// different kinds don't cut each other off.
//
//   gm->musicController->PlaySFX(4, 0.7f);     // clip 4 of SFXClips on effect player 1
//   gm->musicController->PlaySFX2(12, 1.0f);   // effect player 2
//   gm->musicController->PlaySFX3(11, 0.45f);  // effect player 3
//   gm->musicController->RandomBattleTheme();  // the flight track of the location
//
// Callers name a clip by its place in SFXClips; a place with no clip plays
// nothing. The operations are present now and are filled in with the sound
// screen; until then they only keep the fields the scene wires.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dl {

class MusicController : public eng::Component {
public:
    // Editor references.
    eng::Ref<eng::AudioSource> _MusicPlayer;
    eng::Ref<eng::AudioSource> _SubMusicPlayer;
    eng::Ref<eng::AudioSource> _SFXPlayer;
    eng::Ref<eng::AudioSource> _SFXPlayer2;
    eng::Ref<eng::AudioSource> _SFXPlayer3;
    eng::Ref<eng::AudioSource> ClickUI;
    std::vector<eng::AudioClipPtr> MainThems;
    std::vector<eng::AudioClipPtr> BallteTheme;
    std::vector<eng::AudioClipPtr> SFXClips;

    // Filled in with the sound screen.
    void RandomMainTheme() {}
    // Filled in with the sound screen (the track of BallteTheme at the record's locaction).
    void RandomBattleTheme() {}
    // Filled in with the sound screen (null: stop the music).
    void ChangeMusic(eng::AudioClipPtr /*clip*/) {}
    void StopMusic() { ChangeMusic(nullptr); }
    // Filled in with the sound screen.
    void ChangeMusic_WithHide(int /*clipPlace*/, float /*volume*/, float /*timeStop*/) {}
    // Filled in with the sound screen.
    void HideMusicOutput() {}
    // Filled in with the sound screen: effect players 1, 2 and 3.
    void PlaySFX(int /*clipPlace*/, float /*volume*/) {}
    void PlaySFX2(int /*clipPlace*/, float /*volume*/) {}
    void PlaySFX3(int /*clipPlace*/, float /*volume*/) {}
    // Filled in with the sound screen: the mixer's pause and normal snapshots.
    void PauseMix() {}
    void NormalMix() {}
    // Filled in with the settings screen.
    void VolumeMusic(float /*f*/) {}
    void VolumeSFX(float /*f*/) {}
};

} // namespace dl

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
// nothing. The themes and the three effect players play; the jingles, the
// mixer snapshots and the volume settings are filled in with the sound and
// settings screens.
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

    // The lobby theme, looped on the music player.
    void RandomMainTheme();
    // The flight theme of the record's location, looped on the music player.
    void RandomBattleTheme();
    // Plays clip on the music player from its start (null: stops the music).
    void ChangeMusic(eng::AudioClipPtr clip);
    void StopMusic() { ChangeMusic(nullptr); }
    // Filled in with the sound screen (the jingle that ducks the music).
    void ChangeMusic_WithHide(int /*clipPlace*/, float /*volume*/, float /*timeStop*/) {}
    // Filled in with the sound screen.
    void HideMusicOutput() {}
    // Clip clipPlace of SFXClips, once, on effect player 1, 2 or 3.
    void PlaySFX(int clipPlace, float volume) { PlayOn(_SFXPlayer, clipPlace, volume); }
    void PlaySFX2(int clipPlace, float volume) { PlayOn(_SFXPlayer2, clipPlace, volume); }
    void PlaySFX3(int clipPlace, float volume) { PlayOn(_SFXPlayer3, clipPlace, volume); }
    // Filled in with the sound screen: the mixer's pause and normal snapshots.
    void PauseMix() {}
    void NormalMix() {}
    // Filled in with the settings screen.
    void VolumeMusic(float /*f*/) {}
    void VolumeSFX(float /*f*/) {}

private:
    void PlayOn(const eng::Ref<eng::AudioSource>& player, int clipPlace, float volume);
};

} // namespace dl

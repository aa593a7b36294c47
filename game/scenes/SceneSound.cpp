/*
 * Hangs a MusicController on the parent object and gives it six child audio sources, two on the
 * "Music" group and four on "SFX". The clips come from one bank that is built on first use. The
 * players must exist before the clips are handed over, since the click clip and the loop flag are
 * set on them directly.
 */
#include "game/scenes/SceneSound.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/audio/MusicController.h"
#include "game/content/SoundBank.h"

namespace dl {

namespace {

// A function-local static: sampleRate counts on the first call alone, and a later call with
// another rate gets the same bank.
const content::GameSounds& Bank(int sampleRate) {
    static const content::GameSounds sounds = content::BuildGameSounds(sampleRate);
    return sounds;
}

// A player on the mixer group of its kind ("Music" or "SFX"), when the
// program installed a mixer with those groups.
eng::AudioSource* Player(eng::World& w, eng::GameObject* parent, const char* name, const char* group) {
    auto* source = w.CreateObject(name, parent->transform())->AddComponent<eng::AudioSource>();
    // With no mixer installed the source simply keeps the group it was created with.
    if (eng::AudioMixer* mixer = eng::Services::mixer()) source->outputAudioMixerGroup = mixer->FindGroup(group);
    return source;
}

} // namespace

MusicController* BuildMusic(eng::World& w, eng::GameObject* parent, int sampleRate) {
    auto* music = parent->AddComponent<MusicController>();
    music->_MusicPlayer = Player(w, parent, "MusicPlayer", "Music");
    music->_SubMusicPlayer = Player(w, parent, "SubMusicPlayer", "Music");
    music->_SFXPlayer = Player(w, parent, "SFXPlayer", "SFX");
    music->_SFXPlayer2 = Player(w, parent, "SFXPlayer2", "SFX");
    music->_SFXPlayer3 = Player(w, parent, "SFXPlayer3", "SFX");
    music->ClickUI = Player(w, parent, "ClickUI", "SFX");
    const content::GameSounds& sounds = Bank(sampleRate);
    music->SFXClips = sounds.SFXClips;
    music->MainThems = sounds.MainThems;
    music->BallteTheme = sounds.BallteTheme;
    music->_MusicPlayer->SetLoop(true);
    music->ClickUI->clip = sounds.click;
    // Comes last, once the players are in place.
    if (eng::AudioMixer* mixer = eng::Services::mixer()) music->PrepareMixer(*mixer);
    return music;
}

} // namespace dl

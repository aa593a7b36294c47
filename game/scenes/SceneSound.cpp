#include "game/scenes/SceneSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/MusicController.h"
#include "game/content/SoundBank.h"

namespace dl {

namespace {

const content::GameSounds& Bank() {
    static const content::GameSounds sounds = content::BuildGameSounds();
    return sounds;
}

eng::AudioSource* Player(eng::World& w, eng::GameObject* parent, const char* name) {
    return w.CreateObject(name, parent->transform())->AddComponent<eng::AudioSource>();
}

} // namespace

MusicController* BuildMusic(eng::World& w, eng::GameObject* parent) {
    auto* music = parent->AddComponent<MusicController>();
    music->_MusicPlayer = Player(w, parent, "MusicPlayer");
    music->_SubMusicPlayer = Player(w, parent, "SubMusicPlayer");
    music->_SFXPlayer = Player(w, parent, "SFXPlayer");
    music->_SFXPlayer2 = Player(w, parent, "SFXPlayer2");
    music->_SFXPlayer3 = Player(w, parent, "SFXPlayer3");
    music->ClickUI = Player(w, parent, "ClickUI");
    const content::GameSounds& sounds = Bank();
    music->SFXClips = sounds.SFXClips;
    music->MainThems = sounds.MainThems;
    music->BallteTheme = sounds.BallteTheme;
    music->_MusicPlayer->SetLoop(true);
    return music;
}

} // namespace dl

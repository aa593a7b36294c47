#pragma once
// SoundLibrary — the game's procedural sounds, rendered once at start-up.
//
//   using namespace dl::content;
//   SoundBank bank = BuildSoundBank(ExampleEffects(), ExampleSongs());
//   musicPlayer->clip = bank.music[0];  musicPlayer->loop = true;  musicPlayer->Play();
//   sfxPlayer->PlayOneShot(bank.Effect("crystal"), 0.7f);
//
// The recipes here are examples of the kinds of sound the game uses (a
// pickup, a lane whoosh, a hit, a power-up, a jingle, a lobby and a flight
// loop); the full list of the game's clips is assembled by the code that owns
// the sound component, with the same building blocks (Synth.h, Sequencer.h).
// BuildSoundBank renders effects and songs on a few threads; the whole set of
// about fifteen effects and four loops takes a small fraction of a second.
#include "game/content/Sequencer.h"
#include "game/content/Synth.h"

#include <string_view>
#include <vector>

namespace dl::content {

struct SoundBank {
    std::vector<eng::AudioClipPtr> effects;  // in the order of the effect recipes
    std::vector<eng::AudioClipPtr> music;    // in the order of the songs
    // The effect clip of that name; null when there is none.
    eng::AudioClipPtr Effect(std::string_view name) const;
};

SoundBank BuildSoundBank(const std::vector<Effect>& effects, const std::vector<Song>& songs,
                         int sampleRate = kSynthSampleRate);

// Example effect recipes.
Effect CrystalPickupSound();
Effect LaneChangeSound();
Effect ObstacleHitSound();
Effect PowerUpSound();
Effect LevelUpJingle();
std::vector<Effect> ExampleEffects();

// Example music loops.
Song LobbyTheme();
Song FlightTheme();
std::vector<Song> ExampleSongs();

} // namespace dl::content

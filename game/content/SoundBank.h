#pragma once
// SoundBank — the game's own sounds: the eighteen effect clips of the sound
// component's effect list, a lobby theme and one flight theme per location,
// all synthesised at start-up (Synth.h, Sequencer.h).
//
//   using namespace dl::content;
//   GameSounds s = BuildGameSounds();              // a fraction of a second, on a few threads
//   music->SFXClips = s.SFXClips;                  // places 0..17
//   music->MainThems = s.MainThems;                // the lobby theme
//   music->BallteTheme = s.BallteTheme;            // flight themes in location order
//
// Effect places and what they are made for:
//   0  reward       a coin cascade (resources granted, a purchase, a claim, a chest star)
//   1  egg jingle   a shell crack and a magic reveal, under 5 s
//   2  level jingle a fanfare, under 6 s
//   3  upgrade      a rising power chord, under 4 s
//   4  crystal      a short glassy ping (played at 0.7, very often)
//   5  invisible    a ghostly falling shimmer
//   6  magnet / x2  bouncing rising blips
//   7  click        a soft tick (no game use; the interface click)
//   8  shield       a resonant swell with a bell
//   9  rocket       an ignition roar rising in pitch
//   10 heal         a warm rising major arpeggio
//   11 lane change  a short whoosh of air (played at 0.45 on its own player)
//   12 collision    a crash with a low thump
//   13 chest jingle a lid creaking open, coins, the lobby motif, under 4 s
//   14 reward jingle a short fanfare on the lobby motif, under 3.5 s
//   15 explosion    an enemy shot down: crack, burst, boom and debris
//   16 jump         a rising whoosh
//   17 dive         a falling whoosh
// Themes: "lobby" (relaxed), "flight_wasteland" (driving, dusty saw lead),
// "flight_valley" (airy bells), "flight_magma" (heavy and fast).
// Every clip is mono 44.1 kHz, normalised below full scale (no clipping),
// and the themes loop seamlessly.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/content/Sequencer.h"
#include "game/content/Synth.h"

namespace dl::content {

inline constexpr int kEffectClipCount = 18;
// Loudest sample of a theme (effects peak at 0.9 or below).
inline constexpr float kMusicPeak = 0.54f;

struct GameSounds {
    std::vector<eng::AudioClipPtr> SFXClips;     // places 0..17
    std::vector<eng::AudioClipPtr> MainThems;    // the lobby theme
    std::vector<eng::AudioClipPtr> BallteTheme;  // flight themes, locations 0..2
    eng::AudioClipPtr click;                      // the interface click (= place 7)
};

// The recipes, in effect-list order, and the four songs (lobby first, then
// the flight themes of locations 0, 1, 2).
std::vector<Effect> GameEffectRecipes();
std::vector<Song> GameSongs();

GameSounds BuildGameSounds(int sampleRate = kSynthSampleRate);

} // namespace dl::content

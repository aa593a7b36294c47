/*
 * Describes the game's sounds as plain Tone, Effect and Song values and turns them into clips. The
 * recipe functions only fill in data; no samples exist until BuildSoundBank hands the recipes to
 * MakeClip. Songs are rendered in async tasks and effects on the calling thread, yet both lists in
 * the bank keep the order of their recipes. Effects are then found by name through
 * SoundBank::Effect, while music is reached by its position.
 */
#include "game/content/SoundLibrary.h"

#include <future>
#include <thread>

namespace dl::content {

namespace {

// With sustain at zero the sound dies away even while the note is held: Pluck(0.16f) peaks at 2 ms
// and is silent from 162 ms. A note let go sooner fades from its current level over the release.
Envelope Pluck(float decay, float release = 0.04f) {
    return Envelope{.attack = 0.002f, .decay = decay, .sustain = 0.0f, .release = release};
}

Instrument Kick() {
    return Instrument{.wave = Wave::Sine, .envelope = Pluck(0.16f), .volume = 1.0f,
                      .sweepSemitones = -24.0f, .gate = 1.0f, .drumNote = 45};
}
Instrument Snare() {
    return Instrument{.wave = Wave::Noise, .envelope = Pluck(0.12f, 0.05f), .volume = 0.45f,
                      .lowpassHz = 6000.0f, .gate = 1.0f, .drumNote = 96};
}
Instrument HiHat() {
    return Instrument{.wave = Wave::Noise, .envelope = Pluck(0.035f, 0.02f), .volume = 0.22f,
                      .gate = 1.0f, .drumNote = 124};
}

} // namespace

// The scan stops at the first match, so the earlier clip wins when two share a name. Null entries
// are skipped, because name() is called through the pointer.
eng::AudioClipPtr SoundBank::Effect(std::string_view name) const {
    for (const auto& clip : effects)
        if (clip && clip->name() == name) return clip;
    return nullptr;
}

SoundBank BuildSoundBank(const std::vector<dl::content::Effect>& effects, const std::vector<Song>& songs,
                         int sampleRate) {
    // Songs are the long renders: each gets its own thread while this one
    // makes the effects.
    std::vector<std::future<eng::AudioClipPtr>> pending;
    // The task keeps a reference to an element of songs, which must stay alive until the task
    // ends. The get() calls below wait for that, and if something throws first, the destructor of
    // a future from std::async waits too.
    for (const Song& song : songs)
        pending.push_back(std::async(std::launch::async, [&song, sampleRate] { return MakeClip(song, sampleRate); }));
    SoundBank bank;
    for (const auto& effect : effects) bank.effects.push_back(MakeClip(effect, sampleRate));
    // get() blocks until that song is ready and rethrows whatever its render threw. Collecting in
    // launch order puts the first song at music[0] even if a later one finished earlier.
    for (auto& f : pending) bank.music.push_back(f.get());
    return bank;
}

// The high blip starts at 0.05 s, just as the low one is let go, so the low one's 10 ms release
// overlaps it. The whole effect lasts 0.05 + 0.12 + 0.12 = 0.29 s.
Effect CrystalPickupSound() {
    // Two quick square blips a fifth apart: the classic "coin".
    Tone low{.wave = Wave::Square, .frequency = 1318.5f, .duration = 0.05f,
             .envelope = Envelope{.attack = 0.001f, .decay = 0.02f, .sustain = 0.8f, .release = 0.01f},
             .duty = 0.25f};
    Tone high = low;
    high.frequency = 1975.5f;
    high.duration = 0.12f;
    high.envelope.release = 0.12f;
    return Effect{.name = "crystal", .layers = {{.tone = low, .start = 0.0f}, {.tone = high, .start = 0.05f}}};
}

// For noise the frequency sets how often the random value changes, twice per period: here from
// 6000 times a second down to 1400.
Effect LaneChangeSound() {
    // Filtered noise falling in pitch: air rushing past the wings.
    Tone air{.wave = Wave::Noise, .frequency = 3000.0f, .endFrequency = 700.0f, .duration = 0.16f,
             .envelope = Envelope{.attack = 0.05f, .decay = 0.08f, .sustain = 0.4f, .release = 0.08f},
             .lowpassHz = 2500.0f, .seed = 11};
    return Effect{.name = "lane", .layers = {{.tone = air}}, .peak = 0.7f};
}

Effect ObstacleHitSound() {
    // The decay is about as long as the held time, so the level has fallen to roughly 0.008 at the
    // release and the tail is barely heard.
    Tone crash{.wave = Wave::Noise, .frequency = 900.0f, .endFrequency = 80.0f, .duration = 0.25f,
               .envelope = Pluck(0.25f, 0.1f), .lowpassHz = 1800.0f, .seed = 29};
    Tone thump{.wave = Wave::Sine, .frequency = 140.0f, .endFrequency = 40.0f, .duration = 0.2f,
               .envelope = Pluck(0.2f, 0.05f)};
    return Effect{.name = "hit", .layers = {{.tone = crash}, {.tone = thump, .start = 0.0f, .gain = 0.8f}}};
}

// The rise climbs two octaves in 0.35 s. The shine enters at 0.3 s, before the rise lets go, so
// there is no gap between them.
Effect PowerUpSound() {
    Tone rise{.wave = Wave::Square, .frequency = 330.0f, .endFrequency = 1320.0f, .duration = 0.35f,
              .envelope = Envelope{.attack = 0.01f, .decay = 0.1f, .sustain = 0.8f, .release = 0.1f},
              .duty = 0.3f, .vibratoHz = 14.0f, .vibratoSemitones = 0.4f, .lowpassHz = 5000.0f};
    Tone shine{.wave = Wave::Triangle, .frequency = 1760.0f, .duration = 0.2f, .envelope = Pluck(0.2f, 0.15f)};
    return Effect{.name = "powerup", .layers = {{.tone = rise}, {.tone = shine, .start = 0.3f, .gain = 0.6f}}};
}

Effect LevelUpJingle() {
    // C major arpeggio up to a held octave.
    Effect e{.name = "levelup"};
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.12 s apart and are held for 0.11 s, so each release rings under the next
        // note. RenderTone ignores the vibrato depth while vibratoHz is 0, which leaves the first
        // three notes steady.
        Tone t{.wave = Wave::Square, .frequency = MidiToHz(notes[i]), .duration = i == 3 ? 0.6f : 0.11f,
               .envelope = Envelope{.attack = 0.005f, .decay = 0.08f, .sustain = 0.6f, .release = 0.25f},
               .duty = 0.25f, .vibratoHz = i == 3 ? 6.0f : 0.0f, .vibratoSemitones = 0.15f};
        e.layers.push_back({.tone = t, .start = 0.12f * float(i), .gain = 0.8f});
        // The copy keeps the timing and envelope of the note above it; half the frequency puts it
        // one octave lower.
        Tone under = t;
        under.wave = Wave::Triangle;
        under.frequency *= 0.5f;
        e.layers.push_back({.tone = under, .start = 0.12f * float(i), .gain = 0.5f});
    }
    return e;
}

std::vector<Effect> ExampleEffects() {
    return {CrystalPickupSound(), LaneChangeSound(), ObstacleHitSound(), PowerUpSound(), LevelUpJingle()};
}

Song LobbyTheme() {
    Song s{.name = "lobby", .bpm = 100.0f, .stepsPerBeat = 4, .steps = 64};
    Track bass{.name = "bass",
               .instrument = Instrument{.wave = Wave::Triangle,
                                        .envelope = Envelope{.attack = 0.005f, .decay = 0.2f, .sustain = 0.6f, .release = 0.08f},
                                        .volume = 0.8f, .gate = 0.8f}};
    // Each row has 16 tokens, and four rows fill the song's 64 steps. The space that ends a row
    // matters: the literals are joined into one string, and without it the last token would run
    // into the next row's first.
    bass.notes = Pattern("A2 - - . A2 - . . A2 - - . E2 - . . "
                         "F2 - - . F2 - . . F2 - - . C3 - . . "
                         "C3 - - . C3 - . . C3 - - . G2 - . . "
                         "G2 - - . G2 - . . G2 - - . E2 - . .");
    Track lead{.name = "lead",
               .instrument = Instrument{.wave = Wave::Square,
                                        .envelope = Envelope{.attack = 0.01f, .decay = 0.1f, .sustain = 0.5f, .release = 0.12f},
                                        .volume = 0.35f, .duty = 0.25f, .lowpassHz = 4000.0f,
                                        .vibratoHz = 5.0f, .vibratoSemitones = 0.1f}};
    lead.notes = Pattern("E5 - . C5 A4 - . . C5 - D5 - E5 - . . "
                         "F5 - . E5 C5 - . . A4 - C5 - A4 - . . "
                         "G4 - . C5 E5 - . . G5 - E5 - C5 - . . "
                         "D5 - . B4 G4 - . . B4 - D5 - B4 - - .");
    Track hat{.name = "hat", .instrument = HiHat()};
    // Sixteen steps repeated four times give 64. The hits at steps 2, 6, 10 and 14 fall halfway
    // between the beats.
    hat.notes = Repeat(Pattern(". . x . . . x . . . x . . . x .", 0, HiHat().drumNote), 16, 4);
    Track kick{.name = "kick", .instrument = Kick(), .gain = 0.7f};
    kick.notes = Repeat(Pattern("x . . . . . . . x . . . . . . .", 0, Kick().drumNote), 16, 4);
    s.tracks = {bass, lead, hat, kick};
    return s;
}

Song FlightTheme() {
    Song s{.name = "flight", .bpm = 140.0f, .stepsPerBeat = 4, .steps = 64};
    Track bass{.name = "bass",
               .instrument = Instrument{.wave = Wave::Saw, .envelope = Pluck(0.12f, 0.03f), .volume = 0.6f,
                                        .lowpassHz = 900.0f, .gate = 0.7f}};
    // This pattern is 32 steps long, so it is repeated twice, not four times; length times repeats
    // must stay at 64 to match the song.
    bass.notes = Repeat(Pattern("E2 . E2 . E3 . E2 . E2 . E3 . E2 . D3 . "
                                "C2 . C2 . C3 . C2 . D2 . D3 . D2 . B1 ."),
                        32, 2);
    Track arp{.name = "arp",
              .instrument = Instrument{.wave = Wave::Square, .envelope = Pluck(0.09f, 0.05f), .volume = 0.25f,
                                       .duty = 0.125f, .lowpassHz = 6000.0f, .gate = 0.6f}};
    arp.notes = Repeat(Pattern("E4 G4 B4 E5 E4 G4 B4 E5 E4 G4 B4 E5 D4 G4 B4 D5 "
                               "C4 E4 G4 C5 C4 E4 G4 C5 D4 F#4 A4 D5 B3 D#4 F#4 B4"),
                       32, 2);
    Track kick{.name = "kick", .instrument = Kick()};
    kick.notes = Repeat(Pattern("x . . . x . . . x . . . x . . x", 0, Kick().drumNote), 16, 4);
    Track snare{.name = "snare", .instrument = Snare()};
    snare.notes = Repeat(Pattern(". . . . x . . . . . . . x . . .", 0, Snare().drumNote), 16, 4);
    Track hat{.name = "hat", .instrument = HiHat()};
    hat.notes = Repeat(Pattern("x . x . x . x . x . x . x . X x", 0, HiHat().drumNote), 16, 4);
    s.tracks = {bass, arp, kick, snare, hat};
    return s;
}

// The order is part of the contract: lobby becomes music[0] and flight music[1].
std::vector<Song> ExampleSongs() { return {LobbyTheme(), FlightTheme()}; }

} // namespace dl::content

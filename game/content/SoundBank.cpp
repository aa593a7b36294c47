/*
 * Builds the game's sound set in memory from recipes written as code. Small functions each return
 * an Effect (a list of timed, weighted Tone layers) or a Song (tracks of step patterns), using the
 * shared envelope, melody, chord and drum helpers. Two list functions gather these recipes in a
 * fixed order, and that order is the contract: clips are later found by position alone.
 * BuildGameSounds renders every recipe through MakeClip on a few threads, then cuts the flat clip
 * array into effects, lobby theme and flight themes, which works only because effects come first
 * and the lobby song leads the songs.
 */
#include "game/content/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <string>

namespace dl::content {

namespace {

// Threads that synthesise the bank, the caller included.
constexpr unsigned kSynthThreads = 5;

// Zero sustain makes the note die away by itself once the decay is over, however long it is held.
// The release matters when the hold ends sooner: a coin in Reward is held 0.06 s against a decay
// of 0.09 s, so it is let go while still sounding.
Envelope Pluck(float decay, float release = 0.04f) {
    return Envelope{.attack = 0.002f, .decay = decay, .sustain = 0.0f, .release = release};
}
// The counterpart of Pluck for notes that must keep sounding: after a fixed 0.08 s decay the level
// stays at `sustain` until the hold ends. Mind the argument order, release before sustain.
Envelope Held(float attack, float release, float sustain = 0.7f) {
    return Envelope{.attack = attack, .decay = 0.08f, .sustain = sustain, .release = release};
}

// A tune as layers: one note per entry at `step` seconds apart, each held
// `hold` (the last one `lastHold`).
void AddMelody(Effect& e, const Tone& voice, const std::vector<float>& midi, float start, float step, float hold,
               float lastHold, float gain = 1.0f) {
    // `step` sets only the spacing of the starts, so notes overlap whenever the hold is longer
    // than the step, and the last note can ring on freely. An empty list adds nothing; a single
    // note gets `lastHold`.
    for (std::size_t i = 0; i < midi.size(); ++i) {
        Tone t = voice;
        // Pitch and hold overwrite whatever `voice` carried, which is why the voices passed in
        // leave them unset. Other fields are copied as they are, so an endFrequency set on the
        // voice would be the same for each note of the tune.
        t.frequency = MidiToHz(midi[i]);
        t.duration = i + 1 == midi.size() ? lastHold : hold;
        // Starts are computed from the index rather than summed up. In Reward's sparkle (start
        // 0.2, step 0.07) the three notes begin at 0.2, 0.27 and 0.34 s.
        e.layers.push_back({.tone = t, .start = start + step * static_cast<float>(i), .gain = gain});
    }
}
// A chord: notes started together.
void AddChord(Effect& e, const Tone& voice, const std::vector<float>& midi, float start, float hold, float gain) {
    // Each note is a full layer at the same gain, so a chord's combined level grows with its
    // number of notes. That is why chords are given lower gains than single melody lines in the
    // same effect.
    for (float m : midi) {
        Tone t = voice;
        t.frequency = MidiToHz(m);
        t.duration = hold;
        e.layers.push_back({.tone = t, .start = start, .gain = gain});
    }
}

// ---- the effect list ---------------------------------------------------------

Effect Reward() {
    // Coins pouring: a quick bright arpeggio over a sparkle of high blips.
    Effect e{.name = "reward"};
    Tone coin{.wave = Wave::Square, .envelope = Pluck(0.09f, 0.06f), .duty = 0.25f};
    // Seven notes 0.055 s apart put the last start at 0.33 s; the sparkle enters at 0.2 s, before
    // the run is over, so the two overlap.
    AddMelody(e, coin, {84, 88, 91, 96, 91, 96, 100}, 0.0f, 0.055f, 0.06f, 0.25f, 0.7f);
    Tone sparkle{.wave = Wave::Triangle, .envelope = Pluck(0.12f, 0.1f)};
    AddMelody(e, sparkle, {103, 100, 105}, 0.2f, 0.07f, 0.05f, 0.2f, 0.35f);
    return e;
}

Effect EggJingle() {
    // A shell cracking (two noise ticks), a rising shimmer, then a bright
    // chord that rings out: about 4.5 s, inside its 5 s window.
    Effect e{.name = "egg"};
    Tone crack{.wave = Wave::Noise, .frequency = 4000.0f, .endFrequency = 1500.0f, .duration = 0.04f,
               .envelope = Pluck(0.05f, 0.03f), .lowpassHz = 7000.0f, .seed = 5};
    // Both ticks use the same tone; only the start and the gain differ, the second being the
    // louder.
    e.layers.push_back({.tone = crack, .start = 0.0f, .gain = 0.8f});
    e.layers.push_back({.tone = crack, .start = 0.3f, .gain = 1.0f});
    Tone shimmer{.wave = Wave::Triangle, .envelope = Pluck(0.25f, 0.2f), .vibratoHz = 7.0f, .vibratoSemitones = 0.1f};
    // The last of the seven notes starts at 0.6 + 6 × 0.13 = 1.38 s and is held until 1.68 s, so
    // it still sounds when the chord enters at 1.55 s. Changing the step or the number of notes
    // means moving both chords too.
    AddMelody(e, shimmer, {67, 71, 74, 79, 83, 86, 91}, 0.6f, 0.13f, 0.1f, 0.3f, 0.6f);
    Tone bell{.wave = Wave::Sine, .envelope = Envelope{.attack = 0.005f, .decay = 0.9f, .sustain = 0.35f, .release = 1.3f},
              .vibratoHz = 5.0f, .vibratoSemitones = 0.05f};
    AddChord(e, bell, {79, 83, 86, 91}, 1.55f, 1.4f, 0.45f);
    Tone pad{.wave = Wave::Saw, .envelope = Held(0.4f, 1.2f, 0.5f), .lowpassHz = 1800.0f};
    // Same start and hold as the bell chord, but lower in pitch and with a 0.4 s attack, so it
    // swells in behind the bells instead of adding to their strike.
    AddChord(e, pad, {55, 62, 67}, 1.55f, 1.4f, 0.18f);
    return e;
}

Effect LevelUpJingle() {
    // A brass-like fanfare: pickup notes, a held triad, a final major
    // chord with a drum roll under it: about 5.3 s, inside its 6 s window.
    Effect e{.name = "levelup"};
    Tone brass{.wave = Wave::Saw, .envelope = Held(0.02f, 0.25f, 0.75f), .vibratoHz = 5.5f, .vibratoSemitones = 0.08f,
               .lowpassHz = 3200.0f};
    // The phrases are joined by overlap: this one's last note starts at 0.48 s and is held to 1.08
    // s, past the next phrase's start at 0.95 s. That phrase in turn holds its last note to 2.75
    // s, past the chord at 2.65 s.
    AddMelody(e, brass, {67, 67, 67, 72}, 0.0f, 0.16f, 0.1f, 0.6f, 0.6f);
    AddMelody(e, brass, {76, 74, 76, 79}, 0.95f, 0.3f, 0.22f, 0.9f, 0.6f);
    AddChord(e, brass, {72, 76, 79, 84}, 2.65f, 1.6f, 0.35f);
    Tone bass{.wave = Wave::Triangle, .envelope = Held(0.01f, 0.3f, 0.8f)};
    // The step of 0.95 s places the second bass note exactly under the second brass phrase. The
    // third starts at 1.9 s and is held to 4.0 s, which carries it under the final chord.
    AddMelody(e, bass, {48, 43, 48}, 0.0f, 0.95f, 0.8f, 2.1f, 0.6f);
    Tone roll{.wave = Wave::Noise, .frequency = 3000.0f, .duration = 0.03f, .envelope = Pluck(0.06f, 0.03f),
              .lowpassHz = 5000.0f, .seed = 17};
    // Twelve hits from 2.0 to 2.55 s with gains climbing from 0.2 to 0.64, a crescendo that stops
    // just before the boom and the chord, both at 2.65 s. These three times belong together.
    for (int i = 0; i < 12; ++i) e.layers.push_back({.tone = roll, .start = 2.0f + 0.05f * i, .gain = 0.2f + 0.04f * i});
    Tone boom{.wave = Wave::Sine, .frequency = 110.0f, .endFrequency = 40.0f, .duration = 0.35f, .envelope = Pluck(0.4f, 0.2f)};
    e.layers.push_back({.tone = boom, .start = 2.65f, .gain = 0.9f});
    return e;
}

Effect UpgradeJingle() {
    // A rising sweep into a held power chord: about 3.2 s, inside 4 s.
    Effect e{.name = "upgrade"};
    // 220 to 880 Hz is two octaves, from the root of the chord below (note 57) up to the first
    // ping (note 81). The 0.8 s length leaves only a short gap before both enter at 0.85 s, so
    // retuning the chord means retuning the sweep.
    Tone sweep{.wave = Wave::Square, .frequency = 220.0f, .endFrequency = 880.0f, .duration = 0.8f,
               .envelope = Held(0.05f, 0.1f, 0.8f), .duty = 0.3f, .lowpassHz = 3500.0f};
    e.layers.push_back({.tone = sweep, .gain = 0.5f});
    Tone power{.wave = Wave::Saw, .envelope = Held(0.01f, 0.8f, 0.6f), .vibratoHz = 6.0f, .vibratoSemitones = 0.1f,
               .lowpassHz = 2600.0f};
    // Only roots and fifths (A, E, A, E), with no third, so the chord is neither major nor minor.
    AddChord(e, power, {57, 64, 69, 76}, 0.85f, 1.4f, 0.3f);
    Tone ping{.wave = Wave::Triangle, .envelope = Pluck(0.3f, 0.3f)};
    AddMelody(e, ping, {81, 88, 93}, 0.85f, 0.12f, 0.08f, 0.5f, 0.5f);
    return e;
}

Effect CrystalPing() {
    // Heard dozens of times a run: short, high and soft-edged.
    Effect e{.name = "crystal"};
    Tone glass{.wave = Wave::Sine, .frequency = MidiToHz(93), .duration = 0.04f, .envelope = Pluck(0.18f, 0.12f)};
    // Copied so that the overtone keeps the same envelope and hold; only the waveform and the
    // pitch change. Note 100 is a fifth (7 semitones) above 93 and follows 0.045 s later.
    Tone over = glass;
    over.wave = Wave::Triangle;
    over.frequency = MidiToHz(100);
    e.layers = {{.tone = glass, .gain = 1.0f}, {.tone = over, .start = 0.045f, .gain = 0.6f}};
    e.peak = 0.8f;
    return e;
}

Effect InvisibleShimmer() {
    Effect e{.name = "invisible"};
    Tone ghost{.wave = Wave::Triangle, .frequency = MidiToHz(88), .endFrequency = MidiToHz(64), .duration = 0.6f,
               .envelope = Held(0.05f, 0.3f, 0.6f), .vibratoHz = 9.0f, .vibratoSemitones = 0.6f};
    Tone air{.wave = Wave::Noise, .frequency = 5000.0f, .endFrequency = 1200.0f, .duration = 0.6f,
             .envelope = Held(0.1f, 0.3f, 0.4f), .lowpassHz = 4000.0f, .seed = 23};
    // The echo keeps the glide's shape: 88 to 64 and 95 to 71 are both falls of 24 semitones, so
    // the two voices stay a fifth apart as they drop. Change both ends together to preserve that.
    Tone echo = ghost;
    echo.frequency = MidiToHz(95);
    echo.endFrequency = MidiToHz(71);
    e.layers = {{.tone = ghost}, {.tone = air, .gain = 0.35f}, {.tone = echo, .start = 0.12f, .gain = 0.4f}};
    return e;
}

Effect MagnetBlips() {
    Effect e{.name = "magnet"};
    Tone blip{.wave = Wave::Square, .envelope = Pluck(0.07f, 0.04f), .duty = 0.5f, .lowpassHz = 5000.0f};
    // The notes go up, down a little, then up again (72, 79, 76, 84, 81, 88), which gives the
    // bounce; each dip is smaller than the leap before it, so the line still climbs.
    AddMelody(e, blip, {72, 79, 76, 84, 81, 88}, 0.0f, 0.065f, 0.05f, 0.18f, 0.7f);
    return e;
}

// This clip must stay at place 7 of the recipe list, because BuildGameSounds takes the interface
// click from that index.
Effect Click() {
    Tone tick{.wave = Wave::Square, .frequency = 1800.0f, .duration = 0.008f, .envelope = Pluck(0.02f, 0.01f), .duty = 0.5f,
              .lowpassHz = 6000.0f};
    return Effect{.name = "click", .layers = {{.tone = tick}}, .peak = 0.6f};
}

Effect ShieldSwell() {
    Effect e{.name = "shield"};
    // The hum rises one octave over 0.45 s, and the bells strike at 0.35 s, before it ends, so
    // that there is no hole between swell and strike.
    Tone hum{.wave = Wave::Saw, .frequency = 110.0f, .endFrequency = 220.0f, .duration = 0.45f,
             .envelope = Held(0.15f, 0.2f, 0.8f), .vibratoHz = 11.0f, .vibratoSemitones = 0.2f, .lowpassHz = 1400.0f};
    Tone bell{.wave = Wave::Sine, .frequency = MidiToHz(84), .duration = 0.05f,
              .envelope = Envelope{.attack = 0.002f, .decay = 0.5f, .sustain = 0.0f, .release = 0.4f}};
    // A second bell a fifth higher, at half the gain, colours the first one rather than sounding
    // as a separate note.
    Tone bell5 = bell;
    bell5.frequency = MidiToHz(91);
    e.layers = {{.tone = hum, .gain = 0.7f}, {.tone = bell, .start = 0.35f}, {.tone = bell5, .start = 0.35f, .gain = 0.5f}};
    return e;
}

Effect RocketRoar() {
    Effect e{.name = "rocket"};
    Tone ignite{.wave = Wave::Noise, .frequency = 300.0f, .endFrequency = 2400.0f, .duration = 0.9f,
                .envelope = Held(0.05f, 0.3f, 0.8f), .lowpassHz = 3000.0f, .seed = 41};
    // Vibrato at 25 Hz is too fast to be heard as a wobble and roughens the saw into an
    // engine-like growl. Duration and start match the ignition noise, so both layers rise and end
    // together.
    Tone engine{.wave = Wave::Saw, .frequency = 55.0f, .endFrequency = 220.0f, .duration = 0.9f,
                .envelope = Held(0.05f, 0.3f, 0.7f), .vibratoHz = 25.0f, .vibratoSemitones = 0.5f, .lowpassHz = 900.0f};
    Tone pop{.wave = Wave::Sine, .frequency = 160.0f, .endFrequency = 50.0f, .duration = 0.1f, .envelope = Pluck(0.15f, 0.05f)};
    e.layers = {{.tone = pop}, {.tone = ignite, .start = 0.03f, .gain = 0.8f}, {.tone = engine, .start = 0.03f, .gain = 0.6f}};
    return e;
}

Effect HealArpeggio() {
    Effect e{.name = "heal"};
    Tone warm{.wave = Wave::Sine, .envelope = Pluck(0.3f, 0.2f), .vibratoHz = 5.0f, .vibratoSemitones = 0.06f};
    // An E major arpeggio (E, G#, B, E, G#). The softer voice below adds E and B in the octave
    // beneath, and its step of 0.16 s is twice this one's, so its second note falls together with
    // the third note here.
    AddMelody(e, warm, {64, 68, 71, 76, 80}, 0.0f, 0.08f, 0.08f, 0.3f, 0.8f);
    Tone soft = warm;
    soft.wave = Wave::Triangle;
    AddMelody(e, soft, {52, 59}, 0.0f, 0.16f, 0.2f, 0.35f, 0.4f);
    return e;
}

Effect LaneWhoosh() {
    // The noise falls from 2600 to 600 Hz. JumpWhoosh and DiveWhoosh are built in the same way,
    // and the direction and depth of the sweep are what tell the three apart by ear.
    Tone air{.wave = Wave::Noise, .frequency = 2600.0f, .endFrequency = 600.0f, .duration = 0.12f,
             .envelope = Envelope{.attack = 0.03f, .decay = 0.06f, .sustain = 0.5f, .release = 0.08f},
             .lowpassHz = 2200.0f, .seed = 11};
    Tone flap{.wave = Wave::Sine, .frequency = 90.0f, .endFrequency = 60.0f, .duration = 0.05f, .envelope = Pluck(0.08f, 0.03f)};
    return Effect{.name = "lane", .layers = {{.tone = air}, {.tone = flap, .start = 0.02f, .gain = 0.5f}}, .peak = 0.8f};
}

Effect Collision() {
    Effect e{.name = "collision"};
    Tone crash{.wave = Wave::Noise, .frequency = 1200.0f, .endFrequency = 90.0f, .duration = 0.3f,
               .envelope = Pluck(0.35f, 0.15f), .lowpassHz = 2400.0f, .seed = 29};
    Tone thump{.wave = Wave::Sine, .frequency = 130.0f, .endFrequency = 35.0f, .duration = 0.25f, .envelope = Pluck(0.3f, 0.08f)};
    Tone rubble{.wave = Wave::Noise, .frequency = 400.0f, .duration = 0.05f, .envelope = Pluck(0.08f, 0.04f),
                .lowpassHz = 900.0f, .seed = 31};
    e.layers = {{.tone = crash}, {.tone = thump, .gain = 0.9f}};
    // Four hits at 0.12, 0.19, 0.26 and 0.33 s with gains 0.4, 0.33, 0.26 and 0.19. The gain falls
    // in a straight line, so a seventh hit would already be below zero.
    for (int i = 0; i < 4; ++i) e.layers.push_back({.tone = rubble, .start = 0.12f + 0.07f * i, .gain = 0.4f - 0.07f * i});
    return e;
}

Effect ChestJingle() {
    // A lid creaking open (a low rising saw), a burst of coins and a
    // shining chord over them: about 3.4 s, inside its 4 s window.
    Effect e{.name = "chest"};
    Tone creak{.wave = Wave::Saw, .frequency = 70.0f, .endFrequency = 140.0f, .duration = 0.45f,
               .envelope = Held(0.05f, 0.1f, 0.6f), .vibratoHz = 18.0f, .vibratoSemitones = 0.6f, .lowpassHz = 700.0f};
    e.layers.push_back({.tone = creak, .gain = 0.5f});
    Tone thud{.wave = Wave::Sine, .frequency = 120.0f, .endFrequency = 45.0f, .duration = 0.15f, .envelope = Pluck(0.2f, 0.08f)};
    e.layers.push_back({.tone = thud, .start = 0.5f, .gain = 0.8f});
    Tone coin{.wave = Wave::Square, .envelope = Pluck(0.08f, 0.05f), .duty = 0.25f, .lowpassHz = 7000.0f};
    // Eight coins from 0.55 to 0.97 s, the last held to 1.17 s, which covers the start of the
    // motif at 1.1 s.
    AddMelody(e, coin, {84, 91, 88, 96, 93, 100, 96, 103}, 0.55f, 0.06f, 0.05f, 0.2f, 0.45f);
    // The motif of the lobby theme (E G E D C), bright, then its chord.
    Tone bell{.wave = Wave::Triangle, .envelope = Pluck(0.35f, 0.25f), .vibratoHz = 5.0f, .vibratoSemitones = 0.05f};
    // The last note starts at 1.1 + 4 × 0.16 = 1.74 s and is held to 2.14 s, so the chord at 1.95
    // s enters beneath it. The notes repeat the opening of the lead in Lobby, and an edit to one
    // should be carried to the other.
    AddMelody(e, bell, {76, 79, 76, 74, 72}, 1.1f, 0.16f, 0.12f, 0.4f, 0.7f);
    Tone shine{.wave = Wave::Sine, .envelope = Envelope{.attack = 0.01f, .decay = 0.6f, .sustain = 0.4f, .release = 0.9f}};
    AddChord(e, shine, {72, 76, 79, 84}, 1.95f, 0.5f, 0.3f);
    return e;
}

Effect RewardJingle() {
    // A short fanfare on the lobby motif with a sparkle at its end: about 2.9 s.
    Effect e{.name = "reward_jingle"};
    Tone lead{.wave = Wave::Square, .envelope = Held(0.01f, 0.15f, 0.6f), .duty = 0.25f, .vibratoHz = 5.5f,
              .vibratoSemitones = 0.08f, .lowpassHz = 4500.0f};
    // Lead, bass and pad meet at 0.56 s: four lead steps of 0.14 s equal two bass steps of 0.28 s,
    // and the pad is given that time directly. A change of tempo has to be made in all three
    // places.
    AddMelody(e, lead, {76, 79, 81, 79, 84}, 0.0f, 0.14f, 0.1f, 0.8f, 0.55f);
    Tone bass{.wave = Wave::Triangle, .envelope = Held(0.01f, 0.3f, 0.8f)};
    AddMelody(e, bass, {48, 43, 48}, 0.0f, 0.28f, 0.22f, 1.0f, 0.6f);
    Tone pad{.wave = Wave::Saw, .envelope = Held(0.08f, 0.8f, 0.5f), .lowpassHz = 1600.0f};
    AddChord(e, pad, {60, 64, 67}, 0.56f, 1.0f, 0.16f);
    Tone sparkle{.wave = Wave::Triangle, .envelope = Pluck(0.15f, 0.15f)};
    // Starts at 1.3 s, just before the final lead note is let go at 1.36 s.
    AddMelody(e, sparkle, {96, 100, 103, 108}, 1.3f, 0.07f, 0.05f, 0.4f, 0.3f);
    return e;
}

Effect Explosion() {
    // A shot-down enemy: a sharp crack, a noise burst falling into rumble and
    // a deep boom; short enough to repeat in a fight.
    Effect e{.name = "explosion"};
    Tone crack{.wave = Wave::Noise, .frequency = 6000.0f, .duration = 0.02f, .envelope = Pluck(0.04f, 0.02f), .seed = 53};
    Tone burst{.wave = Wave::Noise, .frequency = 2500.0f, .endFrequency = 120.0f, .duration = 0.35f,
               .envelope = Pluck(0.45f, 0.2f), .lowpassHz = 3000.0f, .seed = 59};
    Tone boom{.wave = Wave::Sine, .frequency = 90.0f, .endFrequency = 32.0f, .duration = 0.3f, .envelope = Pluck(0.4f, 0.15f)};
    Tone debris{.wave = Wave::Noise, .frequency = 1500.0f, .duration = 0.02f, .envelope = Pluck(0.05f, 0.03f),
                .lowpassHz = 4000.0f, .seed = 61};
    e.layers = {{.tone = crack, .gain = 0.6f}, {.tone = burst, .start = 0.005f}, {.tone = boom, .gain = 0.9f}};
    // The term i * i % 3 gives 0, 1, 1, 0, 1 and shifts some hits by 0.013 s, so the debris does
    // not fall in an even beat. The starts come out at 0.18, 0.253, 0.313, 0.36 and 0.433 s, with
    // gains from 0.3 down to 0.14.
    for (int i = 0; i < 5; ++i)
        e.layers.push_back({.tone = debris, .start = 0.18f + 0.06f * float(i) + 0.013f * float(i * i % 3),
                            .gain = 0.3f - 0.04f * float(i)});
    return e;
}

Effect JumpWhoosh() {
    // Air rushing as the wings push up: noise sweeping upwards.
    Tone air{.wave = Wave::Noise, .frequency = 700.0f, .endFrequency = 2800.0f, .duration = 0.16f,
             .envelope = Envelope{.attack = 0.04f, .decay = 0.06f, .sustain = 0.5f, .release = 0.1f},
             .lowpassHz = 2600.0f, .seed = 67};
    // The flap rises in pitch along with the air, while the drop in DiveWhoosh falls with its own,
    // so both layers of each effect point the same way.
    Tone flap{.wave = Wave::Sine, .frequency = 70.0f, .endFrequency = 110.0f, .duration = 0.06f, .envelope = Pluck(0.09f, 0.03f)};
    return Effect{.name = "jump", .layers = {{.tone = air}, {.tone = flap, .gain = 0.6f}}, .peak = 0.8f};
}

Effect DiveWhoosh() {
    // Falling back to the lane: a deeper whoosh sweeping down.
    Tone air{.wave = Wave::Noise, .frequency = 2200.0f, .endFrequency = 400.0f, .duration = 0.14f,
             .envelope = Envelope{.attack = 0.02f, .decay = 0.05f, .sustain = 0.6f, .release = 0.1f},
             .lowpassHz = 1800.0f, .seed = 71};
    Tone drop{.wave = Wave::Sine, .frequency = 160.0f, .endFrequency = 60.0f, .duration = 0.1f, .envelope = Pluck(0.12f, 0.04f)};
    return Effect{.name = "dive", .layers = {{.tone = air}, {.tone = drop, .start = 0.03f, .gain = 0.5f}}, .peak = 0.8f};
}

// ---- the songs -------------------------------------------------------------------

Instrument Kick() {
    // The sweep of -24 semitones ends at a quarter of the starting pitch: note 45 is 110 Hz, so
    // the glide heads for 27.5 Hz. The short decay silences most of the low end of that glide.
    return Instrument{.wave = Wave::Sine, .envelope = Pluck(0.16f), .volume = 1.0f, .sweepSemitones = -24.0f,
                      .gate = 1.0f, .drumNote = 45};
}
Instrument Snare() {
    return Instrument{.wave = Wave::Noise, .envelope = Pluck(0.12f, 0.05f), .volume = 0.45f, .lowpassHz = 6000.0f,
                      .gate = 1.0f, .drumNote = 96};
}
// The decay of 0.035 s is shorter than one step of even the fastest song here (about 0.099 s), so
// hats on neighbouring steps stay separate.
Instrument Hat() {
    return Instrument{.wave = Wave::Noise, .envelope = Pluck(0.035f, 0.02f), .volume = 0.2f, .gate = 1.0f, .drumNote = 124};
}
// `bar` must hold exactly 16 tokens, because copies are laid 16 steps apart: a longer one would
// run into its next copy, a shorter one would leave silence. `bars` × 16 should equal the song's
// steps; here that is 8 × 16 = 128.
Track Drum(const char* name, Instrument inst, const char* bar, int bars, float gain = 1.0f) {
    Track t{.name = name, .instrument = inst, .gain = gain};
    // The drum pitch is passed on explicitly since Pattern sees only text and would otherwise use
    // its default of 36. It is written into the notes here, so changing the track's drumNote
    // afterwards does not alter them.
    t.notes = Repeat(Pattern(bar, 0, inst.drumNote), 16, bars);
    return t;
}

// At 96 bpm a step lasts 60 / 96 / 4 = 0.15625 s, so 128 steps loop after 20 s. Each part has to
// fill those 128 steps: a 32-step phrase four times, a 16-step bar eight times, or eight written
// rows of 16.
Song Lobby() {
    // Relaxed and warm: a walking triangle bass, a soft square melody.
    Song s{.name = "lobby", .bpm = 96.0f, .stepsPerBeat = 4, .steps = 128};
    Track bass{.name = "bass", .instrument = Instrument{.wave = Wave::Triangle, .envelope = Held(0.005f, 0.08f, 0.6f),
                                                        .volume = 0.8f, .gate = 0.8f}};
    // Adjacent string literals are joined without a separator, so the space at the end of each row
    // is needed. Without it the last "." and the next "F2" would become ".F2", an unknown token
    // that makes Pattern throw.
    bass.notes = Repeat(Pattern("C3 - - . G2 - . . A2 - - . E2 - . . "
                                "F2 - - . C3 - . . G2 - - . G2 - D3 . "),
                        32, 4);
    Track lead{.name = "lead", .instrument = Instrument{.wave = Wave::Square, .envelope = Held(0.01f, 0.15f, 0.5f),
                                                        .volume = 0.3f, .duty = 0.25f, .lowpassHz = 3500.0f,
                                                        .vibratoHz = 5.0f, .vibratoSemitones = 0.1f}};
    // Written out in full instead of repeated, one row per bar. A token added or dropped in any
    // row shifts everything after it against the bass and the drums.
    lead.notes = Pattern("E5 - - . G5 - E5 . D5 - C5 - . . A4 . "
                         "C5 - - . F5 - E5 . D5 - - - . . . . "
                         "E5 - - . G5 - A5 . G5 - E5 - . . C5 . "
                         "D5 - E5 . D5 - C5 . B4 - - - . . . . "
                         "C6 - - . B5 - G5 . A5 - E5 - . . G5 . "
                         "F5 - - . E5 - D5 . C5 - - - . . . . "
                         "E5 - D5 . C5 - A4 . C5 - D5 - . . E5 . "
                         "D5 - - - . . B4 . C5 - - - - - . .");
    Track bells{.name = "bells", .instrument = Instrument{.wave = Wave::Sine, .envelope = Pluck(0.4f, 0.3f), .volume = 0.2f}};
    bells.notes = Repeat(Pattern("C6 . . . . . . . G5 . . . . . . . "), 16, 8);
    s.tracks = {bass, lead, bells, Drum("hat", Hat(), ". . x . . . x . . . x . . . x .", 8),
                Drum("kick", Kick(), "x . . . . . . . x . . . . . . .", 8, 0.6f)};
    return s;
}

// A step is 60 / 140 / 4, about 0.107 s, so the loop lasts about 13.7 s.
Song FlightWasteland() {
    // Driving and dusty: a gritty saw bass in E minor, a pentatonic lead.
    Song s{.name = "flight_wasteland", .bpm = 140.0f, .stepsPerBeat = 4, .steps = 128};
    Track bass{.name = "bass", .instrument = Instrument{.wave = Wave::Saw, .envelope = Pluck(0.12f, 0.03f), .volume = 0.6f,
                                                        .lowpassHz = 900.0f, .gate = 0.7f}};
    bass.notes = Repeat(Pattern("E2 . E2 . E3 . E2 . E2 . E3 . E2 . D3 . "
                                "C2 . C2 . C3 . C2 . D2 . D3 . D2 . B1 ."),
                        32, 4);
    Track lead{.name = "lead", .instrument = Instrument{.wave = Wave::Saw, .envelope = Held(0.01f, 0.1f, 0.6f), .volume = 0.28f,
                                                        .lowpassHz = 2800.0f, .vibratoHz = 6.0f, .vibratoSemitones = 0.12f,
                                                        .gate = 0.85f}};
    // Two bars of rests keep the lead out for the first 3.4 s of each pass, leaving bass, arpeggio
    // and drums alone. The rests must be written because notes are placed by counting tokens.
    lead.notes = Pattern(". . . . . . . . . . . . . . . . "
                         ". . . . . . . . . . . . . . . . "
                         "E5 - - G5 - - A5 - B5 - - - A5 - G5 - "
                         "E5 - - - D5 - - - E5 - - - - - . . "
                         "E5 - - G5 - - A5 - D6 - - - B5 - A5 - "
                         "G5 - - - A5 - - - B5 - - - - - . . "
                         "B5 - A5 - G5 - E5 - D5 - E5 - G5 - A5 - "
                         "B5 - - - - - - - E5 - - - - - . .");
    Track arp{.name = "arp", .instrument = Instrument{.wave = Wave::Square, .envelope = Pluck(0.08f, 0.04f), .volume = 0.18f,
                                                      .duty = 0.125f, .lowpassHz = 5000.0f, .gate = 0.6f}};
    // One chord tone on each step, following the bass harmony bar by bar. With a gate of 0.6 a
    // note is held for about 0.064 s, which keeps the fast run from blurring.
    arp.notes = Repeat(Pattern("E4 G4 B4 E5 E4 G4 B4 E5 E4 G4 B4 E5 D4 G4 B4 D5 "
                               "C4 E4 G4 C5 C4 E4 G4 C5 D4 F#4 A4 D5 B3 D#4 F#4 B4"),
                       32, 4);
    s.tracks = {bass, lead, arp, Drum("kick", Kick(), "x . . . x . . . x . . . x . . x", 8),
                Drum("snare", Snare(), ". . . . x . . . . . . . x . . .", 8),
                Drum("hat", Hat(), "x . x . x . x . x . x . x . x x", 8)};
    return s;
}

// At 128 bpm a step is 0.1171875 s, giving a loop of exactly 15 s.
Song FlightValley() {
    // Airy and glassy: bell arpeggios in A major over a soft pad and a light beat.
    Song s{.name = "flight_valley", .bpm = 128.0f, .stepsPerBeat = 4, .steps = 128};
    Track pad{.name = "pad", .instrument = Instrument{.wave = Wave::Saw, .envelope = Held(0.3f, 0.4f, 0.7f), .volume = 0.2f,
                                                      .lowpassHz = 1200.0f, .vibratoHz = 4.0f, .vibratoSemitones = 0.05f,
                                                      .gate = 1.0f}};
    // Eight notes of a full bar each: one name and 15 holds, or 1.875 s. With a gate of 1 there is
    // no gap between them, and the 0.4 s release blends each into the next; the last E3 rings over
    // into the A3 at the loop's start.
    pad.notes = Pattern("A3 - - - - - - - - - - - - - - - F#3 - - - - - - - - - - - - - - - "
                        "D3 - - - - - - - - - - - - - - - E3 - - - - - - - - - - - - - - - "
                        "A3 - - - - - - - - - - - - - - - F#3 - - - - - - - - - - - - - - - "
                        "D3 - - - - - - - - - - - - - - - E3 - - - - - - - - - - - - - - -");
    Track bells{.name = "bells", .instrument = Instrument{.wave = Wave::Triangle, .envelope = Pluck(0.25f, 0.2f),
                                                          .volume = 0.35f, .gate = 0.5f}};
    // The two bars spell out A, F# minor, D and E, the same roots that the bass plays every 8
    // steps. The pad moves at half that pace, one root per bar.
    bells.notes = Repeat(Pattern("A5 E5 C#6 E5 A5 E5 C#6 E6 F#5 C#5 A5 C#5 F#5 C#5 A5 C#6 "
                                 "D5 A4 F#5 A4 D5 A4 F#5 A5 E5 B4 G#5 B4 E5 B4 G#5 B5"),
                         32, 4);
    Track bass{.name = "bass", .instrument = Instrument{.wave = Wave::Sine, .envelope = Held(0.005f, 0.1f, 0.8f), .volume = 0.8f,
                                                        .gate = 0.8f}};
    bass.notes = Repeat(Pattern("A2 - - . A2 - . . F#2 - - . F#2 - . . "
                                "D2 - - . D2 - . . E2 - - . E2 - E3 ."),
                        32, 4);
    s.tracks = {pad, bells, bass, Drum("kick", Kick(), "x . . . . . . . x . . x . . . .", 8, 0.8f),
                Drum("hat", Hat(), ". . x . . . x . . . x . . . x x", 8, 0.8f),
                Drum("snare", Snare(), ". . . . x . . . . . . . x . . .", 8, 0.5f)};
    return s;
}

// The fastest of the four: a step is about 0.099 s and the loop about 12.6 s.
Song FlightMagma() {
    // Heavy and fast: a low square riff in D minor, pounding drums.
    Song s{.name = "flight_magma", .bpm = 152.0f, .stepsPerBeat = 4, .steps = 128};
    Track riff{.name = "riff", .instrument = Instrument{.wave = Wave::Square, .envelope = Pluck(0.1f, 0.03f), .volume = 0.45f,
                                                        .duty = 0.4f, .lowpassHz = 1300.0f, .gate = 0.7f}};
    // The riff starts on D in both bars and differs only in the second half, where the repeat
    // climbs to A and walks down in semitones. The gate of 0.7 leaves a short gap after each note,
    // so the doubled D2 is heard as two strokes.
    riff.notes = Repeat(Pattern("D2 D2 . D2 F2 . D2 . G2 . F2 . D2 . C2 . "
                                "D2 D2 . D2 F2 . D2 . A2 . G#2 . G2 . F2 ."),
                        32, 4);
    Track lead{.name = "lead", .instrument = Instrument{.wave = Wave::Saw, .envelope = Held(0.01f, 0.12f, 0.7f), .volume = 0.25f,
                                                        .lowpassHz = 2400.0f, .vibratoHz = 7.0f, .vibratoSemitones = 0.15f,
                                                        .gate = 0.9f}};
    // Like the wasteland lead, it waits two bars. The C#5 near the end pulls towards the D5 that
    // opens the last bar.
    lead.notes = Pattern(". . . . . . . . . . . . . . . . "
                         ". . . . . . . . . . . . . . . . "
                         "D5 - - - F5 - - - E5 - D5 - C5 - A4 - "
                         "D5 - - - - - - - . . . . . . . . "
                         "D5 - - - F5 - - - G5 - A5 - Bb5 - A5 - "
                         "G5 - - - F5 - - - E5 - - - . . . . "
                         "A5 - G5 - F5 - E5 - F5 - E5 - D5 - C#5 - "
                         "D5 - - - - - - - . . . . . . . .");
    s.tracks = {riff, lead, Drum("kick", Kick(), "x . . x x . . . x . . x x . . .", 8),
                Drum("snare", Snare(), ". . . . x . . . . . . . x . x .", 8),
                Drum("hat", Hat(), "x x x . x x x . x x x . x x x x", 8, 0.8f)};
    return s;
}

} // namespace

// The position in this list is the effect's place in SFXClips; the Effect names play no part in
// the lookup here. Inserting or reordering an entry moves all later sounds, so new effects belong
// at the end, with kEffectClipCount and the place list in the header kept in step.
std::vector<Effect> GameEffectRecipes() {
    return {Reward(),      EggJingle(),   LevelUpJingle(), UpgradeJingle(), CrystalPing(),
            InvisibleShimmer(), MagnetBlips(), Click(),         ShieldSwell(),   RocketRoar(),
            HealArpeggio(), LaneWhoosh(),  Collision(),     ChestJingle(),   RewardJingle(),
            Explosion(),   JumpWhoosh(),  DiveWhoosh()};
}

// Lobby must come first and the flight themes must follow in location order, as BuildGameSounds
// splits them by position. The peak set here replaces Song's default of 0.8; against effects at
// 0.9 it gives 20 × log10(0.54 / 0.9), about -4.4 dB.
std::vector<Song> GameSongs() {
    std::vector<Song> songs = {Lobby(), FlightWasteland(), FlightValley(), FlightMagma()};
    // The music sits under the effects: its loops peak 4.4 dB below them, so
    // a crash or a jingle over the music keeps its place in the mix.
    for (Song& s : songs) s.peak = kMusicPeak;
    return songs;
}

GameSounds BuildGameSounds(int sampleRate) {
    // The recipes are built on the calling thread before any worker starts, so a bad pattern token
    // throws straight to the caller. Afterwards both lists are only read, which lets the threads
    // share them without a lock.
    const std::vector<Effect> effects = GameEffectRecipes();
    const std::vector<Song> songs = GameSongs();
    // Every clip is one job; a few workers take the next job until none is
    // left, so the scene waits for about the longest song, not the sum.
    const std::size_t jobs = effects.size() + songs.size();
    // Sized in advance so that the vector never reallocates while threads write to it; each job
    // writes only its own element.
    std::vector<eng::AudioClipPtr> clips(jobs);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread. With 18 effects and 4
        // songs, 0 to 17 are effects, 18 is songs[0] (the lobby) and 21 is songs[3]. A thread
        // stops at its first index of 22 or more.
        for (std::size_t i = next++; i < jobs; i = next++)
            clips[i] = i < effects.size() ? MakeClip(effects[i], sampleRate) : MakeClip(songs[i - effects.size()], sampleRate);
    };
    // hardware_concurrency may return 0 when the count is unknown; this turns it into 1, and the
    // caller then does all the work alone.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    // Counting from 1 leaves a place for the caller, which runs the same loop below. On 8 cores
    // min(8, 5) gives four workers plus the caller.
    for (unsigned k = 1; k < std::min(cores, kSynthThreads); ++k) workers.emplace_back(work);
    work();
    // The joins must come before `clips` is read: they guarantee that each slot has been filled
    // and is visible to this thread. They also keep the locals that `work` refers to alive until
    // no thread uses them.
    for (std::thread& t : workers) t.join();

    GameSounds out;
    // Undoes the flat job order: clips 0 to 17 are the effects, 18 the lobby theme and 19 to 21
    // the flight themes. The + 1 further down skips the lobby clip.
    out.SFXClips.assign(clips.begin(), clips.begin() + static_cast<std::ptrdiff_t>(effects.size()));
    out.MainThems = {clips[effects.size()]};
    out.BallteTheme.assign(clips.begin() + static_cast<std::ptrdiff_t>(effects.size()) + 1, clips.end());
    out.click = out.SFXClips[7];
    return out;
}

} // namespace dl::content

/*
 * Checks generated audio by measuring the rendered samples rather than by comparing them with
 * stored recordings. Tones and effects are rendered to float vectors; pitch is then read from zero
 * crossings and loudness from peak and RMS. The sequencer tests go from note text to Note steps to
 * a rendered loop, and the last test turns the example recipes into named clips. Where a rate of
 * 1000 is used, a sample index reads directly as milliseconds.
 */
#include "game/content/Sequencer.h"
#include "game/content/SoundLibrary.h"
#include "game/content/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dl::content;

namespace {

// Upward zero crossings of the signal between two times.
int Crossings(const std::vector<float>& s, int rate, float from, float to) {
    // Starts at a + 1 so that s[i - 1] stays inside the window. A wave that begins at zero has no
    // negative sample before it, so its first rise is not counted; the callers' tolerances absorb
    // this.
    int n = 0;
    const std::size_t a = std::size_t(from * float(rate)), b = std::min(s.size(), std::size_t(to * float(rate)));
    for (std::size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

double Rms(const std::vector<float>& s) {
    double e = 0;
    for (float x : s) e += double(x) * x;
    return s.empty() ? 0.0 : std::sqrt(e / double(s.size()));
}

void ExpectAudible(const std::vector<float>& s, float peak, const std::string& name) {
    ASSERT_FALSE(s.empty()) << name;
    for (float x : s) ASSERT_TRUE(std::isfinite(x)) << name;
    EXPECT_NEAR(PeakOf(s), peak, 1e-4f) << name << " is normalised, never clipping";
    EXPECT_GT(Rms(s), 0.02) << name << " is not silent";
}

} // namespace

TEST(Synth, OscillatorsPlayTheirPitch) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        // 441 Hz at 44100 samples per second is 100 samples a cycle, and the flat envelope leaves
        // the level alone, so one second holds about 441 rises.
        Tone t{.wave = w, .frequency = 441.0f, .duration = 1.0f,
               .envelope = Envelope{.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f}};
        const std::vector<float> s = RenderTone(t, 44100);
        EXPECT_EQ(s.size(), 44100u);
        EXPECT_NEAR(Crossings(s, 44100, 0.0f, 1.0f), 441, 2) << int(w);
        EXPECT_LE(PeakOf(s), 1.1f) << int(w);
    }
    // A sweep ends at its end frequency.
    Tone sweep{.wave = Wave::Sine, .frequency = 1000.0f, .endFrequency = 250.0f, .duration = 1.0f,
               .envelope = Envelope{.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f}};
    const std::vector<float> s = RenderTone(sweep, 44100);
    EXPECT_NEAR(Crossings(s, 44100, 0.0f, 0.1f), 93, 3);   // ~1000 · 2^(-t·2) over the first tenth
    EXPECT_NEAR(Crossings(s, 44100, 0.9f, 1.0f), 27, 3);
}

TEST(Synth, EnvelopeShapesAndReleasesFromWhereItWas) {
    const Envelope e{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
    struct Case { float t, held, level; };
    // In the last case the key is let go at 0.05, with the attack at 0.5; 0.01 of the 0.2 release
    // takes off 5%, giving 0.475. A release that started from the full peak would give 0.95.
    for (Case c : {Case{-1.0f, 1.0f, 0.0f}, Case{0.05f, 1.0f, 0.5f}, Case{0.1f, 1.0f, 1.0f},
                   Case{0.15f, 1.0f, 0.75f}, Case{0.5f, 1.0f, 0.5f}, Case{1.1f, 1.0f, 0.25f},
                   Case{1.2f, 1.0f, 0.0f}, Case{0.06f, 0.05f, 0.475f} /* let go mid-attack */}) {
        EXPECT_NEAR(e.Level(c.t, c.held), c.level, 1e-5f) << c.t << " held " << c.held;
    }
}

TEST(Synth, EffectsAreDeterministicAudibleAndNormalised) {
    for (const Effect& fx : ExampleEffects()) {
        const std::vector<float> s = RenderEffect(fx);
        ExpectAudible(s, fx.peak, fx.name);
        EXPECT_EQ(s, RenderEffect(fx)) << fx.name;
        EXPECT_LT(s.size(), std::size_t(kSynthSampleRate * 2)) << fx.name;
    }
    // Layers start at their offsets: nothing sounds before the first one.
    Effect late{.name = "late", .layers = {{.tone = Tone{.duration = 0.1f}, .start = 0.5f}}};
    // At 1000 Hz a start of 0.5 s is sample 500, so the first 500 must be exact zeros.
    const std::vector<float> s = RenderEffect(late, 1000);
    EXPECT_EQ(PeakOf(std::vector<float>(s.begin(), s.begin() + 500)), 0.0f);
    // A silent recipe stays silent rather than dividing by zero.
    Effect quiet{.name = "quiet", .layers = {{.tone = Tone{.volume = 0.0f}}}};
    EXPECT_EQ(PeakOf(RenderEffect(quiet)), 0.0f);
}

TEST(Sequencer, ParsesNoteNamesAndPatterns) {
    struct Case { const char* name; int midi; };
    // Octaves begin at C, with C-1 as 0: F#3 is 4 * 12 + 6 = 54. A leading b is the note B; after
    // a letter it is a flat.
    for (Case c : {Case{"C4", 60}, Case{"A4", 69}, Case{"F#3", 54}, Case{"Bb5", 82}, Case{"C-1", 0}, Case{"b2", 47}})
        EXPECT_EQ(NoteNumber(c.name), c.midi) << c.name;
    for (const char* bad : {"", "H4", "C", "C#", "C44", "C#x"}) EXPECT_FALSE(NoteNumber(bad)) << bad;
    EXPECT_NEAR(MidiToHz(69), 440.0f, 1e-3f);
    EXPECT_NEAR(MidiToHz(57), 220.0f, 1e-3f);

    // Steps count from 8 and x plays note 40. C4 takes 8 and its holds 9 and 10, the dot 11, the
    // stray hold 12, E4 13 and x 14; the bar sign takes no step.
    const std::vector<Note> n = Pattern("C4 - - . | - E4 x", 8, 40);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].step, 8);
    EXPECT_EQ(n[0].length, 3);
    EXPECT_EQ(n[1].step, 13) << "a hold after a rest is a rest";
    EXPECT_EQ(n[1].midi, 64);
    EXPECT_EQ(n[2].midi, 40);
    EXPECT_THROW(Pattern("C4 Q7"), std::invalid_argument);

    const std::vector<Note> r = Repeat(Pattern("x ."), 16, 3);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].step, 32);
}

TEST(Sequencer, LoopsAreExactAndWrapTheirTails) {
    Song song{.name = "t", .bpm = 120.0f, .stepsPerBeat = 4, .steps = 8};  // 1 s
    Track t{.name = "t",
            .instrument = Instrument{.wave = Wave::Sine,
                                     .envelope = Envelope{.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.3f},
                                     .gate = 1.0f}};
    // Starts at 0.875 s, is held to 1.0 and fades until 1.3, so the tail belongs in samples 0 to
    // 300, and 400 to 800 stay silent.
    t.notes = {Note{.step = 7, .midi = 69, .length = 1}};  // the last step, its release runs past the end
    song.tracks = {t};
    const std::vector<float> s = RenderSong(song, 1000);
    ASSERT_EQ(s.size(), 1000u);
    EXPECT_GT(PeakOf(std::vector<float>(s.begin(), s.begin() + 100)), 0.1f) << "the tail wrapped to the start";
    EXPECT_EQ(PeakOf(std::vector<float>(s.begin() + 400, s.begin() + 800)), 0.0f);

    for (const Song& example : ExampleSongs()) {
        const std::vector<float> m = RenderSong(example);
        EXPECT_EQ(m.size(), std::size_t(std::llround(example.LengthSeconds() * kSynthSampleRate)));
        ExpectAudible(m, example.peak, example.name);
    }
}

TEST(SoundLibraryTest, BuildsClipsInOrder) {
    const SoundBank bank = BuildSoundBank(ExampleEffects(), ExampleSongs(), 22050);
    ASSERT_EQ(bank.effects.size(), ExampleEffects().size());
    ASSERT_EQ(bank.music.size(), 2u);
    EXPECT_EQ(bank.effects[0]->name(), "crystal");
    EXPECT_EQ(bank.music[1]->name(), "flight");
    EXPECT_EQ(bank.music[1]->frequency(), 22050);
    EXPECT_EQ(bank.Effect("hit"), bank.effects[2]);
    EXPECT_EQ(bank.Effect("nope"), nullptr);
}

#pragma once
// Sequencer — a step sequencer that renders the game's music loops.
//
//   using namespace dl::content;
//   Song song;
//   song.name = "lobby";  song.bpm = 112;  song.steps = 32;   // 16th-note steps
//   Track lead{"lead", Instrument{.wave = Wave::Square, .volume = 0.5f}};
//   lead.notes = Pattern("C5 - E5 . G5 - - . A4 - . . G4 - . .");
//   song.tracks.push_back(lead);
//   eng::AudioClipPtr loop = MakeClip(song);   // loops seamlessly
//
// A Song is `steps` steps of 1 / stepsPerBeat beats each at `bpm`; each Track
// plays Notes (a start step, a MIDI note number, a length in steps) on an
// Instrument, which is a synth Tone without pitch or length. The rendered loop
// is exactly steps × step-length long: the tails of notes that ring past the
// end wrap round to the beginning, so the clip loops without a click or a
// gap, and the result is normalised to the song's peak.
//
// Pattern text: one token per step, separated by spaces or '|':
//   "C4", "F#3", "Bb5"   a new note (C4 = MIDI 60)
//   "-"                   holds the previous note one step longer
//   "."                   a rest
//   "x"                   a note at the track's drum pitch (Instrument::drumNote)
#include "game/content/Synth.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dl::content {

struct Instrument {
    Wave wave = Wave::Square;
    Envelope envelope{};
    float volume = 0.5f;
    float duty = 0.5f;
    float lowpassHz = 0.0f;
    // Pitch glide over the note in semitones (negative: the falling pitch of a kick drum).
    float sweepSemitones = 0.0f;
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    // Fraction of the note's steps that it is held before the release (1 = legato).
    float gate = 0.9f;
    // The pitch of "x" in patterns.
    int drumNote = 36;
};

struct Note {
    int step = 0;
    int midi = 60;
    int length = 1;  // in steps
    float velocity = 1.0f;
};

struct Track {
    std::string name;
    Instrument instrument{};
    std::vector<Note> notes{};
    float gain = 1.0f;
};

struct Song {
    std::string name;
    float bpm = 120.0f;
    int stepsPerBeat = 4;
    int steps = 64;
    std::vector<Track> tracks{};
    float peak = 0.8f;

    double StepSeconds() const { return 60.0 / double(bpm) / double(stepsPerBeat); }
    double LengthSeconds() const { return StepSeconds() * steps; }
};

// MIDI note number of "C4" (60), "A4" (69), "F#3", "Bb5"...; nullopt when malformed.
std::optional<int> NoteNumber(std::string_view name);
float MidiToHz(float midi);

// Notes of a pattern (see the header note), starting at `firstStep`.
// `drumNote` is used for "x". Unknown tokens throw std::invalid_argument.
std::vector<Note> Pattern(std::string_view text, int firstStep = 0, int drumNote = 36);
// The same notes every `everySteps` steps, `times` times (a pattern repeated).
std::vector<Note> Repeat(const std::vector<Note>& notes, int everySteps, int times);

std::vector<float> RenderSong(const Song& song, int sampleRate = kSynthSampleRate);
eng::AudioClipPtr MakeClip(const Song& song, int sampleRate = kSynthSampleRate);

} // namespace dl::content

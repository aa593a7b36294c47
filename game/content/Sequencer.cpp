/*
 * Turns short text patterns into timed notes and mixes them into a seamless audio loop. Pattern
 * reads tokens onto a grid of steps, using NoteNumber for pitches, and Repeat copies the result
 * along the grid. RenderSong makes one tone per note, adds them all into a single buffer as long
 * as the song, and levels the mix at the end. MakeClip wraps that buffer as a clip.
 */
#include "game/content/Sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace dl::content {

// Accepts a letter, an optional # or b, an optional minus and exactly one octave digit. A4 gives
// (4 + 1) * 12 + 9 = 69, C4 gives 60 and C-1 gives 0.
std::optional<int> NoteNumber(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    // Semitones above C, because octaves start at C; that is why A and B hold the largest values.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        // May leave the range 0..11 on purpose: B#4 comes out as 72, the same as C5, and Cb4 as
        // 59, the same as B3.
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // The digit must also be the last character, so C10 and C4x are refused.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    return (octave + 1) * 12 + semitone;
}

// Twelve semitones double the frequency: 69 gives 440 and 81 gives 880. The float argument allows
// sweeps to end between two notes.
float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// With firstStep 0, "C4 - . x" gives a C4 at step 0 with length 2 and a drum hit at step 3. Bars
// only separate tokens and take no time.
std::vector<Note> Pattern(std::string_view text, int firstStep, int drumNote) {
    std::vector<Note> notes;
    int step = firstStep;
    bool holding = false;  // the last token was a note or a hold
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '|' || text[i] == '\t' || text[i] == '\n') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '|' && text[end] != '\t' && text[end] != '\n')
            ++end;
        const std::string_view token = text.substr(i, end - i);
        i = end;

        if (token == ".") {
            holding = false;
        } else if (token == "-") {
            // A hold after a rest, or at the very start, extends nothing but still uses up its
            // step.
            if (holding && !notes.empty()) notes.back().length += 1;
        } else if (token == "x" || token == "X") {
            notes.push_back(Note{.step = step, .midi = drumNote, .length = 1, .velocity = token == "X" ? 1.0f : 0.7f});
            holding = true;
        } else if (auto midi = NoteNumber(token)) {
            notes.push_back(Note{.step = step, .midi = *midi, .length = 1, .velocity = 1.0f});
            holding = true;
        } else {
            throw std::invalid_argument("Pattern: unknown token '" + std::string(token) + "'");
        }
        // Every accepted token takes one step, whether it sounds or not, which keeps parallel
        // patterns aligned.
        ++step;
    }
    return notes;
}

// A note at step 4 repeated 3 times every 16 steps lands on 4, 20 and 36. A count of zero or less
// gives an empty list.
std::vector<Note> Repeat(const std::vector<Note>& notes, int everySteps, int times) {
    std::vector<Note> out;
    for (int k = 0; k < times; ++k)
        for (Note n : notes) {
            n.step += k * everySteps;
            out.push_back(n);
        }
    return out;
}

std::vector<float> RenderSong(const Song& song, int sampleRate) {
    if (song.bpm <= 0.0f || song.stepsPerBeat <= 0 || song.steps <= 0) return {};
    const double stepSeconds = song.StepSeconds();
    const std::size_t loopFrames = std::size_t(std::llround(song.LengthSeconds() * sampleRate));
    std::vector<float> loop(loopFrames, 0.0f);

    for (const Track& track : song.tracks) {
        const Instrument& in = track.instrument;
        for (const Note& note : track.notes) {
            // Notes that start outside the song are dropped; those that start inside may ring past
            // its end.
            if (note.step < 0 || note.step >= song.steps) continue;
            Tone tone;
            tone.wave = in.wave;
            tone.frequency = MidiToHz(float(note.midi));
            if (in.sweepSemitones != 0.0f) tone.endFrequency = MidiToHz(float(note.midi) + in.sweepSemitones);
            // The gate is the part of the note's time that sounds: 2 steps of 0.125 s at gate 0.5
            // last 0.125 s.
            tone.duration = float(stepSeconds * std::max(1, note.length) * std::clamp(in.gate, 0.05f, 1.0f));
            tone.envelope = in.envelope;
            tone.volume = in.volume * note.velocity * track.gain;
            tone.duty = in.duty;
            tone.vibratoHz = in.vibratoHz;
            tone.vibratoSemitones = in.vibratoSemitones;
            tone.lowpassHz = in.lowpassHz;
            // Each drum hit gets its own noise so a beat doesn't sound stamped.
            tone.seed = std::uint32_t(note.step * 7919 + note.midi * 104729 + 1);

            const std::vector<float> part = RenderTone(tone, sampleRate);
            // Computed from the step number each time, so rounding to whole frames never adds up.
            // In a loop of 1000 frames, a tone starting at 900 puts its sample 150 at index 50.
            const std::size_t start = std::size_t(std::llround(note.step * stepSeconds * sampleRate));
            // Wrap what rings past the end of the loop back to its start.
            for (std::size_t k = 0; k < part.size(); ++k) loop[(start + k) % loopFrames] += part[k];
        }
    }
    // Done after all tracks are summed, so their balance is kept. A peak of zero or less leaves
    // the raw mix.
    if (song.peak > 0.0f) Normalize(loop, song.peak);
    return loop;
}

eng::AudioClipPtr MakeClip(const Song& song, int sampleRate) {
    return eng::AudioClip::Create(song.name, RenderSong(song, sampleRate), 1, sampleRate);
}

} // namespace dl::content

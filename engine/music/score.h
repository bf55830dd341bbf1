#pragma once
// The music score: what a .mus text parses into and what the synthesiser
// plays. The notation itself is documented for musicians in
// assets/music/README.md; this header is the in-memory form.
//
// Index:
//   [SECTION] Instruments and channels
//   [SECTION] Notes, sections and the song order
//   [SECTION] Parsing
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::music {

// [SECTION] Instruments and channels

enum class Wave { Pulse, Triangle, Saw, Sine, Fm, Noise };

struct Instrument {
    std::string name;
    Wave wave = Wave::Pulse;
    float duty = 0.5f;        // pulse: share of the period spent high, 0.05..0.95
    float attack = 0.005f;    // s, linear rise to full level
    float decay = 0.2f;       // s, fall from full level to the sustain level
    float sustain = 0.8f;     // level held while the note is down, 0..1
    float release = 0.12f;    // s, fall to silence after the note ends
    float gate = 1.0f;        // share of the written length that the note is held (staccato < 1)
    float volume = 1.0f;      // linear
    float vib_rate = 0.0f;    // Hz
    float vib_depth = 0.0f;   // semitones, peak
    float vib_delay = 0.0f;   // s before the vibrato fades in
    float glide = 0.0f;       // s to slide from the previous note (portamento); implies mono
    bool mono = false;        // a new note cuts the previous one of the same channel
    float cutoff = 0.0f;      // Hz, low-pass; 0 = open
    float resonance = 0.0f;   // 0..0.95
    float env_cutoff = 0.0f;  // octaves added to the cutoff at the note start
    float env_cutoff_time = 0.1f;  // s, time constant of that sweep
    float highpass = 0.0f;         // Hz, one-pole high-pass; 0 = off
    float fm_ratio = 1.0f;         // modulator frequency / carrier frequency
    float fm_index = 0.0f;         // modulation index at the note start (radians)
    float fm_index_end = -1.0f;    // index the modulation settles to; < 0 = stays at fm_index
    float fm_index_time = 0.2f;    // s, time constant of that change
    float fm_feedback = 0.0f;      // modulator self-feedback, 0..1
    float noise = 0.0f;            // share of white noise mixed into the tone, 0..1
    float pitch_drop = 0.0f;       // semitones above the note at the start (drums, plucks)
    float pitch_time = 0.05f;      // s, time constant of the drop
    float detune = 0.0f;           // cents between two detuned copies of the tone; 0 = one copy
    float arp = 0.0f;     // steps per beat when a chord is played as an arpeggio; 0 = chord
    int transpose = 0;    // semitones
    int fixed_note = -1;  // MIDI note a percussion hit always plays; -1 = melodic
};

struct Channel {
    std::string name;
    int instrument = -1;  // index into Score::instruments
    float volume = 1.0f;  // linear
    float pan = 0.0f;     // -1 left .. 1 right
    float echo = 0.0f;    // send to the echo, 0..1
    float reverb = 0.0f;  // send to the reverb, 0..1
};

struct Echo {
    float beats = 0.75f;    // delay in beats (follows the song tempo)
    float feedback = 0.0f;  // 0..0.9
    float damp = 0.3f;      // high-frequency loss per repeat, 0..1
    float mix = 0.5f;       // wet level
};

struct Reverb {
    float size = 0.0f;  // 0 = no reverb .. 1 = a large hall
    float damp = 0.4f;  // 0..1
    float mix = 0.3f;   // wet level
};

// [SECTION] Notes, sections and the song order

constexpr int kMaxChord = 8;

struct Note {
    double beat = 0;    // start, in quarter notes from the start of the section
    double length = 0;  // written length in quarter notes
    int instrument = -1;
    float velocity = 1.0f;
    int count = 0;                          // pitches sounding together
    std::array<int8_t, kMaxChord> pitch{};  // MIDI note numbers (60 = c4)
};

struct Section {
    std::string name;
    int line = 0;
    double tempo = 120;                       // quarter notes per minute
    double beats = 0;                         // length
    std::vector<std::vector<Note>> channels;  // one list per Score::channels entry
};

struct Score {
    std::string title;
    std::string key;
    double tempo = 120;
    int time_num = 4, time_den = 4;
    std::vector<Instrument> instruments;
    std::vector<Channel> channels;
    Echo echo;
    Reverb reverb;
    std::vector<Section> sections;
    std::vector<int> order;  // indices into sections, in play order
    int loop_from = -1;      // position in order where the loop starts; -1 = plays once
    // Loudness is matched over the loop (the part heard again and again), or
    // over the whole first play for a piece whose loop is a quiet coda.
    bool level_whole = false;

    double bar_beats() const { return time_num * 4.0 / time_den; }
};

// [SECTION] Parsing

// Parses a score from memory. On failure returns nothing and sets error to
// "line N: what is wrong" (line 0 for faults of the whole piece).
std::optional<Score> parse_score(std::string_view text, std::string& error);

}  // namespace zk::music

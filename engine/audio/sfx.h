#pragma once
// The sound-effect synthesiser and its text format (.sfx, described in
// assets/sounds/README.md). A file is a short header (level, loop region,
// echo, ...) followed by one or more parts: layered voices, each an
// oscillator with its envelope, pitch movement, filters and effects, started
// at its own offset. Rendering is deterministic: noise comes from a seeded
// generator, so the same text always gives the same samples.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/pcm.h"

namespace zk {

enum class SfxWave { Square, Triangle, Saw, Sine, Noise, Fm };

enum class SfxFilterKind { LowPass, HighPass, LowPass1, HighPass1 };

struct SfxFilter {
    SfxFilterKind kind = SfxFilterKind::LowPass;
    float from_hz = 1000, to_hz = 1000;  // a sweep over the part's gate when they differ
    float q = 0.707f;
};

struct SfxEcho {
    float delay_s = 0, feedback = 0, mix = 0;
    bool on() const { return delay_s > 0 && mix > 0; }
};

struct SfxPart {
    int line = 0;    // where it starts in the file, for messages
    float at_s = 0;  // offset from the start of the sound
    SfxWave wave = SfxWave::Square;
    float duty = 0.5f;            // square: fraction of the cycle spent high
    bool periodic_noise = false;  // short 93-step pattern: a metallic, pitched buzz
    float fm_ratio = 1, fm_index = 0, fm_index_end = -1;  // -1: constant index
    float freq_hz = 440, freq_end_hz = -1;                // -1: no sweep
    bool sweep_exp = true;
    float sweep_s = -1;            // -1: over the gate
    std::vector<float> arp_semis;  // cycled
    float arp_rate_hz = 0;
    float vib_semis = 0, vib_hz = 0, vib_delay_s = 0;
    float trem_depth = 0, trem_hz = 0;
    float attack_s = 0.002f, decay_s = 0.05f, sustain = 0.6f, release_s = 0.05f;
    float gate_s = 0.1f;        // note-on time of one note
    std::vector<float> seq_hz;  // a melody: 0 is a rest
    float seq_step_s = 0;
    float volume = 1;
    float drive = 0;  // tanh saturation amount, 0 = clean
    std::vector<SfxFilter> filters;
    SfxEcho echo;
    int repeat = 1;  // triggers of the whole part
    float repeat_every_s = 0;
    float repeat_semis = 0;  // transposition per repeat
    float repeat_decay = 1;  // volume factor per repeat

    float trigger_length_s() const;  // one trigger, release included
    float end_s() const;             // last trigger's end from the sound's start
};

struct SfxProgram {
    float level_db = 0;  // relative to the set's loudness target
    float peak_ceiling = 0.89f;
    float length_s = -1;  // -1: the parts' end (plus the echo's tail)
    float loop_start_s = -1, loop_end_s = -1;
    uint32_t seed = 1;
    SfxEcho echo;
    std::vector<SfxPart> parts;
    bool loops() const { return loop_end_s > loop_start_s && loop_start_s >= 0; }
};

struct SfxDiagnostic {
    int line = 0;
    std::string message;
};

// Loudness the renderer aims at: the loudest 50 ms of every effect has this
// RMS (times its `level`), unless its peak would then pass `peak_ceiling`.
constexpr float kSfxTargetRms = 0.15f;
constexpr float kSfxMaxSeconds = 30.0f;

// Parses the text. A bad line is reported and skipped; the rest is kept. The
// result is empty only when no part survives.
std::optional<SfxProgram> sfx_parse(std::string_view text, std::vector<SfxDiagnostic>& diags);

// Renders a mono buffer at kSampleRate, loudness-normalised, loop points set.
PcmBuffer sfx_render(const SfxProgram& program);

// One trigger of one part alone, as it enters the sum of the parts: its
// notes, filters, drive and own echo, with no loudness matching. For
// checking what a part does on its own (a melody's notes, a filter sweep).
std::vector<float> sfx_render_part(const SfxPart& part, uint32_t seed = 1);

// Loudest short-window RMS of a buffer (all channels): what normalisation
// measures. Over [from, to) frames; to < 0 means the end.
float sfx_loudness(const PcmBuffer& pcm, int64_t from = 0, int64_t to = -1);

// Parse and render in one step, the bank's decoder for ".sfx". Line problems
// are joined into `error` even when a sound comes out.
std::optional<PcmBuffer> sfx_decode(std::string_view bytes, std::string& error);

// "A4" -> 440, "C#5", "Eb3", or a plain number of Hz. Returns < 0 if neither.
float sfx_note_hz(std::string_view token);

}  // namespace zk

#include "engine/audio/sfx.h"
#include "engine/audio/dsp.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace zk {

// Index: [SECTION] tokens, [SECTION] parser, [SECTION] oscillators and
// filters, [SECTION] rendering, [SECTION] loops and loudness.

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr double kRate = double(kSampleRate);

// [SECTION] tokens

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool parse_float(std::string_view s, float& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    float v = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    // The browser build's libc++ has no floating-point from_chars. strtof in
    // the "C" locale reads the same decimal forms; what from_chars refuses
    // and strtof takes (leading blanks, hex floats) is refused by hand.
    if (s.empty() || s.size() > 64 || std::isspace((unsigned char)s.front())) return false;
    for (char c : s)
        if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return false;
    char buf[65];
    std::memcpy(buf, s.data(), s.size());
    buf[s.size()] = 0;
    char* end = nullptr;
    v = std::strtof(buf, &end);
    if (end != buf + s.size() || !std::isfinite(v)) return false;
#else
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
#endif
    out = v;
    return true;
}

}  // namespace

float sfx_note_hz(std::string_view t) {
    float hz = 0;
    if (parse_float(t, hz)) return hz > 0 ? hz : -1.0f;
    if (t.size() < 2 || t.size() > 4) return -1;
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = char(t[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return -1;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (t[i] == '#')
        ++semi, ++i;
    else if (t[i] == 'b')
        --semi, ++i;
    int octave = 0;
    bool neg = false;
    if (i < t.size() && t[i] == '-') neg = true, ++i;
    if (i >= t.size()) return -1;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return -1;
        octave = octave * 10 + (t[i] - '0');
    }
    if (neg) octave = -octave;
    int midi = (octave + 1) * 12 + semi;
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

// [SECTION] parser

namespace {

struct LineParser {
    std::vector<std::string_view> w;
    int line;
    std::vector<SfxDiagnostic>& diags;
    bool ok = true;

    void fail(std::string msg) {
        if (ok) diags.push_back({line, std::move(msg)});
        ok = false;
    }
    // Argument i as a number within [lo, hi].
    float num(size_t i, float lo, float hi) {
        float v = 0;
        if (i >= w.size()) {
            fail("'" + std::string(w[0]) + "' needs more values");
            return lo;
        }
        if (!parse_float(w[i], v)) {
            fail("'" + std::string(w[i]) + "' is not a number");
            return lo;
        }
        if (v < lo || v > hi) {
            fail("'" + std::string(w[i]) + "' is outside " + std::to_string(lo) + ".." +
                 std::to_string(hi));
            return std::clamp(v, lo, hi);
        }
        return v;
    }
    float hz(size_t i) {
        if (i >= w.size()) {
            fail("'" + std::string(w[0]) + "' needs a frequency");
            return 440;
        }
        float v = sfx_note_hz(w[i]);
        if (v <= 0) {
            fail("'" + std::string(w[i]) + "' is not a note or a frequency");
            return 440;
        }
        return std::clamp(v, 1.0f, 22000.0f);
    }
    void at_most(size_t n) {
        if (w.size() > n) fail("unexpected '" + std::string(w[n]) + "'");
    }
};

void parse_filter(LineParser& lp, SfxFilterKind kind, SfxPart& part) {
    SfxFilter f;
    f.kind = kind;
    f.from_hz = f.to_hz = lp.hz(1);
    size_t i = 2;
    if (i < lp.w.size() && lp.w[i] == "->") {
        f.to_hz = lp.hz(i + 1);
        i += 2;
    }
    if (i < lp.w.size() && lp.w[i] == "q") {
        f.q = lp.num(i + 1, 0.1f, 20.0f);
        i += 2;
    }
    lp.at_most(i);
    if (part.filters.size() >= 4) lp.fail("at most 4 filters per part");
    if (lp.ok) part.filters.push_back(f);
}

void parse_echo(LineParser& lp, SfxEcho& e) {
    e.delay_s = lp.num(1, 0.005f, 1.0f);
    e.feedback = lp.num(2, 0.0f, 0.9f);
    e.mix = lp.num(3, 0.0f, 1.0f);
    lp.at_most(4);
}

void parse_part_line(LineParser& lp, SfxPart& p) {
    const std::string_view key = lp.w[0];
    auto& w = lp.w;
    if (key == "wave") {
        if (w.size() < 2) return lp.fail("'wave' needs a shape");
        std::string_view s = w[1];
        if (s == "square") {
            p.wave = SfxWave::Square;
            p.duty = w.size() > 2 ? lp.num(2, 0.01f, 0.99f) : 0.5f;
            lp.at_most(3);
        } else if (s == "triangle") {
            p.wave = SfxWave::Triangle;
            lp.at_most(2);
        } else if (s == "saw") {
            p.wave = SfxWave::Saw;
            lp.at_most(2);
        } else if (s == "sine") {
            p.wave = SfxWave::Sine;
            lp.at_most(2);
        } else if (s == "noise") {
            p.wave = SfxWave::Noise;
            if (w.size() > 2) {
                if (w[2] == "periodic")
                    p.periodic_noise = true;
                else
                    return lp.fail("noise takes only 'periodic'");
            }
            lp.at_most(3);
        } else if (s == "fm") {
            p.wave = SfxWave::Fm;
            p.fm_ratio = lp.num(2, 0.01f, 32.0f);
            p.fm_index = lp.num(3, 0.0f, 50.0f);
            p.fm_index_end = -1;
            if (w.size() > 4) {
                if (w[4] != "->") return lp.fail("expected '->' before the end index");
                p.fm_index_end = lp.num(5, 0.0f, 50.0f);
            }
            lp.at_most(w.size() > 4 ? 6 : 4);
        } else {
            lp.fail("unknown wave '" + std::string(s) + "'");
        }
    } else if (key == "freq") {
        p.freq_hz = lp.hz(1);
        p.freq_end_hz = -1;
        size_t i = 2;
        if (i < w.size() && w[i] == "->") {
            p.freq_end_hz = lp.hz(i + 1);
            i += 2;
            if (i < w.size() && (w[i] == "exp" || w[i] == "lin")) p.sweep_exp = w[i++] == "exp";
            if (i < w.size() && w[i] == "in") {
                p.sweep_s = lp.num(i + 1, 0.001f, kSfxMaxSeconds);
                i += 2;
            }
        }
        lp.at_most(i);
    } else if (key == "arp") {
        p.arp_semis.clear();
        size_t i = 1;
        for (; i < w.size() && w[i] != "rate"; ++i)
            p.arp_semis.push_back(lp.num(i, -48, 48));
        if (i >= w.size()) return lp.fail("'arp' needs 'rate HZ' after its steps");
        p.arp_rate_hz = lp.num(i + 1, 0.1f, 200.0f);
        lp.at_most(i + 2);
        if (p.arp_semis.empty()) lp.fail("'arp' needs at least one step");
    } else if (key == "vibrato") {
        p.vib_semis = lp.num(1, 0.0f, 24.0f);
        p.vib_hz = lp.num(2, 0.0f, 100.0f);
        p.vib_delay_s = w.size() > 3 ? lp.num(3, 0.0f, kSfxMaxSeconds) : 0.0f;
        lp.at_most(4);
    } else if (key == "tremolo") {
        p.trem_depth = lp.num(1, 0.0f, 1.0f);
        p.trem_hz = lp.num(2, 0.0f, 100.0f);
        lp.at_most(3);
    } else if (key == "env") {
        p.attack_s = lp.num(1, 0.0f, 10.0f);
        p.decay_s = lp.num(2, 0.0f, 10.0f);
        p.sustain = lp.num(3, 0.0f, 1.0f);
        p.release_s = lp.num(4, 0.0f, 10.0f);
        lp.at_most(5);
    } else if (key == "gate") {
        p.gate_s = lp.num(1, 0.0f, kSfxMaxSeconds);
        lp.at_most(2);
    } else if (key == "seq") {
        p.seq_hz.clear();
        size_t i = 1;
        for (; i < w.size() && w[i] != "step"; ++i) {
            if (w[i] == "-")
                p.seq_hz.push_back(0);
            else if (w[i] == "~")
                p.seq_hz.push_back(-1);  // holds the note before it one step longer
            else
                p.seq_hz.push_back(lp.hz(i));
        }
        if (i >= w.size()) return lp.fail("'seq' needs 'step SECONDS' after its notes");
        p.seq_step_s = lp.num(i + 1, 0.005f, 5.0f);
        lp.at_most(i + 2);
        if (p.seq_hz.empty() || p.seq_hz.size() > 256) lp.fail("'seq' takes 1 to 256 notes");
    } else if (key == "volume") {
        p.volume = lp.num(1, 0.0f, 4.0f);
        lp.at_most(2);
    } else if (key == "drive") {
        p.drive = lp.num(1, 0.0f, 20.0f);
        lp.at_most(2);
    } else if (key == "lowpass") {
        parse_filter(lp, SfxFilterKind::LowPass, p);
    } else if (key == "highpass") {
        parse_filter(lp, SfxFilterKind::HighPass, p);
    } else if (key == "lowpass1") {
        parse_filter(lp, SfxFilterKind::LowPass1, p);
    } else if (key == "highpass1") {
        parse_filter(lp, SfxFilterKind::HighPass1, p);
    } else if (key == "echo") {
        parse_echo(lp, p.echo);
    } else if (key == "repeat") {
        p.repeat = int(lp.num(1, 1, 64));
        p.repeat_every_s = lp.num(2, 0.001f, 10.0f);
        p.repeat_semis = w.size() > 3 ? lp.num(3, -24, 24) : 0.0f;
        p.repeat_decay = w.size() > 4 ? lp.num(4, 0.0f, 2.0f) : 1.0f;
        lp.at_most(5);
    } else {
        lp.fail("unknown keyword '" + std::string(key) + "'");
    }
}

void parse_header_line(LineParser& lp, SfxProgram& prog) {
    const std::string_view key = lp.w[0];
    if (key == "level") {
        prog.level_db = lp.num(1, -40.0f, 12.0f);
        lp.at_most(2);
    } else if (key == "peak") {
        prog.peak_ceiling = lp.num(1, 0.05f, 0.95f);
        lp.at_most(2);
    } else if (key == "length") {
        prog.length_s = lp.num(1, 0.01f, kSfxMaxSeconds);
        lp.at_most(2);
    } else if (key == "loop") {
        float a = lp.num(1, 0.0f, kSfxMaxSeconds), b = lp.num(2, 0.0f, kSfxMaxSeconds);
        lp.at_most(3);
        if (lp.ok && b - a < 0.01f) lp.fail("a loop needs its end at least 10 ms after its start");
        if (lp.ok) prog.loop_start_s = a, prog.loop_end_s = b;
    } else if (key == "seed") {
        prog.seed = uint32_t(lp.num(1, 0, 1e9f));
        lp.at_most(2);
    } else if (key == "echo") {
        parse_echo(lp, prog.echo);
    } else {
        lp.fail("unknown keyword '" + std::string(key) + "' before the first part");
    }
}

}  // namespace

float SfxPart::trigger_length_s() const {
    float notes = seq_hz.empty() ? gate_s : seq_step_s * float(seq_hz.size());
    float tail = release_s;
    if (echo.on()) {
        // Until the repeats have fallen 60 dB.
        float fb = std::max(echo.feedback, 0.01f);
        tail += echo.delay_s * std::min(40.0f, std::log(0.001f) / std::log(fb) + 1.0f);
    }
    return notes + tail;
}

float SfxPart::end_s() const {
    return at_s + float(repeat - 1) * repeat_every_s + trigger_length_s();
}

std::optional<SfxProgram> sfx_parse(std::string_view text, std::vector<SfxDiagnostic>& diags) {
    SfxProgram prog;
    bool in_part = false;
    int line_no = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_no;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        LineParser lp{split_words(line), line_no, diags};
        if (lp.w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (lp.w[0] == "part") {
            SfxPart part;
            part.line = line_no;
            if (lp.w.size() > 1) {
                if (lp.w[1] != "at")
                    lp.fail("expected 'part' or 'part at SECONDS'");
                else
                    part.at_s = lp.num(2, 0.0f, kSfxMaxSeconds);
                lp.at_most(3);
            }
            if (prog.parts.size() >= 32) lp.fail("at most 32 parts");
            if (lp.ok) prog.parts.push_back(part);
            in_part = lp.ok;
        } else if (lp.w[0] == "end") {
            in_part = false;
            lp.at_most(1);
        } else if (in_part) {
            // Work on a copy so that a bad line leaves the part as it was.
            SfxPart copy = prog.parts.back();
            parse_part_line(lp, copy);
            if (lp.ok) prog.parts.back() = std::move(copy);
        } else {
            SfxProgram copy = prog;
            parse_header_line(lp, copy);
            if (lp.ok) prog = std::move(copy);
        }
        if (end == text.size()) break;
    }
    if (prog.parts.empty()) {
        diags.push_back({line_no, "no part to play"});
        return std::nullopt;
    }
    return prog;
}

// [SECTION] oscillators and filters

namespace {

struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void design(SfxFilterKind kind, float hz, float q) {
        hz = std::clamp(hz, 10.0f, float(kRate) * 0.45f);
        const float w0 = kTwoPi * hz / float(kRate);
        const float c = std::cos(w0), alpha = std::sin(w0) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        if (kind == SfxFilterKind::LowPass) {
            b0 = (1 - c) / 2 / a0;
            b1 = (1 - c) / a0;
            b2 = b0;
        } else {
            b0 = (1 + c) / 2 / a0;
            b1 = -(1 + c) / a0;
            b2 = b0;
        }
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    float run(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

struct OnePole {
    float a = 0, z = 0;
    void design(float hz) { a = std::exp(-kTwoPi * std::clamp(hz, 1.0f, 20000.0f) / float(kRate)); }
    float low(float x) { return z = x + (z - x) * a; }
};

struct FilterState {
    SfxFilter shape;
    Biquad bq;
    OnePole op;
    void design(float hz) {
        if (shape.kind == SfxFilterKind::LowPass || shape.kind == SfxFilterKind::HighPass)
            bq.design(shape.kind, hz, shape.q);
        else
            op.design(hz);
    }
    float run(float x) {
        switch (shape.kind) {
            case SfxFilterKind::LowPass:
            case SfxFilterKind::HighPass:
                return bq.run(x);
            case SfxFilterKind::LowPass1:
                return op.low(x);
            case SfxFilterKind::HighPass1:
                return x - op.low(x);
        }
        return x;
    }
};

// A Galois LFSR: the long form is near-white noise, the short form repeats
// every few dozen steps and sounds like a metallic tone.
struct Lfsr {
    uint32_t state;
    bool short_mode;
    float next() {
        uint32_t bit = short_mode ? ((state ^ (state >> 6)) & 1u) : ((state ^ (state >> 1)) & 1u);
        state = (state >> 1) | (bit << 14);
        return (state & 1u) ? 1.0f : -1.0f;
    }
};

float envelope(const SfxPart& p, float t, float gate) {
    // Level at the end of the gate, from which the release falls.
    auto held = [&](float u) {
        if (u < p.attack_s) return p.attack_s > 0 ? u / p.attack_s : 1.0f;
        u -= p.attack_s;
        if (u < p.decay_s) {
            float k = 1.0f - u / p.decay_s;
            return p.sustain + (1.0f - p.sustain) * k * k;
        }
        return p.sustain;
    };
    if (t < 0) return 0;
    if (t < gate) return held(t);
    float r = t - gate;
    if (r >= p.release_s) return 0;
    float k = 1.0f - r / p.release_s;
    return held(gate) * k * k;
}

void apply_echo(std::vector<float>& buf, const SfxEcho& e) {
    if (!e.on()) return;
    const size_t d = std::max<size_t>(1, size_t(e.delay_s * kRate));
    std::vector<float> line(d, 0.0f);
    size_t at = 0;
    for (float& x : buf) {
        float delayed = line[at];
        line[at] = x + delayed * e.feedback;
        x += delayed * e.mix;
        at = (at + 1) % d;
    }
}

// [SECTION] rendering

// One note of a part: its own oscillator, noise generator and envelope,
// from `from_s` (the note's start within the trigger) for `note_gate`
// seconds plus the release, added into `buf`. Pitch sweeps, arpeggios,
// vibrato and tremolo follow the trigger's clock, so every note of a melody
// moves with them as one line.
struct NoteSpec {
    float base_hz = 440;
    float from_s = 0;
    float gate_s = 0.1f;
    uint32_t seed = 1;
};

void render_note(const SfxPart& p, const NoteSpec& note, float ratio, float notes_s,
                 std::vector<float>& buf) {
    Lfsr lfsr{(note.seed * 2654435761u) % 32767u + 1u, p.periodic_noise};
    float noise_value = lfsr.next();
    double phase = 0, mod_phase = 0;
    const float sweep_s = p.sweep_s > 0 ? p.sweep_s : std::max(notes_s, 0.001f);
    const size_t first = size_t(std::max(0.0, std::floor(double(note.from_s) * kRate)));

    for (size_t i = first; i < buf.size(); ++i) {
        const float t = float(double(i) / kRate);
        const float tn = t - note.from_s;
        if (tn < 0) continue;
        const float amp = envelope(p, tn, note.gate_s);
        if (amp <= 0 && tn > note.gate_s) {
            if (note.from_s > 0 || t > notes_s) break;  // this note has rung out
            continue;
        }

        const float u = std::min(1.0f, t / sweep_s);
        float f = note.base_hz;
        if (p.freq_end_hz > 0) {
            const float r = p.freq_end_hz / p.freq_hz;
            f *= p.sweep_exp ? std::pow(r, u) : (1.0f + (r - 1.0f) * u);
        }
        float semis = 0;
        if (!p.arp_semis.empty())
            semis += p.arp_semis[size_t(t * p.arp_rate_hz) % p.arp_semis.size()];
        if (p.vib_semis > 0 && t > p.vib_delay_s)
            semis += p.vib_semis * std::sin(kTwoPi * p.vib_hz * (t - p.vib_delay_s));
        f *= ratio * (semis != 0 ? std::exp2(semis / 12.0f) : 1.0f);
        f = std::clamp(f, 0.5f, 21000.0f);
        const float dt = float(f / kRate);

        float x = 0;
        const float ph = float(phase);
        switch (p.wave) {
            case SfxWave::Square:
                x = ph < p.duty ? 1.0f : -1.0f;
                x += poly_blep(ph, dt);
                x -= poly_blep(float(std::fmod(phase + 1.0 - p.duty, 1.0)), dt);
                break;
            case SfxWave::Triangle:
                x = 4.0f * std::fabs(ph - 0.5f) - 1.0f;
                break;
            case SfxWave::Saw:
                x = 2.0f * ph - 1.0f - poly_blep(ph, dt);
                break;
            case SfxWave::Sine:
                x = std::sin(kTwoPi * ph);
                break;
            case SfxWave::Noise:
                x = noise_value;
                break;
            case SfxWave::Fm: {
                float index = p.fm_index;
                if (p.fm_index_end >= 0) index += (p.fm_index_end - p.fm_index) * u;
                x = std::sin(kTwoPi * ph + index * std::sin(kTwoPi * float(mod_phase)));
                mod_phase += double(dt) * p.fm_ratio;
                mod_phase -= std::floor(mod_phase);
                break;
            }
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            noise_value = lfsr.next();  // noise is clocked at its frequency
        }
        if (p.trem_depth > 0)
            x *= 1.0f - p.trem_depth * (0.5f + 0.5f * std::sin(kTwoPi * p.trem_hz * t));
        buf[i] += x * amp;
    }
}

// The notes of one trigger. A plain part is one note held for its gate. A
// melody gives each note (with the steps it is tied over) a voice of its
// own, as a synthesiser would: a note's release rings on under the notes
// after it and through rests instead of being cut off where the next step
// begins.
std::vector<NoteSpec> notes_of(const SfxPart& p, uint32_t seed) {
    std::vector<NoteSpec> notes;
    if (p.seq_hz.empty()) {
        notes.push_back({p.freq_hz, 0.0f, p.gate_s, seed});
        return notes;
    }
    const float gate = p.seq_step_s * 0.85f;
    for (size_t k = 0; k < p.seq_hz.size(); ++k) {
        if (p.seq_hz[k] <= 0) continue;  // a rest, or a tie (held by the note before it)
        int steps = 1;
        while (k + size_t(steps) < p.seq_hz.size() && p.seq_hz[k + size_t(steps)] < 0)
            ++steps;
        notes.push_back({p.seq_hz[k], float(k) * p.seq_step_s,
                         gate + float(steps - 1) * p.seq_step_s, seed + 7919u * uint32_t(k)});
    }
    return notes;
}

// One trigger of a part into `out` from frame `start`, transposed by `ratio`.
void render_trigger(const SfxPart& p, uint32_t seed, float ratio, float gain,
                    std::vector<float>& out, size_t start) {
    const float notes_s = p.seq_hz.empty() ? p.gate_s : p.seq_step_s * float(p.seq_hz.size());
    const size_t n = size_t((notes_s + p.release_s) * kRate);
    if (start >= out.size()) return;
    std::vector<float> buf(std::min(n, out.size() - start), 0.0f);

    std::vector<FilterState> filters;
    for (const SfxFilter& f : p.filters) {
        FilterState s;
        s.shape = f;
        s.design(f.from_hz);
        filters.push_back(s);
    }
    const bool filter_sweeps = std::any_of(p.filters.begin(), p.filters.end(),
                                           [](const SfxFilter& f) { return f.from_hz != f.to_hz; });
    const float sweep_s = p.sweep_s > 0 ? p.sweep_s : std::max(notes_s, 0.001f);
    const float drive_norm = p.drive > 0 ? 1.0f / std::tanh(p.drive) : 1.0f;

    for (const NoteSpec& note : notes_of(p, seed))
        render_note(p, note, ratio, notes_s, buf);

    // Filters run over the whole trigger (their state must flow through
    // rests and the release), then saturation, echo and level.
    if (!filters.empty()) {
        for (size_t i = 0; i < buf.size(); ++i) {
            if (filter_sweeps && i % 32 == 0) {
                const float u = std::min(1.0f, float(double(i) / kRate) / sweep_s);
                for (FilterState& s : filters)
                    s.design(s.shape.from_hz * std::pow(s.shape.to_hz / s.shape.from_hz, u));
            }
            for (FilterState& s : filters)
                buf[i] = s.run(buf[i]);
        }
    }
    if (p.drive > 0)
        for (float& x : buf)
            x = std::tanh(x * p.drive) * drive_norm;
    if (p.echo.on()) {
        buf.resize(std::min(size_t(p.trigger_length_s() * kRate) + 1, out.size() - start), 0.0f);
        apply_echo(buf, p.echo);
    }
    const float g = p.volume * gain;
    for (size_t i = 0; i < buf.size(); ++i)
        out[start + i] += buf[i] * g;
}

// [SECTION] loops and loudness

// Removes DC so that offsets from noise and asymmetric waves never reach the
// mix (and a loop's two ends sit around the same level).
void dc_block(std::vector<float>& buf) {
    float x1 = 0, y1 = 0;
    const float r = std::exp(-kTwoPi * 15.0f / float(kRate));
    for (float& x : buf) {
        float y = x - x1 + r * y1;
        x1 = x, y1 = y;
        x = y;
    }
}

// Makes [ls, le) loop without a seam, on its first pass as on every pass
// after it. The material that follows le in the render is blended into the
// start of the loop, so that jumping from le - 1 back to ls continues the
// waveform as if it had never jumped, and over the crossfade the loop start
// returns to its own material. The first pass reaches ls from ls - 1, not
// from le - 1: so the stretch before the loop is blended, over the same
// length, into the stretch before le, and arrives at ls on exactly the
// samples the seam comes from.
void make_seamless_loop(std::vector<float>& buf, size_t ls, size_t le) {
    const size_t len = le - ls;
    size_t xf = std::min<size_t>(size_t(0.06 * kRate), len / 3);
    xf = std::min(xf, buf.size() > le ? buf.size() - le : 0);
    for (size_t i = 0; i < xf; ++i) {
        const float w = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * float(i) / float(xf));
        buf[ls + i] = buf[ls + i] * w + buf[le + i] * (1.0f - w);
    }
    const size_t pre = std::min(xf, ls);
    for (size_t j = 0; j < pre; ++j) {
        const float w =
            0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * float(j + 1) / float(pre));
        const size_t at = ls - pre + j;
        buf[at] = buf[at] * (1.0f - w) + buf[le - pre + j] * w;
    }
    buf.resize(le);
}

// Shape of a correction that is zero at both ends of [0, n) and smooth in
// between: a raised cosine, far below hearing for any sound longer than a
// few tens of milliseconds.
float bump(size_t i, size_t n) {
    if (n < 2) return 0;
    return 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * float(i) / float(n - 1));
}

// Subtracts c * shape(i) over [from, to), c chosen so that the stretch's
// mean becomes zero. A shape with no area leaves the stretch as it is.
template <class Shape>
void remove_mean(std::vector<float>& buf, size_t from, size_t to, Shape shape) {
    double sum = 0, area = 0;
    for (size_t i = from; i < to; ++i) {
        sum += buf[i];
        area += shape(i - from);
    }
    if (area <= 1e-9) return;
    const float c = float(sum / area);
    for (size_t i = from; i < to; ++i)
        buf[i] -= c * shape(i - from);
}

// The high-pass after the parts leaves a short sound's offset in place (an
// asymmetric wave over 30 ms is gone before the filter has settled), so the
// mean is taken out by hand. A one-shot loses it under a smooth bump that
// starts and ends at zero, so neither end moves. A loop loses its own mean as
// a constant, which leaves the seam as it is; the stretch before it eases
// into that constant and has its own mean taken out under a bump.
void remove_offset(std::vector<float>& buf, size_t ls, size_t le, bool loops) {
    if (!loops) {
        const size_t n = buf.size();
        remove_mean(buf, 0, n, [n](size_t i) { return bump(i, n); });
        return;
    }
    double sum = 0;
    for (size_t i = ls; i < le; ++i)
        sum += buf[i];
    const float c = le > ls ? float(sum / double(le - ls)) : 0.0f;
    for (size_t i = ls; i < buf.size(); ++i)
        buf[i] -= c;
    for (size_t i = 0; i < ls; ++i) {
        const float w = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * float(i) / float(ls));
        buf[i] -= c * w;
    }
    remove_mean(buf, 0, ls, [ls](size_t i) { return bump(i, ls); });
}

}  // namespace

float sfx_loudness(const PcmBuffer& pcm, int64_t from, int64_t to) {
    const int64_t frames = pcm.frames();
    if (to < 0 || to > frames) to = frames;
    from = std::clamp<int64_t>(from, 0, to);
    const int ch = std::max(1, pcm.channels);
    const int64_t win = pcm.sample_rate / 20, hop = pcm.sample_rate / 100;
    if (to - from <= win) {
        double sum = 0;
        for (int64_t i = from * ch; i < to * ch; ++i)
            sum += double(pcm.samples[i]) * pcm.samples[i];
        // Short sounds are measured as if padded to one window: a 20 ms blip
        // is quieter to the ear than 50 ms of the same level.
        return float(std::sqrt(sum / double(std::max<int64_t>(1, win * ch))));
    }
    // Running sum over windows of 50 ms, stepped by 10 ms.
    std::vector<double> sq(size_t(to - from) + 1, 0.0);
    for (int64_t i = from; i < to; ++i) {
        double e = 0;
        for (int c = 0; c < ch; ++c)
            e += double(pcm.samples[i * ch + c]) * pcm.samples[i * ch + c];
        sq[size_t(i - from) + 1] = sq[size_t(i - from)] + e;
    }
    double best = 0;
    for (int64_t s = 0; s + win <= to - from; s += hop)
        best = std::max(best, sq[size_t(s + win)] - sq[size_t(s)]);
    return float(std::sqrt(best / double(win * ch)));
}

std::vector<float> sfx_render_part(const SfxPart& part, uint32_t seed) {
    const float len = std::clamp(part.trigger_length_s(), 0.001f, kSfxMaxSeconds);
    std::vector<float> buf(size_t(double(len) * kRate) + 1, 0.0f);
    render_trigger(part, seed, 1.0f, 1.0f, buf, 0);
    return buf;
}

PcmBuffer sfx_render(const SfxProgram& prog) {
    float end = 0;
    for (const SfxPart& p : prog.parts)
        end = std::max(end, p.end_s());
    if (prog.echo.on()) {
        float fb = std::max(prog.echo.feedback, 0.01f);
        end += prog.echo.delay_s * std::min(40.0f, std::log(0.001f) / std::log(fb) + 1.0f);
    }
    if (prog.length_s > 0) end = prog.length_s;
    const bool loops = prog.loops();
    if (loops) end = std::max(end, prog.loop_end_s + 0.07f);  // room for the seam's crossfade
    end = std::clamp(end, 0.001f, kSfxMaxSeconds);
    std::vector<float> buf(size_t(double(end) * kRate), 0.0f);

    uint32_t part_seed = prog.seed * 7919u + 17u;
    for (const SfxPart& p : prog.parts) {
        float gain = 1.0f;
        for (int k = 0; k < p.repeat; ++k) {
            const float ratio = std::exp2(p.repeat_semis * float(k) / 12.0f);
            const size_t start = size_t(double(p.at_s + p.repeat_every_s * float(k)) * kRate);
            render_trigger(p, part_seed + uint32_t(k), ratio, gain, buf, start);
            gain *= p.repeat_decay;
        }
        part_seed += 101u;
    }
    apply_echo(buf, prog.echo);
    dc_block(buf);

    PcmBuffer pcm;
    pcm.channels = 1;
    if (loops) {
        const size_t ls = size_t(double(prog.loop_start_s) * kRate);
        const size_t le = std::min(buf.size(), size_t(double(prog.loop_end_s) * kRate));
        make_seamless_loop(buf, ls, le);
        remove_offset(buf, ls, le, true);
        pcm.loop_start = int64_t(ls);
        pcm.loop_end = int64_t(le);
    } else {
        // The echo's estimated tail is generous: drop what stays 60 dB under
        // the peak (unless a length was asked for), then end at silence even
        // if a part was cut short.
        if (prog.length_s <= 0) {
            float peak = 0;
            for (float x : buf)
                peak = std::max(peak, std::fabs(x));
            size_t last = buf.size();
            while (last > 0 && std::fabs(buf[last - 1]) < peak * 0.001f)
                --last;
            buf.resize(std::min(buf.size(), std::max<size_t>(last + size_t(0.01 * kRate), 64)));
        }
        const size_t tail = std::min(buf.size(), size_t(0.003 * kRate));
        for (size_t i = 0; i < tail; ++i)
            buf[buf.size() - 1 - i] *= float(i) / float(tail);
        remove_offset(buf, 0, buf.size(), false);
    }
    pcm.samples = std::move(buf);

    // Loudness matching: the loudest 50 ms (of the loop, for a loop) is
    // brought to the target, then held under the peak ceiling.
    const float loud = loops ? sfx_loudness(pcm, pcm.loop_start, pcm.loop_end) : sfx_loudness(pcm);
    float peak = 0;
    for (float x : pcm.samples)
        peak = std::max(peak, std::fabs(x));
    if (loud > 1e-6f && peak > 1e-6f) {
        float g = kSfxTargetRms * std::pow(10.0f, prog.level_db / 20.0f) / loud;
        g = std::min(g, prog.peak_ceiling / peak);
        for (float& x : pcm.samples)
            x *= g;
    }
    // The last word: whatever the file asks for (a loop of silence, where
    // nothing is measured, a part louder than the ceiling), no sample leaves
    // full scale. A sound already inside it is left bit for bit as it was.
    float out_peak = 0;
    for (float x : pcm.samples)
        out_peak = std::max(out_peak, std::fabs(x));
    if (out_peak > 1.0f) {
        const float g = prog.peak_ceiling / out_peak;
        for (float& x : pcm.samples)
            x = std::clamp(x * g, -1.0f, 1.0f);
    }
    return pcm;
}

std::optional<PcmBuffer> sfx_decode(std::string_view bytes, std::string& error) {
    std::vector<SfxDiagnostic> diags;
    auto prog = sfx_parse(bytes, diags);
    for (const SfxDiagnostic& d : diags) {
        if (!error.empty()) error += "; ";
        error += "line " + std::to_string(d.line) + ": " + d.message;
    }
    if (!prog) return std::nullopt;
    return sfx_render(*prog);
}

}  // namespace zk

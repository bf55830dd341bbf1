// Parser of the .mus score notation (see assets/music/README.md).
//
// The text is read in two passes: the first splits it into directives and
// blocks (instruments are read at once, everything that refers to a name is
// kept as tokens with line numbers); the second resolves channels, patterns,
// sections and the song order. Every fault becomes "line N: ..." and the
// parse stops; nothing here asserts on data.
#include "engine/music/score.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace zk::music {
namespace {

// Limits that keep a broken or hostile file from asking for hours of audio.
constexpr double kMaxSongSeconds = 600;
// The same ceiling serves "$name*N" in a line of music and "name*N" in the song line. Nested
// repeats multiply, so the totals are held down separately by kMaxNotes and kMaxSongSeconds.
constexpr int kMaxRepeat = 256;
// Counts patterns used inside patterns: a section line expands its patterns at depth 0, those
// expand theirs at depth 1, and a request at depth 8 for a pattern not yet expanded is refused.
// This is also what ends a pattern that uses itself.
constexpr int kMaxNesting = 8;
// Checked by a running total over the whole parse. A pattern's notes count once when it is
// expanded and again for each copy placed: ten notes used as "$p*4" in a section cost 10 + 40 =
// 50.
constexpr size_t kMaxNotes = 400000;

// A word with the line it was written on. Names are resolved long after the text was split, and a
// pattern may be expanded from a section far away, so the line has to travel with the word for an
// error to point at the right place.
struct Token {
    std::string text;
    int line = 0;
};

// Writes the message and returns false, so that a bool function or a key=value callback can report
// and leave in one statement, "return fail_(...)". Callers pass the false straight up without
// calling it again, which keeps the first message from being overwritten. It holds a reference to
// the caller's string, which must outlive the parser.
struct Fail {
    std::string& error;
    bool operator()(int line, const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
};

// '\r' counts as space so that files with CRLF line ends read the same as those with LF. '\n' is
// absent because run() has already cut the text at it.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// ASCII letters, digits and '_', not starting with a digit. Names must stay clear of the
// characters that carry meaning in the notation, such as '*', '+', '-', ':' and '=', because
// sequence() and song() cut words apart at them.
bool is_ident(std::string_view s) {
    if (s.empty()) return false;
    auto ok0 = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!ok0(s[0])) return false;
    for (char c : s)
        if (!ok0(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// Splits one line into words. '#' starts a comment only at the start of a
// word, so that the sharp in "c#5" stays part of its note. A bar line '|' is a
// word of its own even when written against a note ("d5|e5").
std::vector<std::string> split_words(std::string_view line) {
    // A '#' is tested against an empty cur, so "c#5 # high" gives the single word "c#5". A bar
    // line empties cur too, hence a '#' straight after '|' also starts a comment.
    std::vector<std::string> out;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) out.push_back(cur), cur.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (is_space(c)) {
            flush();
        } else if (c == '#' && cur.empty()) {
            break;
        } else if (c == '|') {
            flush();
            out.push_back("|");
        } else {
            cur += c;
        }
    }
    flush();
    return out;
}

// Accepts a word only if strtod consumes all of it, so "3x" fails. The copy is needed because
// strtod wants a terminated string and a string_view has no terminator. "inf" and "nan" are
// numbers to strtod and are turned away by isfinite. out may be overwritten even when the result
// is false.
bool parse_number(std::string_view s, double& out) {
    if (s.empty() || s.size() > 40) return false;
    std::string tmp(s);
    char* end = nullptr;
    out = std::strtod(tmp.c_str(), &end);
    return end == tmp.c_str() + tmp.size() && std::isfinite(out);
}

bool parse_int(std::string_view s, int& out) {
    // Nine characters at most, sign included, keep v at or below 999999999, which fits an int, so
    // the loop needs no overflow check.
    if (s.empty() || s.size() > 9) return false;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') neg = s[0] == '-', i = 1;
    if (i == s.size()) return false;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = neg ? -v : v;
    return true;
}

// "c#5", "eb", "bb3": a letter, sharps '#' or flats 'b', an optional octave.
// Without an octave the last one written on this line of music is used.
bool parse_pitch(std::string_view s, int& octave, int& midi) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (s.empty() || s[0] < 'a' || s[0] > 'g') return false;
    int semi = kSemis[s[0] - 'a'];
    size_t i = 1;
    int acc = 0;
    // The first letter has already been taken, so a 'b' here is a flat: "bb" is b flat, not two
    // notes. The scan stops at three accidentals in either direction, and a fourth then fails the
    // octave test below.
    while (i < s.size() && (s[i] == '#' || s[i] == 'b') && acc > -3 && acc < 3) {
        acc += s[i] == '#' ? 1 : -1;
        ++i;
    }
    int oct = octave;
    if (i < s.size()) {
        if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return false;
        oct = s[i] - '0';
    }
    // The accidental is added after the octave, so it may cross an octave border: "cb4" is 60 - 1
    // = 59, the same key as "b3", while the remembered octave is still 4.
    int m = 12 * (oct + 1) + semi + acc;
    if (m < 0 || m > 127) return false;
    octave = oct;
    midi = m;
    return true;
}

// ":8" an eighth, ":4." a dotted quarter, ":12" an eighth-note triplet.
bool parse_length(std::string_view s, double& beats) {
    size_t dots = 0;
    while (!s.empty() && s.back() == '.')
        s.remove_suffix(1), ++dots;
    int n = 0;
    if (!parse_int(s, n) || n < 1 || n > 128 || dots > 2 || s[0] == '+' || s[0] == '-')
        return false;
    double b = 4.0 / n, add = b;
    for (size_t d = 0; d < dots; ++d)
        add *= 0.5, b += add;
    beats = b;
    return true;
}

// The unexpanded words of a pattern. They are parsed once, on first use, by Parser::pattern().
struct Pattern {
    std::vector<Token> tokens;
    int line = 0;
};

struct RawSectionLine {
    std::string channel;
    std::vector<Token> tokens;
    int line = 0;
};

// A section as written, waiting for the second pass. tempo stays -1 when the section sets none,
// and section() then takes the tempo of the score.
struct RawSection {
    std::string name;
    int line = 0;
    double tempo = -1;
    std::vector<RawSectionLine> lines;
};

struct RawChannel {
    std::vector<std::string> words;
    int line = 0;
};

// The result of reading music: notes with their start in beats counted from the start of this
// sequence, and the total length. beats is also the write position while sequence() runs, and it
// is kept apart from the notes because rests lengthen a sequence without adding any.
struct Seq {
    std::vector<Note> notes;
    double beats = 0;
};

// Sticky values of one line of music: a note without a length takes the last
// length written, a pitch without an octave the last octave.
struct SeqState {
    double length = 1.0;
    int octave = 4;
    float velocity = 1.0f;
    // -1 means that no '@name' has been written yet. The note carries the -1 along, so code that
    // indexes the instruments with it must test the sign first.
    int instrument = -1;
    int last_group = -1;  // index of the first note of the last note or chord
};

// Holds the state of a single parse: the first pass fills the raw lists and patterns_, the second
// empties nothing but turns them into entries of the score. run() is meant for one call on a fresh
// object, because neither the raw lists nor note_total_ are reset.
class Parser {
  public:
    explicit Parser(std::string& error) : fail_{error} {}

    bool run(std::string_view text, Score& score);

  private:
    bool directive(const std::vector<std::string>& w, int line);
    bool instrument_line(const std::vector<std::string>& w, int line);
    bool resolve_channel(const RawChannel& rc);
    bool key_values(const std::vector<std::string>& w, size_t from, int line,
                    const std::function<bool(const std::string&, const std::string&)>& set);
    bool section(const RawSection& rs);
    bool song(const std::vector<std::string>& w, int line);
    bool sequence(const std::vector<Token>& toks, Seq& out, SeqState& st, int depth);
    bool pattern(const std::string& name, int line, int depth, const Seq*& out);
    // Gives an index rather than a pointer because the vector still grows while instrument lines
    // are read, which may move its elements. -1 means not found. find_channel() works the same
    // way.
    int find_instrument(std::string_view name) const {
        for (size_t i = 0; i < score_->instruments.size(); ++i)
            if (score_->instruments[i].name == name) return int(i);
        return -1;
    }
    int find_channel(std::string_view name) const {
        for (size_t i = 0; i < score_->channels.size(); ++i)
            if (score_->channels[i].name == name) return int(i);
        return -1;
    }

    Fail fail_;
    // Borrowed from the caller of run(), which sets it first; the other methods use it without a
    // test for null.
    Score* score_ = nullptr;
    std::map<std::string, Pattern> patterns_;
    // Finished patterns by name. A pattern is entered only after it has been expanded completely,
    // so one that refers to itself does not find itself here and runs into the nesting limit
    // instead.
    std::map<std::string, std::unique_ptr<Seq>> expanded_;
    std::vector<RawChannel> raw_channels_;
    std::vector<RawSection> raw_sections_;
    std::vector<std::string> song_words_;
    int song_line_ = 0;
    size_t note_total_ = 0;
};

// Applies the settings from left to right and stops at the first one refused, leaving the earlier
// ones in force. The split is at the first '=', and both sides must be non-empty. set reports its
// own error.
bool Parser::key_values(const std::vector<std::string>& w, size_t from, int line,
                        const std::function<bool(const std::string&, const std::string&)>& set) {
    for (size_t i = from; i < w.size(); ++i) {
        size_t eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == w[i].size())
            return fail_(line, "expected key=value, found \"" + w[i] + "\"");
        if (!set(w[i].substr(0, eq), w[i].substr(eq + 1))) return false;
    }
    return true;
}

bool Parser::instrument_line(const std::vector<std::string>& w, int line) {
    if (w.size() < 2 || !is_ident(w[1])) return fail_(line, "inst needs a name");
    int idx = find_instrument(w[1]);
    // A second "inst" line for a known name edits that instrument instead of starting afresh, so
    // settings it does not mention keep their earlier values.
    if (idx < 0) {
        score_->instruments.push_back(Instrument{});
        score_->instruments.back().name = w[1];
        idx = int(score_->instruments.size()) - 1;
    }
    // This reference stays valid because nothing is added to the instruments until the function
    // returns.
    Instrument& in = score_->instruments[idx];
    // Ties a key of the notation to a float member and its limits, so that a plain numeric setting
    // needs only a row in the table. The key may differ from the member, as "ratio" does from
    // fm_ratio. Settings that are not a single float are handled before the table is searched.
    struct Field {
        const char* key;
        float Instrument::*member;
        float lo, hi;
    };
    static const Field kFields[] = {
        {"duty", &Instrument::duty, 0.05f, 0.95f},
        {"attack", &Instrument::attack, 0.0f, 10.0f},
        {"decay", &Instrument::decay, 0.001f, 30.0f},
        {"sustain", &Instrument::sustain, 0.0f, 1.0f},
        {"release", &Instrument::release, 0.001f, 10.0f},
        {"gate", &Instrument::gate, 0.01f, 1.0f},
        {"volume", &Instrument::volume, 0.0f, 4.0f},
        {"glide", &Instrument::glide, 0.0f, 2.0f},
        {"cutoff", &Instrument::cutoff, 0.0f, 20000.0f},
        {"resonance", &Instrument::resonance, 0.0f, 0.95f},
        {"env_cutoff", &Instrument::env_cutoff, -8.0f, 8.0f},
        {"env_cutoff_time", &Instrument::env_cutoff_time, 0.001f, 10.0f},
        {"highpass", &Instrument::highpass, 0.0f, 15000.0f},
        {"ratio", &Instrument::fm_ratio, 0.0f, 32.0f},
        {"index", &Instrument::fm_index, 0.0f, 32.0f},
        {"index_end", &Instrument::fm_index_end, 0.0f, 32.0f},
        {"index_time", &Instrument::fm_index_time, 0.001f, 10.0f},
        {"feedback", &Instrument::fm_feedback, 0.0f, 1.0f},
        {"noise", &Instrument::noise, 0.0f, 1.0f},
        {"pitch_drop", &Instrument::pitch_drop, -48.0f, 96.0f},
        {"pitch_time", &Instrument::pitch_time, 0.001f, 5.0f},
        {"detune", &Instrument::detune, 0.0f, 100.0f},
        {"arp", &Instrument::arp, 0.0f, 16.0f},
    };
    bool ok = key_values(w, 2, line, [&](const std::string& k, const std::string& v) {
        if (k == "wave") {
            static const std::pair<const char*, Wave> kWaves[] = {
                {"pulse", Wave::Pulse},  {"square", Wave::Pulse}, {"triangle", Wave::Triangle},
                {"tri", Wave::Triangle}, {"saw", Wave::Saw},      {"sine", Wave::Sine},
                {"fm", Wave::Fm},        {"noise", Wave::Noise}};
            for (auto& [n, wv] : kWaves)
                if (v == n) {
                    in.wave = wv;
                    // "square" is a pulse with duty 0.5. Since settings apply in order, a "duty="
                    // later on the line overrides it, while one earlier on the line is
                    // overwritten.
                    if (v == "square") in.duty = 0.5f;
                    return true;
                }
            return fail_(
                line, "unknown wave \"" + v + "\" (pulse, square, triangle, saw, sine, fm, noise)");
        }
        if (k == "vibrato") {
            // rate,depth[,delay]
            double vals[3] = {0, 0, 0};
            // n counts the parts read, so the check after the loop can tell a missing depth from a
            // depth of 0. "5,0.3" gives rate 5, depth 0.3, n = 2 and a delay left at 0; "5" alone
            // stops at n = 1 and is refused.
            size_t n = 0, start = 0;
            while (n < 3) {
                size_t comma = v.find(',', start);
                std::string part =
                    v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!parse_number(part, vals[n]))
                    return fail_(line, "vibrato is rate,depth[,delay]");
                ++n;
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            if (n < 2 || vals[0] < 0 || vals[0] > 30 || vals[1] < 0 || vals[1] > 12 ||
                vals[2] < 0 || vals[2] > 10)
                return fail_(line, "vibrato is rate (0..30 Hz),depth (0..12 semitones)[,delay s]");
            in.vib_rate = float(vals[0]), in.vib_depth = float(vals[1]),
            in.vib_delay = float(vals[2]);
            return true;
        }
        if (k == "note") {
            // With the starting octave of 4, "note=c" is 60. A fixed_note of 0 or more is what
            // marks an instrument as percussion elsewhere in the parser.
            int oct = 4, midi = 0;
            if (!parse_pitch(v, oct, midi)) return fail_(line, "note=" + v + " is not a pitch");
            in.fixed_note = midi;
            return true;
        }
        if (k == "mono") {
            if (v != "0" && v != "1") return fail_(line, "mono is 0 or 1");
            in.mono = v == "1";
            return true;
        }
        if (k == "transpose") {
            int t = 0;
            if (!parse_int(v, t) || t < -48 || t > 48)
                return fail_(line, "transpose is -48..48 semitones");
            in.transpose = t;
            return true;
        }
        for (const Field& f : kFields) {
            if (k != f.key) continue;
            double d = 0;
            if (!parse_number(v, d)) return fail_(line, k + "=" + v + " is not a number");
            if (d < f.lo || d > f.hi)
                return fail_(line, k + " must lie in " + std::to_string(f.lo).substr(0, 6) + ".." +
                                       std::to_string(f.hi).substr(0, 8));
            in.*(f.member) = float(d);
            return true;
        }
        return fail_(line, "unknown instrument setting \"" + k + "\"");
    });
    if (!ok) return false;
    // Done after all settings are in, so a glide wins over "mono=0" wherever it stands on the
    // line, and also when the glide came from an earlier line for the same instrument.
    if (in.glide > 0) in.mono = true;
    if (in.fixed_note >= 0) {
        int oct = 4, midi = 0;
        // In a line of music a percussion instrument is played by its bare name, and sequence()
        // looks that name up before it tries a pitch. One called "c4" would therefore hide the
        // note c4, while "r" would be read as a rest. Names in 'v' are refused as a group, since
        // 'v' with a digit sets the velocity.
        if (parse_pitch(in.name, oct, midi) || in.name == "r" || in.name[0] == 'v')
            return fail_(
                line, "a percussion instrument may not be named like a note (\"" + in.name + "\")");
    }
    return true;
}

// Handles the one-line statements outside blocks. A repeated title, key, loudness, tempo or time
// replaces the former value. tempo and time are not used until the second pass, so the last one in
// the file governs all the music, even music written above it.
bool Parser::directive(const std::vector<std::string>& w, int line) {
    const std::string& d = w[0];
    // Joins the words with single spaces, so runs of spaces in a title collapse into one.
    auto rest = [&](size_t from) {
        std::string s;
        for (size_t i = from; i < w.size(); ++i)
            s += (i > from ? " " : "") + w[i];
        return s;
    };
    if (d == "title") {
        score_->title = rest(1);
        return true;
    }
    if (d == "key") {
        score_->key = rest(1);
        return true;
    }
    if (d == "loudness") {
        if (w.size() != 2 || (w[1] != "loop" && w[1] != "whole"))
            return fail_(line, "loudness is \"loop\" or \"whole\"");
        score_->level_whole = w[1] == "whole";
        return true;
    }
    if (d == "tempo") {
        double t = 0;
        if (w.size() != 2 || !parse_number(w[1], t) || t < 20 || t > 400)
            return fail_(line, "tempo is one number of quarter notes a minute, 20..400");
        score_->tempo = t;
        return true;
    }
    if (d == "time") {
        size_t slash = w.size() == 2 ? w[1].find('/') : std::string::npos;
        int n = 0, den = 0;
        if (slash == std::string::npos || !parse_int(w[1].substr(0, slash), n) ||
            !parse_int(w[1].substr(slash + 1), den) || n < 1 || n > 32 ||
            (den != 2 && den != 4 && den != 8 && den != 16))
            return fail_(line, "time is written like 4/4, 3/4 or 6/8");
        score_->time_num = n, score_->time_den = den;
        return true;
    }
    if (d == "inst") return instrument_line(w, line);
    if (d == "channel") {
        // Kept raw because "inst=" may name an instrument that is declared further down.
        raw_channels_.push_back({w, line});
        return true;
    }
    if (d == "echo") {
        Echo& e = score_->echo;
        return key_values(w, 1, line, [&](const std::string& k, const std::string& v) {
            double x = 0;
            if (!parse_number(v, x)) return fail_(line, k + "=" + v + " is not a number");
            // The comma expression stores the value and yields true. A known key with a value out
            // of range falls through the tests and ends at the same message as an unknown key,
            // which is why that message lists the ranges.
            if (k == "beats" && x >= 0.0625 && x <= 8) return e.beats = float(x), true;
            if (k == "feedback" && x >= 0 && x <= 0.9) return e.feedback = float(x), true;
            if (k == "damp" && x >= 0 && x <= 1) return e.damp = float(x), true;
            if (k == "mix" && x >= 0 && x <= 2) return e.mix = float(x), true;
            return fail_(
                line,
                "echo takes beats (0.0625..8), feedback (0..0.9), damp (0..1), mix (0..2); got " +
                    k);
        });
    }
    if (d == "reverb") {
        Reverb& r = score_->reverb;
        return key_values(w, 1, line, [&](const std::string& k, const std::string& v) {
            double x = 0;
            if (!parse_number(v, x)) return fail_(line, k + "=" + v + " is not a number");
            if (k == "size" && x >= 0 && x <= 1) return r.size = float(x), true;
            if (k == "damp" && x >= 0 && x <= 1) return r.damp = float(x), true;
            if (k == "mix" && x >= 0 && x <= 2) return r.mix = float(x), true;
            return fail_(line, "reverb takes size (0..1), damp (0..1), mix (0..2); got " + k);
        });
    }
    if (d == "song") {
        // An empty song_words_ stands for "no song line yet", both here and at the end of run();
        // the size check below keeps a stored song from being empty.
        if (!song_words_.empty()) return fail_(line, "only one song line is allowed");
        if (w.size() < 2) return fail_(line, "song needs at least one section");
        song_words_.assign(w.begin() + 1, w.end());
        song_line_ = line;
        return true;
    }
    return fail_(line, "unknown directive \"" + d + "\"");
}

// Runs in the second pass, when all instruments are known. The position in score_->channels
// becomes the channel's index in the sections, so channels must be complete before the first
// section is built. Unlike an instrument, a channel cannot be declared twice, and a failed one is
// not added.
bool Parser::resolve_channel(const RawChannel& rc) {
    const auto& w = rc.words;
    if (w.size() < 2 || !is_ident(w[1])) return fail_(rc.line, "channel needs a name");
    if (find_channel(w[1]) >= 0) return fail_(rc.line, "channel " + w[1] + " is declared twice");
    Channel ch;
    ch.name = w[1];
    bool ok = key_values(w, 2, rc.line, [&](const std::string& k, const std::string& v) {
        if (k == "inst") {
            ch.instrument = find_instrument(v);
            if (ch.instrument < 0) return fail_(rc.line, "unknown instrument \"" + v + "\"");
            return true;
        }
        double x = 0;
        if (!parse_number(v, x)) return fail_(rc.line, k + "=" + v + " is not a number");
        if (k == "volume" && x >= 0 && x <= 4) return ch.volume = float(x), true;
        if (k == "pan" && x >= -1 && x <= 1) return ch.pan = float(x), true;
        if (k == "echo" && x >= 0 && x <= 1) return ch.echo = float(x), true;
        if (k == "reverb" && x >= 0 && x <= 1) return ch.reverb = float(x), true;
        return fail_(
            rc.line,
            "channel takes inst, volume (0..4), pan (-1..1), echo (0..1), reverb (0..1); got " + k);
    });
    if (!ok) return false;
    if (ch.instrument < 0) return fail_(rc.line, "channel " + ch.name + " needs inst=NAME");
    score_->channels.push_back(ch);
    return true;
}

// Returns the expansion through out, as a pointer into expanded_ that stays valid as long as the
// parser does. line is the place of use and serves only for errors about the name; errors within
// the pattern carry the lines of its own words.
bool Parser::pattern(const std::string& name, int line, int depth, const Seq*& out) {
    // Looked up before the depth test, so a pattern that is already expanded can be used at any
    // depth without counting as nesting.
    auto done = expanded_.find(name);
    if (done != expanded_.end()) {
        out = done->second.get();
        return true;
    }
    auto it = patterns_.find(name);
    if (it == patterns_.end()) return fail_(line, "unknown pattern \"" + name + "\"");
    if (depth >= kMaxNesting)
        return fail_(line, "patterns nest more than " + std::to_string(kMaxNesting) +
                               " deep (does \"" + name + "\" use itself?)");
    auto seq = std::make_unique<Seq>();
    SeqState st;
    if (!sequence(it->second.tokens, *seq, st, depth + 1)) return false;
    // Taken before the move, which hands over ownership but leaves the Seq where it is, so the
    // pointer remains good.
    out = seq.get();
    expanded_[name] = std::move(seq);
    return true;
}

// Reads words from left to right, appending notes to out and moving out.beats on. out and st may
// already hold the result of earlier lines, which are then continued. The word forms are told
// apart in a fixed order, with percussion names and pitches last because they have no leading
// mark. On failure out is left half filled, and the parse ends.
bool Parser::sequence(const std::vector<Token>& toks, Seq& out, SeqState& st, int depth) {
    const double bar = score_->bar_beats();
    auto add_note = [&](Note n) {
        if (++note_total_ > kMaxNotes) return false;
        out.notes.push_back(n);
        return true;
    };
    for (size_t i = 0; i < toks.size(); ++i) {
        const std::string& t = toks[i].text;
        const int line = toks[i].line;
        if (t == "|") {
            // A bar line adds nothing and only checks the position, counted from the start of this
            // section or pattern. Sums of triplets are inexact, so both sides of the border are
            // tested: with a bar of 4 beats, 4.0000001 leaves 0.0000001 and 3.9999999 leaves
            // 3.9999999, and both pass.
            double in_bar = std::fmod(out.beats, bar);
            if (in_bar > 1e-6 && bar - in_bar > 1e-6) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "bar line falls %.4g beats into a bar of %.4g",
                              in_bar, bar);
                return fail_(line, buf);
            }
            continue;
        }
        // Split a trailing ":length" off the word.
        std::string head = t;
        double len = st.length;
        size_t colon = t.find(':');
        // A '$' word is kept whole, so a length on a pattern is not split off and ends up as a bad
        // pattern name.
        if (colon != std::string::npos && t[0] != '$') {
            head = t.substr(0, colon);
            if (!parse_length(std::string_view(t).substr(colon + 1), len))
                return fail_(line, "bad length in \"" + t +
                                       "\" (use :1 :2 :4 :8 :16, dots, or :3 :6 :12 for triplets)");
            // Remembered before the kind of word is known, so a length on a rest or a tie also
            // sets the default for what follows: after "r:8", a bare "c5" lasts half a beat.
            st.length = len;
        }
        if (head == "r") {
            out.beats += len;
            st.last_group = -1;  // a tie after a rest has nothing to hold
            continue;
        }
        if (head == "~") {
            if (st.last_group < 0) return fail_(line, "a tie '~' needs a note before it");
            // Lengthens the sounding note instead of adding one. "c4:4 ~:8" leaves a single note
            // of 1 + 0.5 = 1.5 beats. last_group is not changed, so further ties go on extending
            // the same note.
            for (size_t k = size_t(st.last_group); k < out.notes.size(); ++k)
                out.notes[k].length += len;
            out.beats += len;
            continue;
        }
        if (head[0] == 'v' && head.size() > 1 && head[1] >= '0' && head[1] <= '9') {
            int v = 0;
            if (colon != std::string::npos || !parse_int(head.substr(1), v) || v > 200)
                return fail_(line, "velocity is v0..v200 (percent)");
            st.velocity = float(v) / 100.0f;
            continue;
        }
        if (head[0] == '@') {
            int idx = find_instrument(head.substr(1));
            if (idx < 0) return fail_(line, "unknown instrument \"" + head.substr(1) + "\"");
            st.instrument = idx;
            continue;
        }
        if (head[0] == '$') {
            // $name, $name+3, $name-12, $name*4, $name+3*2
            std::string name = head.substr(1), rep_s, tr_s;
            // The repeat is cut off before the transposition, so "$riff+3*2" gives rep_s "2", then
            // tr_s "+3" and the name "riff". In the other order, "$riff*2+3", the repeat would be
            // "2+3", which is refused.
            size_t star = name.find('*');
            if (star != std::string::npos)
                rep_s = name.substr(star + 1), name = name.substr(0, star);
            size_t sign = name.find_first_of("+-");
            if (sign != std::string::npos) tr_s = name.substr(sign), name = name.substr(0, sign);
            int reps = 1, tr = 0;
            if (!rep_s.empty() && (!parse_int(rep_s, reps) || reps < 1 || reps > kMaxRepeat))
                return fail_(
                    line, "repeat count in \"" + t + "\" must be 1.." + std::to_string(kMaxRepeat));
            if (!tr_s.empty() && (!parse_int(tr_s, tr) || tr < -48 || tr > 48))
                return fail_(line, "transposition in \"" + t + "\" must be -48..48");
            if (!is_ident(name)) return fail_(line, "bad pattern name in \"" + t + "\"");
            const Seq* p = nullptr;
            if (!pattern(name, line, depth, p)) return false;
            for (int r = 0; r < reps; ++r) {
                size_t first = out.notes.size();
                // Each note is copied, so shifting it here, or lengthening it later with a tie,
                // leaves the stored pattern untouched. Each repeat starts again from the stored
                // notes, hence "$riff+3*2" plays both passes 3 semitones up, not 3 and then 6.
                for (Note n : p->notes) {
                    // Notes in a pattern count beats from its own start; this moves them to the
                    // current position in the enclosing sequence.
                    n.beat += out.beats;
                    for (int c = 0; c < n.count; ++c) {
                        // The pitch of a percussion note is its instrument's fixed note, so
                        // transposing a pattern moves the melody and leaves the drums in it alone.
                        bool percussion =
                            n.instrument >= 0 && score_->instruments[n.instrument].fixed_note >= 0;
                        int m = n.pitch[c] + (percussion ? 0 : tr);
                        if (m < 0 || m > 127)
                            return fail_(line,
                                         "transposing \"" + name + "\" leaves the note range");
                        n.pitch[c] = int8_t(m);
                    }
                    if (!add_note(n)) return fail_(line, "too many notes");
                }
                out.beats += p->beats;
                st.last_group =
                    out.notes.size() > first ? int(out.notes.size()) - 1 : st.last_group;
            }
            continue;
        }
        if (head[0] == '[') {
            // A chord: [c4 e g]:2 — the words up to the one holding ']'.
            Note n;
            n.beat = out.beats;
            n.instrument = st.instrument;
            n.velocity = st.velocity;
            // Two spellings arrive here. In "[c4 e g]:2" the length sits on a later word and is
            // read in the loop below. In "[c4]:2" the general split has already taken it off, so
            // word is "c4]" and st.length holds the 2 beats that chord_len starts from.
            std::string word = head.substr(1);
            size_t j = i;
            bool closed = false;
            double chord_len = st.length;
            for (;;) {
                std::string w = word;
                size_t close = w.find(']');
                if (close != std::string::npos) {
                    std::string after = w.substr(close + 1);
                    w = w.substr(0, close);
                    closed = true;
                    if (!after.empty()) {
                        if (after[0] != ':' ||
                            !parse_length(std::string_view(after).substr(1), chord_len))
                            return fail_(toks[j].line, "bad chord length \"" + after + "\"");
                        st.length = chord_len;
                    }
                }
                // An empty word comes from a bracket standing alone, as in "[ c4 e ]", and is
                // passed over.
                if (!w.empty()) {
                    int midi = 0;
                    // Uses the octave memory of the line, so in "[c4 e g]" the e and g are in
                    // octave 4, and the last octave written in the chord carries on to the notes
                    // after it.
                    if (!parse_pitch(w, st.octave, midi))
                        return fail_(toks[j].line, "\"" + w + "\" is not a pitch");
                    if (n.count == kMaxChord)
                        return fail_(toks[j].line, "a chord holds at most 8 notes");
                    n.pitch[n.count++] = int8_t(midi);
                }
                if (closed) break;
                if (++j >= toks.size()) return fail_(line, "chord is not closed with ']'");
                word = toks[j].text;
                if (word == "|") return fail_(toks[j].line, "chord is not closed with ']'");
            }
            // Skips the words the chord has used up; the loop's own increment then moves past the
            // one with ']'.
            i = j;
            if (n.count == 0) return fail_(line, "empty chord");
            n.length = chord_len;
            // A chord is a single Note with several pitches, so the index of that one entry is
            // enough for a tie to hold the whole chord.
            st.last_group = int(out.notes.size());
            if (!add_note(n)) return fail_(line, "too many notes");
            out.beats += chord_len;
            continue;
        }
        // A percussion hit by instrument name, or a note.
        Note n;
        n.beat = out.beats;
        n.length = len;
        n.velocity = st.velocity;
        n.instrument = st.instrument;
        int hit = find_instrument(head);
        // Only percussion may be played by name. A melodic instrument called "e" falls through to
        // the pitch test, so "e" remains a note. The hit overrides the '@' instrument for this
        // note alone and does not touch st.
        if (hit >= 0 && score_->instruments[hit].fixed_note >= 0) {
            n.instrument = hit;
            n.pitch[0] = int8_t(score_->instruments[hit].fixed_note);
            n.count = 1;
        } else {
            int midi = 0;
            if (!parse_pitch(head, st.octave, midi))
                return fail_(
                    line,
                    "\"" + t + "\" is not a note, rest, tie, chord, pattern or percussion hit");
            n.pitch[0] = int8_t(midi);
            n.count = 1;
        }
        st.last_group = int(out.notes.size());
        if (!add_note(n)) return fail_(line, "too many notes");
        out.beats += len;
    }
    return true;
}

// Turns the raw lines into one note list per channel and requires all channels used to last
// equally long. A channel without a line in the section keeps an empty list, so s.channels always
// matches score_->channels index for index.
bool Parser::section(const RawSection& rs) {
    Section s;
    s.name = rs.name;
    s.line = rs.line;
    s.tempo = rs.tempo > 0 ? rs.tempo : score_->tempo;
    s.channels.resize(score_->channels.size());
    std::vector<Seq> seqs(score_->channels.size());
    std::vector<SeqState> states(score_->channels.size());
    std::vector<bool> used(score_->channels.size(), false);
    for (const RawSectionLine& l : rs.lines) {
        int ch = find_channel(l.channel);
        if (ch < 0) return fail_(l.line, "unknown channel \"" + l.channel + "\"");
        used[ch] = true;
        // Several lines for one channel are played one after another, and the length, octave,
        // velocity and instrument in force carry over from line to line.
        if (!sequence(l.tokens, seqs[ch], states[ch], 0)) return false;
    }
    double longest = 0;
    int longest_ch = -1;
    for (size_t c = 0; c < seqs.size(); ++c)
        if (used[c] && seqs[c].beats > longest) longest = seqs[c].beats, longest_ch = int(c);
    // Past this check longest_ch is a valid index, since longest rises above 0 only together with
    // it.
    if (longest <= 0) return fail_(rs.line, "section " + rs.name + " is empty");
    for (size_t c = 0; c < seqs.size(); ++c) {
        if (!used[c]) continue;
        // Lengths are compared with a tolerance because twelve triplet eighths of a third of a
        // beat need not add up to exactly 4.
        if (std::fabs(seqs[c].beats - longest) > 1e-6) {
            char buf[200];
            std::snprintf(buf, sizeof buf,
                          "section %s: channel %s lasts %.4g beats but %s lasts %.4g",
                          rs.name.c_str(), score_->channels[c].name.c_str(), seqs[c].beats,
                          score_->channels[longest_ch].name.c_str(), longest);
            return fail_(rs.line, buf);
        }
        s.channels[c] = std::move(seqs[c].notes);
    }
    s.beats = longest;
    score_->sections.push_back(std::move(s));
    return true;
}

// Flattens the song line into a list of section indices. "song a*2 loop b" gives order {a, a, b}
// with loop_from = 2, the entry at which the loop begins; without the word "loop", loop_from is
// left as it was.
bool Parser::song(const std::vector<std::string>& w, int line) {
    for (const std::string& word : w) {
        if (word == "loop") {
            if (score_->loop_from >= 0) return fail_(line, "loop is marked twice");
            score_->loop_from = int(score_->order.size());
            continue;
        }
        std::string name = word;
        int reps = 1;
        size_t star = word.find('*');
        if (star != std::string::npos) {
            name = word.substr(0, star);
            if (!parse_int(word.substr(star + 1), reps) || reps < 1 || reps > kMaxRepeat)
                return fail_(line, "bad repeat in \"" + word + "\"");
        }
        int idx = -1;
        for (size_t i = 0; i < score_->sections.size(); ++i)
            if (score_->sections[i].name == name) idx = int(i);
        if (idx < 0) return fail_(line, "unknown section \"" + name + "\"");
        for (int r = 0; r < reps; ++r)
            score_->order.push_back(idx);
    }
    if (score_->order.empty()) return fail_(line, "song has no sections");
    if (score_->loop_from == int(score_->order.size())) return fail_(line, "nothing follows loop");
    double seconds = 0;
    // Each entry of the order counts at its own section's tempo, repeats included: 16 beats at 120
    // add 16 * 60 / 120 = 8 seconds. The loop body is counted once.
    for (int idx : score_->order)
        seconds += score_->sections[idx].beats * 60.0 / score_->sections[idx].tempo;
    if (seconds > kMaxSongSeconds) return fail_(line, "the song lasts over 10 minutes");
    return true;
}

bool Parser::run(std::string_view text, Score& score) {
    score_ = &score;
    // Pass 1: directives and blocks.
    enum class Block { None, Pattern, Section } block = Block::None;
    std::string block_name;
    int block_line = 0;
    int line_no = 0;
    size_t pos = 0;
    // "<=" lets the piece after the last newline be read even when it is empty, so an empty text
    // still passes through once. Setting pos to size + 1 when no newline is left is what ends the
    // loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++line_no;
        for (char c : raw)
            if (c == '\0') return fail_(line_no, "the text holds a NUL byte");
        std::vector<std::string> w = split_words(raw);
        if (w.empty()) continue;
        if (block != Block::None) {
            if (w[0] == "end" && w.size() == 1) {
                block = Block::None;
                continue;
            }
            // These words can only mean that an "end" was forgotten, so the error names the open
            // block and its line instead of complaining about a strange note further on.
            if (w[0] == "pattern" || w[0] == "section" || w[0] == "song")
                return fail_(line_no, "\"" + block_name + "\" (line " + std::to_string(block_line) +
                                          ") is not closed with end");
            if (block == Block::Pattern) {
                for (auto& x : w)
                    patterns_[block_name].tokens.push_back({x, line_no});
            } else {
                std::string first = w[0];
                // The colon must be attached to the name and followed by a space: "lead:d5" is one
                // word that does not end in ':' and is refused. Whether the channel exists is not
                // checked until the second pass, so channels may be declared below the sections.
                if (first.size() < 2 || first.back() != ':' ||
                    !is_ident(first.substr(0, first.size() - 1)))
                    return fail_(
                        line_no,
                        "a section line starts with a channel name and ':' (\"lead: d5 e5\")");
                RawSectionLine sl;
                sl.channel = first.substr(0, first.size() - 1);
                sl.line = line_no;
                for (size_t k = 1; k < w.size(); ++k)
                    sl.tokens.push_back({w[k], line_no});
                raw_sections_.back().lines.push_back(std::move(sl));
            }
            continue;
        }
        if (w[0] == "pattern") {
            if (w.size() < 2 || !is_ident(w[1])) return fail_(line_no, "pattern needs a name");
            if (patterns_.count(w[1]))
                return fail_(line_no, "pattern " + w[1] + " is defined twice");
            Pattern& p = patterns_[w[1]];
            p.line = line_no;
            if (w.size() >= 3) {
                if (w[2] != "=")
                    return fail_(line_no,
                                 "write \"pattern NAME\" ... end, or \"pattern NAME = notes\"");
                for (size_t k = 3; k < w.size(); ++k)
                    p.tokens.push_back({w[k], line_no});
                if (p.tokens.empty()) return fail_(line_no, "pattern " + w[1] + " is empty");
            } else {
                block = Block::Pattern;
                block_name = w[1];
                block_line = line_no;
            }
            continue;
        }
        if (w[0] == "section") {
            // "loop" is a keyword of the song line, so a section of that name could not be called
            // from there.
            if (w.size() < 2 || !is_ident(w[1]) || w[1] == "loop")
                return fail_(line_no, "section needs a name");
            for (auto& s : raw_sections_)
                if (s.name == w[1]) return fail_(line_no, "section " + w[1] + " is defined twice");
            RawSection rs;
            rs.name = w[1];
            rs.line = line_no;
            for (size_t k = 2; k < w.size(); ++k) {
                double t = 0;
                if (w[k].rfind("tempo=", 0) != 0 || !parse_number(w[k].substr(6), t) || t < 20 ||
                    t > 400)
                    return fail_(line_no, "a section takes only tempo=N (20..400)");
                rs.tempo = t;
            }
            raw_sections_.push_back(std::move(rs));
            block = Block::Section;
            block_name = w[1];
            block_line = line_no;
            continue;
        }
        if (w[0] == "end") return fail_(line_no, "end without pattern or section");
        if (!directive(w, line_no)) return false;
    }
    if (block != Block::None)
        return fail_(block_line, "\"" + block_name + "\" is not closed with end");

    // Pass 2: names.
    for (const RawChannel& rc : raw_channels_)
        if (!resolve_channel(rc)) return false;
    if (score.channels.empty()) return fail_(0, "no channel is declared");
    for (const RawSection& rs : raw_sections_)
        if (!section(rs)) return false;
    if (song_words_.empty()) return fail_(0, "no song line gives the order of the sections");
    return song(song_words_, song_line_);
}

}  // namespace

// Score and parser both live here, and the score is handed out only when the whole parse succeeds,
// so a caller does not see a partly filled one. On success error is emptied, whatever it held
// before the call.
std::optional<Score> parse_score(std::string_view text, std::string& error) {
    Score score;
    Parser p(error);
    if (!p.run(text, score)) return std::nullopt;
    error.clear();
    return score;
}

}  // namespace zk::music

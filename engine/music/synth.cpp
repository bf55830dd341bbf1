// The music synthesiser: chip and FM voices, a ping-pong echo and a small
// reverb, rendered deterministically into float frames.
//
// Index:
//   [SECTION] Timeline: notes to voices with sample-exact start frames
//   [SECTION] Voices: oscillators, envelopes, filters
//   [SECTION] Effects: echo and reverb
//   [SECTION] Mixing
//
// Pitch, envelope and filter settings are worked out once per control block
// of kBlock frames and held (the envelope is interpolated) inside it: the
// voices stay cheap enough to render a whole track in a fraction of a second.
#include "engine/music/synth.h"
#include "engine/audio/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace zk::music {
namespace {

// Decaying filters and reverb tails sink into denormal floats, which the CPU
// handles a hundred times slower; flush them to zero while rendering and put
// the caller's mode back afterwards.
class FlushDenormals {
  public:
#if defined(__SSE__)
    FlushDenormals() : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ | 0x8040);
    }
    ~FlushDenormals() {
        _mm_setcsr(saved_);
    }

  private:
    unsigned saved_;
#endif
};

constexpr double kRate = kSampleRate;
constexpr int kBlock = 32;
constexpr double kPi = 3.14159265358979323846;

// [SECTION] Timeline: notes to voices with sample-exact start frames

struct Voice {
    int64_t start = 0;      // frame in the rendered buffer
    int64_t rel_start = 0;  // frame within its pass (the same for every pass of the loop)
    int64_t gate = 0;       // frames the note is held
    int64_t arp_step = 0;   // frames per arpeggio step, 0 = none
    int instrument = 0;
    float velocity = 1;
    int count = 1;
    std::array<int8_t, kMaxChord> pitch{};
    int prev_pitch = -1;  // note to glide from, -1 = none
};

int64_t to_frames(double seconds) {
    return int64_t(std::llround(seconds * kRate));
}

double section_seconds(const Section& s) {
    return s.beats * 60.0 / s.tempo;
}

// The order split into the part played once and the part that repeats.
struct Parts {
    std::vector<int> once, body;
};

Parts parts_of(const Score& score) {
    Parts p;
    int split = score.loop_from < 0 ? int(score.order.size()) : score.loop_from;
    p.once.assign(score.order.begin(), score.order.begin() + split);
    p.body.assign(score.order.begin() + split, score.order.end());
    return p;
}

double seconds_of(const Score& score, const std::vector<int>& idx) {
    double s = 0;
    for (int i : idx)
        s += section_seconds(score.sections[i]);
    return s;
}

// Appends the voices of a run of sections starting at `origin` frames. Start
// frames are rounded from the time within the run, so that every pass of the
// loop body lands on exactly the same frames relative to its own start.
void add_run(const Score& score, const std::vector<int>& run, int64_t origin, int64_t end_frame,
             std::vector<std::vector<Voice>>& out) {
    double t0 = 0;
    for (int si : run) {
        const Section& s = score.sections[si];
        const double spb = 60.0 / s.tempo;
        if (origin + to_frames(t0) >= end_frame) break;
        for (size_t c = 0; c < s.channels.size(); ++c) {
            const int default_inst = score.channels[c].instrument;
            for (const Note& n : s.channels[c]) {
                Voice v;
                v.rel_start = to_frames(t0 + n.beat * spb);
                v.start = origin + v.rel_start;
                v.instrument = n.instrument >= 0 ? n.instrument : default_inst;
                const Instrument& in = score.instruments[v.instrument];
                int64_t written =
                    std::max<int64_t>(1, to_frames(t0 + (n.beat + n.length) * spb) - v.rel_start);
                v.gate = std::max<int64_t>(1, int64_t(double(written) * in.gate));
                v.velocity = n.velocity;
                v.count = n.count;
                v.pitch = n.pitch;
                if (in.arp > 0 && n.count > 1)
                    v.arp_step = std::max<int64_t>(1, to_frames(spb / in.arp));
                out[c].push_back(v);
            }
        }
        t0 += section_seconds(s);
    }
}

// Mono instruments: a note cuts the one before it, and slides from it when the
// instrument has a glide and the earlier note is still sounding.
void link_mono(const Score& score, std::vector<Voice>& voices) {
    std::stable_sort(voices.begin(), voices.end(),
                     [](const Voice& a, const Voice& b) { return a.start < b.start; });
    for (size_t i = 0; i < voices.size(); ++i) {
        const Instrument& in = score.instruments[voices[i].instrument];
        if (!in.mono) continue;
        for (size_t j = i; j-- > 0;) {
            if (voices[j].instrument != voices[i].instrument) continue;
            Voice& prev = voices[j];
            if (prev.start == voices[i].start) break;  // a chord on a mono instrument: leave it
            int64_t release = to_frames(in.release);
            if (prev.start + prev.gate + release > voices[i].start && in.glide > 0)
                voices[i].prev_pitch = prev.pitch[prev.count - 1];
            prev.gate = std::min(prev.gate, voices[i].start - prev.start);
            break;
        }
    }
}

// [SECTION] Voices: oscillators, envelopes, filters

// Phases are 32-bit fixed point (2^32 = one turn), so they wrap for free and
// the table index is the top 12 bits.
struct SineTable {
    static constexpr int kBits = 12;
    static constexpr int kSize = 1 << kBits;
    std::array<float, kSize + 1> v;
    SineTable() {
        for (int i = 0; i <= kSize; ++i)
            v[size_t(i)] = float(std::sin(2.0 * kPi * i / kSize));
    }
    float operator()(uint32_t phase) const {
        const uint32_t i = phase >> (32 - kBits);
        const float f =
            float(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / float(1u << (32 - kBits)));
        return v[i] + (v[i + 1] - v[i]) * f;
    }
    // phase in turns, any value
    float turns(double phase) const { return (*this)(to_phase(phase)); }
    static uint32_t to_phase(double turns) {
        return uint32_t(int64_t((turns - std::floor(turns)) * 4294967296.0));
    }
};

const SineTable& sine() {
    static const SineTable t;
    return t;
}

constexpr float kTurn = 1.0f / 4294967296.0f;  // one phase step in turns

struct Noise {
    uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(int32_t(state)) * (1.0f / 2147483648.0f);
    }
};

uint32_t hash_seed(uint64_t a, uint64_t b, uint64_t c) {
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ (a * 0xBF58476D1CE4E5B9ULL) ^ (b * 0x94D049BB133111EBULL) ^
                 (c << 17);
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return uint32_t(h) | 1u;
}

// Level of the envelope `s` seconds after the note starts, the note being held
// for `gate` seconds.
float envelope(const Instrument& in, double s, double gate) {
    auto held = [&](double t) {
        if (t < in.attack) return t / in.attack;
        double d = (t - in.attack) / in.decay;
        return in.sustain + (1.0 - in.sustain) * std::exp(-4.6 * d);
    };
    if (s < gate) return float(held(s));
    double r = (s - gate) / in.release;
    if (r >= 1.0) return 0.0f;
    return float(held(gate) * (1.0 - r) * (1.0 - r));
}

double midi_hz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// One sounding note, rendered piece by piece as the mixer walks through the
// buffer in chunks. Everything it computes depends only on the time since its
// own start, so a note sounds the same in every pass of the loop and however
// the chunks fall.
class VoiceRender {
  public:
    VoiceRender(const Instrument& in, const Voice& v, uint32_t seed, int64_t buffer_end)
        : in_(&in), v_(v), noise_{seed} {
        end_ = std::min(v.start + v.gate + to_frames(in.release), buffer_end);
        gate_s_ = double(v.gate) / kRate;
        amp_ = v.velocity * in.volume;
        detune_ratio_ = std::exp2(in.detune / 1200.0);
        two_ = in.detune > 0 && in.wave != Wave::Fm && in.wave != Wave::Noise;
        fm_end_ = in.fm_index_end < 0 ? in.fm_index : in.fm_index_end;
        hp_a_ = in.highpass > 0 ? float(1.0 / (1.0 + 2.0 * kPi * in.highpass / kRate)) : 0.0f;
    }

    int64_t start() const { return v_.start; }
    int64_t end() const { return end_; }

    // Adds the next n frames of the note to dst.
    void render(float* dst, int64_t n) {
        while (n > 0) {
            if (block_left_ == 0) {
                next_block();
                if (end_ <= v_.start + pos_) return;  // faded out for good
            }
            const int k = int(std::min<int64_t>(n, block_left_));
            switch (in_->wave) {
                case Wave::Pulse:
                    run<Wave::Pulse>(dst, k);
                    break;
                case Wave::Triangle:
                    run<Wave::Triangle>(dst, k);
                    break;
                case Wave::Saw:
                    run<Wave::Saw>(dst, k);
                    break;
                case Wave::Sine:
                    run<Wave::Sine>(dst, k);
                    break;
                case Wave::Fm:
                    if (in_->fm_feedback > 0)
                        run<Wave::Fm, true>(dst, k);
                    else
                        run<Wave::Fm, false>(dst, k);
                    break;
                case Wave::Noise:
                    run<Wave::Noise>(dst, k);
                    break;
            }
            dst += k;
            n -= k;
            block_left_ -= k;
            pos_ += k;
        }
    }

  private:
    // Pitch, level and filter for the next kBlock frames.
    void next_block() {
        const Instrument& in = *in_;
        const int n = int(std::min<int64_t>(kBlock, (end_ - v_.start) - pos_));
        block_left_ = std::max(1, n);
        const double s = double(pos_) / kRate;
        const int step = v_.arp_step > 0 ? int((pos_ / v_.arp_step) % v_.count) : 0;
        double note = double(v_.pitch[size_t(step)]) + in.transpose;
        if (v_.prev_pitch >= 0 && s < in.glide)
            note += (double(v_.prev_pitch + in.transpose) - note) * (1.0 - s / in.glide);
        if (in.pitch_drop != 0) note += in.pitch_drop * std::exp(-s / in.pitch_time);
        if (in.vib_depth > 0 && s > in.vib_delay) {
            double fade = std::min(1.0, (s - in.vib_delay) / 0.25);
            note += in.vib_depth * fade * sine().turns(in.vib_rate * (s - in.vib_delay));
        }
        const double inc = std::min(0.45, midi_hz(note) / kRate);
        inc_ = uint32_t(inc * 4294967296.0);
        inc2_ = uint32_t(inc * detune_ratio_ * 4294967296.0);
        mod_inc_ = uint32_t(std::fmod(inc * in.fm_ratio, 1.0) * 4294967296.0);
        dt_ = float(inc);
        dt2_ = float(inc * detune_ratio_);
        e_ = envelope(in, s, gate_s_) * amp_;
        const float e1 = envelope(in, s + double(block_left_) / kRate, gate_s_) * amp_;
        de_ = (e1 - e_) / float(block_left_);
        // A plucked or struck note that has decayed 80 dB below its peak
        // can only fall further: stop rendering it.
        const float silent = 1e-4f * amp_;
        if (s > in.attack && e_ < silent && e1 < silent &&
            (s >= gate_s_ || in.sustain * amp_ < silent)) {
            end_ = v_.start + pos_;
            return;
        }
        if (in.wave == Wave::Fm)
            fm_i_ = float(fm_end_ + (in.fm_index - fm_end_) * std::exp(-s / in.fm_index_time)) *
                    0.159155f;
        if (in.cutoff > 0) {
            double fc = in.cutoff * std::exp2(in.env_cutoff * std::exp(-s / in.env_cutoff_time));
            fc = std::clamp(fc, 20.0, 0.45 * kRate);
            double g = std::tan(kPi * fc / kRate);
            double k = 2.0 - 2.0 * in.resonance;
            a1_ = float(1.0 / (1.0 + g * (g + k)));
            a2_ = float(g * a1_);
            a3_ = float(g * a2_);
        }
    }

    static float tri(uint32_t p) {
        const float q = float(p + 0x40000000u) * kTurn;
        return 1.0f - 4.0f * std::fabs(q - 0.5f);
    }
    float pulse(uint32_t ph, float dt) const {
        const float p = float(ph) * kTurn;
        float q = p + 1.0f - in_->duty;
        if (q >= 1.0f) q -= 1.0f;
        return (p < in_->duty ? 1.0f : -1.0f) + poly_blep(p, dt) - poly_blep(q, dt) -
               (2.0f * in_->duty - 1.0f);
    }
    static float saw(uint32_t ph, float dt) {
        const float p = float(ph) * kTurn;
        return 2.0f * p - 1.0f - poly_blep(p, dt);
    }

    // The running state lives in locals for the loop: through the writes to
    // dst the compiler could not keep members in registers.
    // Feedback makes each modulator sample wait for the one before; without
    // it the samples are independent and the loop runs several times faster.
    template <Wave W, bool Feedback = false>
    void run(float* __restrict dst, int n) {
        const Instrument& in = *in_;
        const bool lowpass = in.cutoff > 0, highpass = hp_a_ > 0, two = two_;
        const float noise_mix = W == Wave::Noise ? 0.0f : in.noise;
        const SineTable& sn = sine();
        uint32_t ph = ph_, ph2 = ph2_, mph = mph_;
        const uint32_t inc = inc_, inc2 = inc2_, mod_inc = mod_inc_;
        const float dt = dt_, dt2 = dt2_, de = de_, fm_i = fm_i_ * 4294967296.0f;
        const float a1 = a1_, a2 = a2_, a3 = a3_, hp_a = hp_a_, fb_amt = in.fm_feedback * 6.8e8f;
        float e = e_, ic1 = ic1_, ic2 = ic2_, hp_y = hp_y_, hp_x = hp_x_, fb_prev = fb_prev_;
        Noise noise = noise_;
        for (int i = 0; i < n; ++i) {
            float x = 0;
            if constexpr (W == Wave::Pulse) {
                x = pulse(ph, dt);
                if (two) x = 0.5f * (x + pulse(ph2, dt2));
            } else if constexpr (W == Wave::Saw) {
                x = saw(ph, dt);
                if (two) x = 0.5f * (x + saw(ph2, dt2));
            } else if constexpr (W == Wave::Triangle) {
                x = tri(ph);
                if (two) x = 0.5f * (x + tri(ph2));
            } else if constexpr (W == Wave::Sine) {
                x = sn(ph);
                if (two) x = 0.5f * (x + sn(ph2));
            } else if constexpr (W == Wave::Fm) {
                // The modulator (with its own feedback) bends the carrier's
                // phase by the index, in radians, at full swing.
                float m;
                if constexpr (Feedback) {
                    m = sn(mph + uint32_t(int32_t(fb_amt * fb_prev)));
                    fb_prev = m;
                } else {
                    m = sn(mph);
                }
                x = sn(ph + uint32_t(int64_t(fm_i * m)));
                mph += mod_inc;
            } else {
                x = noise.next();
            }
            if (noise_mix > 0) x += (noise.next() - x) * noise_mix;
            ph += inc;
            ph2 += inc2;
            if (lowpass) {
                const float v3 = x - ic2;
                const float v1 = a1 * ic1 + a2 * v3;
                const float v2 = ic2 + a2 * ic1 + a3 * v3;
                ic1 = 2.0f * v1 - ic1;
                ic2 = 2.0f * v2 - ic2;
                x = v2;
            }
            if (highpass) {
                hp_y = hp_a * (hp_y + x - hp_x);
                hp_x = x;
                x = hp_y;
            }
            dst[i] += x * e;
            e += de;
        }
        ph_ = ph, ph2_ = ph2, mph_ = mph;
        e_ = e, ic1_ = ic1, ic2_ = ic2, hp_y_ = hp_y, hp_x_ = hp_x, fb_prev_ = fb_prev;
        noise_ = noise;
    }

    const Instrument* in_;
    Voice v_;
    Noise noise_;
    int64_t end_ = 0;
    int64_t pos_ = 0;  // frames since the note started
    int64_t block_left_ = 0;
    double gate_s_ = 0, detune_ratio_ = 1;
    float amp_ = 1, fm_end_ = 0, hp_a_ = 0;
    bool two_ = false;
    // Per block
    uint32_t inc_ = 0, inc2_ = 0, mod_inc_ = 0;  // phase steps a frame
    float dt_ = 0, dt2_ = 0;                     // the same in turns, for the band-limiting
    float e_ = 0, de_ = 0, fm_i_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
    // Running state: phases of the tone, its detuned copy and the FM modulator
    uint32_t ph_ = 0, ph2_ = 0, mph_ = 0;
    float fb_prev_ = 0, ic1_ = 0, ic2_ = 0, hp_y_ = 0, hp_x_ = 0;
};

// [SECTION] Effects: echo and reverb

// Ping-pong echo: the first repeat comes from the left, the next from the
// right, each a little darker than the one before.
class EchoFx {
  public:
    EchoFx(const Echo& e, double tempo)
        : e_(e),
          d_(size_t(std::max<int64_t>(1, to_frames(e.beats * 60.0 / tempo)))),
          dl_(d_),
          dr_(d_) {}

    void process(const float* send, float* mix, int n) {
        const float damp = e_.damp * 0.9f;
        for (int i = 0; i < n; ++i) {
            const float yl = dl_[pos_], yr = dr_[pos_];
            lpl_ += (yl - lpl_) * (1.0f - damp);
            lpr_ += (yr - lpr_) * (1.0f - damp);
            dl_[pos_] = send[i] + e_.feedback * lpr_;
            dr_[pos_] = e_.feedback * lpl_;
            mix[2 * i] += yl * e_.mix;
            mix[2 * i + 1] += yr * e_.mix;
            if (++pos_ == d_) pos_ = 0;
        }
    }

  private:
    Echo e_;
    size_t d_;
    std::vector<float> dl_, dr_;
    size_t pos_ = 0;
    float lpl_ = 0, lpr_ = 0;
};

constexpr int kCombs = 4;
constexpr int kCombLen[kCombs] = {1116, 1277, 1422, 1557};
constexpr int kAllpassLen[2] = {556, 341};
constexpr int kSpread = 23;

float reverb_feedback(const Reverb& r) {
    return 0.70f + 0.25f * r.size;
}

// A small Schroeder reverb: four damped combs shared by both sides, then
// two all-passes a side, the right side's a little longer for width.
class ReverbFx {
  public:
    explicit ReverbFx(const Reverb& r)
        : fb_(reverb_feedback(r)), damp_(r.damp * 0.6f), gain_(0.085f * r.mix) {
        for (int c = 0; c < kCombs; ++c)
            comb_[c].assign(size_t(kCombLen[c]), 0.0f);
        for (int side = 0; side < 2; ++side)
            for (int a = 0; a < 2; ++a)
                ap_[side][a].assign(size_t(kAllpassLen[a] + side * kSpread), 0.0f);
    }

    void process(const float* send, float* mix, int n) {
        // State in locals: the compiler cannot keep it in registers through
        // the buffer writes otherwise.
        float* comb[kCombs];
        size_t cpos[kCombs], clen[kCombs];
        float store[kCombs];
        for (int c = 0; c < kCombs; ++c)
            comb[c] = comb_[c].data(), cpos[c] = cpos_[c], clen[c] = comb_[c].size(),
            store[c] = store_[c];
        const float fb = fb_, damp = damp_, keep = 1.0f - damp_;
        float wet[kChunkMax];
        for (int i = 0; i < n; ++i) {
            const float in = send[i];
            float acc = 0;
#pragma GCC unroll 4
            for (int c = 0; c < kCombs; ++c) {
                const float y = comb[c][cpos[c]];
                store[c] = y * keep + store[c] * damp;
                comb[c][cpos[c]] = in + store[c] * fb;
                if (++cpos[c] == clen[c]) cpos[c] = 0;
                acc += y;
            }
            wet[i] = acc;
        }
        for (int c = 0; c < kCombs; ++c)
            cpos_[c] = cpos[c], store_[c] = store[c];
        for (int side = 0; side < 2; ++side) {
            float* ap0 = ap_[side][0].data();
            float* ap1 = ap_[side][1].data();
            size_t p0 = apos_[side][0], p1 = apos_[side][1];
            const size_t l0 = ap_[side][0].size(), l1 = ap_[side][1].size();
            for (int i = 0; i < n; ++i) {
                float acc = wet[i];
                float b = ap0[p0];
                ap0[p0] = acc + b * 0.5f;
                acc = b - acc;
                if (++p0 == l0) p0 = 0;
                b = ap1[p1];
                ap1[p1] = acc + b * 0.5f;
                acc = b - acc;
                if (++p1 == l1) p1 = 0;
                mix[2 * i + side] += acc * gain_;
            }
            apos_[side][0] = p0, apos_[side][1] = p1;
        }
    }

    static constexpr int kChunkMax = 1024;

  private:
    float fb_, damp_, gain_;
    std::vector<float> comb_[kCombs];
    size_t cpos_[kCombs] = {};
    float store_[kCombs] = {};
    std::vector<float> ap_[2][2];
    size_t apos_[2][2] = {};
};

}  // namespace

// [SECTION] Mixing

Layout layout_of(const Score& score) {
    Layout l;
    Parts p = parts_of(score);
    l.looping = score.loop_from >= 0;
    l.intro = to_frames(seconds_of(score, p.once));
    l.loop = l.looping ? to_frames(seconds_of(score, p.body)) : 0;
    // The longest a sound can outlast the end of its note.
    double tail = 0;
    std::vector<bool> used(score.instruments.size(), false);
    for (const Channel& c : score.channels)
        used[size_t(c.instrument)] = true;
    for (const Section& s : score.sections)
        for (const auto& ch : s.channels)
            for (const Note& n : ch)
                if (n.instrument >= 0) used[size_t(n.instrument)] = true;
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i])
            tail =
                std::max(tail, double(score.instruments[i].release + score.instruments[i].glide));
    bool echo_used = false, reverb_used = false;
    for (const Channel& c : score.channels)
        echo_used |= c.echo > 0, reverb_used |= c.reverb > 0;
    double fx = 0;
    if (echo_used) {
        double d = score.echo.beats * 60.0 / score.tempo;
        double repeats =
            score.echo.feedback > 0.001 ? std::log(1e-4) / std::log(score.echo.feedback) : 0.0;
        fx = std::max(fx, d * (1.0 + std::ceil(repeats)));
    }
    if (reverb_used && score.reverb.mix > 0) {
        double loops = std::log(1e-4) / std::log(double(reverb_feedback(score.reverb)));
        fx = std::max(fx, loops * kCombLen[kCombs - 1] / kRate +
                              double(kAllpassLen[0] + kAllpassLen[1] + 2 * kSpread) / kRate);
    }
    l.tail = to_frames(std::min(tail + fx, kMaxTailSeconds)) + kBlock;
    return l;
}

PcmBuffer render_timeline(const Score& score, int64_t frames) {
    PcmBuffer out;
    out.channels = 2;
    out.samples.assign(size_t(std::max<int64_t>(0, frames)) * 2, 0.0f);
    if (frames <= 0) return out;
    FlushDenormals flush;
    const Layout lay = layout_of(score);
    const Parts parts = parts_of(score);

    const size_t nch = score.channels.size();
    std::vector<std::vector<Voice>> voices(nch);
    add_run(score, parts.once, 0, frames, voices);
    if (lay.looping && lay.loop > 0)
        for (int64_t origin = lay.intro; origin < frames; origin += lay.loop)
            add_run(score, parts.body, origin, frames, voices);
    for (auto& v : voices)
        link_mono(score, v);

    bool any_echo = false, any_reverb = false;
    for (const Channel& ch : score.channels)
        any_echo |= ch.echo > 0, any_reverb |= ch.reverb > 0;
    any_reverb &= score.reverb.mix > 0;
    EchoFx echo(score.echo, score.tempo);
    ReverbFx reverb(score.reverb);

    struct Mix {
        float gl, gr, echo, reverb;
    };
    std::vector<Mix> gains(nch);
    for (size_t c = 0; c < nch; ++c) {
        const Channel& ch = score.channels[c];
        // Constant-power pan, unity in the middle.
        const double angle = (double(ch.pan) + 1.0) * kPi / 4.0;
        gains[c] = {float(std::cos(angle) * std::sqrt(2.0)) * ch.volume,
                    float(std::sin(angle) * std::sqrt(2.0)) * ch.volume, ch.echo * ch.volume,
                    ch.reverb * ch.volume};
    }

    // Walk the buffer in chunks small enough to stay in the cache; each
    // channel's notes start as the walk reaches them and leave when silent.
    constexpr int kChunk = ReverbFx::kChunkMax;
    std::vector<size_t> next(nch, 0);
    std::vector<std::vector<VoiceRender>> active(nch);
    std::array<float, kChunk> dry, echo_send, reverb_send;
    for (int64_t c0 = 0; c0 < frames; c0 += kChunk) {
        const int n = int(std::min<int64_t>(kChunk, frames - c0));
        const int64_t c1 = c0 + n;
        std::fill_n(echo_send.begin(), n, 0.0f);
        std::fill_n(reverb_send.begin(), n, 0.0f);
        float* mix = out.samples.data() + 2 * c0;
        for (size_t c = 0; c < nch; ++c) {
            auto& list = voices[c];
            while (next[c] < list.size() && list[next[c]].start < c1) {
                const Voice& v = list[next[c]++];
                const Instrument& in = score.instruments[size_t(v.instrument)];
                if (v.arp_step > 0 || v.count == 1) {
                    active[c].emplace_back(
                        in, v, hash_seed(c, uint64_t(v.rel_start), uint64_t(v.pitch[0])), frames);
                } else {
                    for (int k = 0; k < v.count; ++k) {
                        Voice one = v;
                        one.count = 1;
                        one.pitch[0] = v.pitch[size_t(k)];
                        active[c].emplace_back(
                            in, one, hash_seed(c, uint64_t(v.rel_start), uint64_t(one.pitch[0])),
                            frames);
                    }
                }
            }
            if (active[c].empty()) continue;
            std::fill_n(dry.begin(), n, 0.0f);
            for (VoiceRender& vr : active[c]) {
                const int64_t from = std::max(vr.start(), c0);
                const int64_t to = std::min(vr.end(), c1);
                if (to > from) vr.render(dry.data() + (from - c0), to - from);
            }
            std::erase_if(active[c], [&](const VoiceRender& vr) { return vr.end() <= c1; });
            const Mix& g = gains[c];
            for (int i = 0; i < n; ++i) {
                mix[2 * i] += dry[size_t(i)] * g.gl;
                mix[2 * i + 1] += dry[size_t(i)] * g.gr;
            }
            if (g.echo > 0)
                for (int i = 0; i < n; ++i)
                    echo_send[size_t(i)] += dry[size_t(i)] * g.echo;
            if (g.reverb > 0)
                for (int i = 0; i < n; ++i)
                    reverb_send[size_t(i)] += dry[size_t(i)] * g.reverb;
        }
        if (any_echo) echo.process(echo_send.data(), mix, n);
        if (any_reverb) reverb.process(reverb_send.data(), mix, n);
    }
    return out;
}

}  // namespace zk::music

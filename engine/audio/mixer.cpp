#include "engine/audio/mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace zk {

namespace {

// Voices being faded out after a stop or an eviction keep sounding for a few
// milliseconds; these extra slots hold them so the pool of playing voices
// stays at its full size meanwhile.
constexpr int kFadeSlots = 16;

// The limiter's curve: levels above the knee bend along a tanh toward the
// ceiling, so a sum a little over the knee is turned down a little and no sum,
// however loud, reaches the ceiling.
float limit_target(float e) {
    constexpr float k = Mixer::kKnee, c = Mixer::kCeiling;
    return k + (c - k) * std::tanh((e - k) / (c - k));
}

// Bad numbers from the game (a NaN gain from a 0/0 distance) must not reach
// the read position or the sum.
float sane(float x, float fallback) {
    return std::isfinite(x) ? x : fallback;
}

}  // namespace

int samples_in_game_frame(int64_t frame, int rate) {
    assert(frame >= 0);
    return int((frame + 1) * rate / 60 - frame * rate / 60);
}

// [SECTION] ramps

void Mixer::Ramp::set(float to, int samples) {
    if (samples <= 0 || to == value) {
        jump(to);
        return;
    }
    target = to;
    remaining = samples;
    step = (to - value) / float(samples);
}

float Mixer::Ramp::next() {
    if (remaining > 0) {
        value = --remaining == 0 ? target : value + step;
    }
    return value;
}

// [SECTION] voice bookkeeping

Mixer::Mixer(int max_voices, int sample_rate, float lookahead_ms)
    : max_voices_(max_voices), rate_(sample_rate) {
    assert(max_voices > 0 && sample_rate > 0);
    voices_.resize(size_t(max_voices + kFadeSlots));
    master_.jump(1.0f);
    // The gain for a frame must be in place when that frame leaves the
    // delay: the lowest gain asked for over the last lookahead_ + 1 frames is
    // held, and two moving averages whose lengths add up to lookahead_ + 2
    // smooth it into an S-shaped fall that starts lookahead_ frames early.
    lookahead_ =
        std::clamp(int(std::lround(std::max(0.0f, lookahead_ms) * 0.001f * float(sample_rate))), 0,
                   sample_rate);
    delay_.assign(size_t(lookahead_) * 2, 0.0f);
    hold_.resize(size_t(lookahead_) + 2);
    const int total = lookahead_ + 2;
    box1_.assign(size_t(total / 2), kGainOne);
    box2_.assign(size_t(total - total / 2), kGainOne);
    box1_sum_ = int64_t(box1_.size()) * kGainOne;
    box2_sum_ = int64_t(box2_.size()) * kGainOne;
    release_coef_ = std::exp(-1.0f / (kReleaseMs * 0.001f * float(sample_rate)));
}

int Mixer::ramp_samples(float ms) const {
    return std::max(1, int(std::lround(std::max(ms, kMinRampMs) * 0.001f * float(rate_))));
}

Mixer::Voice* Mixer::lookup(VoiceId v) {
    if (!v || v.slot >= voices_.size()) return nullptr;
    Voice& voice = voices_[v.slot];
    return voice.used && voice.generation == v.generation ? &voice : nullptr;
}

const Mixer::Voice* Mixer::lookup(VoiceId v) const {
    return const_cast<Mixer*>(this)->lookup(v);
}

float Mixer::fade_target(const Voice& v) const {
    return (v.stopping || v.paused || (v.p.music && !music_on_)) ? 0.0f : 1.0f;
}

void Mixer::free_voice(Voice& v) {
    v.used = false;
    v.pcm.reset();
    ++v.generation;  // every handle to this voice now refers to nothing
}

void Mixer::stop_voice(Voice& v) {
    if (v.stopping) return;
    v.stopping = true;
    if (!v.started || (v.fade.value <= 0 && !v.fade.moving())) {
        free_voice(v);  // never heard, or silent already: nothing to fade
        return;
    }
    v.fade.set(0, ramp_samples(kMinRampMs));
}

void Mixer::pause_voice(Voice& v) {
    if (v.stopping || v.paused) return;
    v.paused = true;
    if (!v.started)
        v.fade.jump(0);
    else
        v.fade.set(0, ramp_samples(kMinRampMs));
}

void Mixer::resume_voice(Voice& v) {
    if (v.stopping || !v.paused) return;
    v.paused = false;
    if (!v.started)
        v.fade.jump(fade_target(v));
    else
        v.fade.set(fade_target(v), ramp_samples(kMinRampMs));
}

VoiceId Mixer::play(std::shared_ptr<const PcmBuffer> pcm, const PlayParams& p) {
    if (!pcm || pcm->frames() <= 0 || pcm->channels < 1 || pcm->channels > 2) return {};
    std::lock_guard lock(mu_);
    int active = 0;
    Voice* victim = nullptr;
    for (Voice& v : voices_) {
        if (!v.used || v.stopping) continue;
        ++active;
        if (v.p.priority >= p.priority) continue;
        if (v.p.music && !p.music) continue;  // an effect never cuts the music
        if (!victim || v.p.priority < victim->p.priority ||
            (v.p.priority == victim->p.priority && v.order < victim->order))
            victim = &v;
    }
    if (active >= max_voices_) {
        if (!victim) return {};
        stop_voice(*victim);
    }
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (!v.used) {
            slot = &v;
            break;
        }
    }
    if (!slot) {
        // Every fade-out slot is busy: cut the quietest fading voice short.
        for (Voice& v : voices_) {
            if (v.stopping && (!slot || v.fade.value < slot->fade.value)) slot = &v;
        }
        assert(slot);
        free_voice(*slot);
    }
    // Copies of this sound that have not sounded yet start with this one.
    int copies = 0;
    if (p.sound >= 0 && !p.music) {
        for (const Voice& o : voices_)
            copies += o.used && !o.stopping && !o.started && o.p.sound == p.sound && !o.p.music;
    }
    Voice& v = *slot;
    v.stack = copies > 0 ? std::sqrt(float(copies + 1)) - std::sqrt(float(copies)) : 1.0f;
    v.used = true;
    v.started = false;
    v.stopping = false;
    v.paused = false;
    v.pcm = std::move(pcm);
    v.p = p;
    v.p.pitch = std::clamp(sane(p.pitch, 1), 0.01f, 16.0f);
    v.p.pan = std::clamp(sane(p.pan, 0), -1.0f, 1.0f);
    v.p.gain = std::max(0.0f, sane(p.gain, 0));
    v.pos = 0;
    v.gain.jump(v.p.gain);
    v.fade.jump(fade_target(v));
    v.bus.jump(v.p.music ? music_volume_ : effects_volume_);
    v.order = next_order_++;
    return VoiceId{uint32_t(slot - voices_.data()), v.generation};
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mu_);
    if (Voice* v = lookup(id)) stop_voice(*v);
}

void Mixer::stop_sound(int sound) {
    std::lock_guard lock(mu_);
    for (Voice& v : voices_)
        if (v.used && v.p.sound == sound) stop_voice(v);
}

void Mixer::stop_all() {
    std::lock_guard lock(mu_);
    for (Voice& v : voices_)
        if (v.used) stop_voice(v);
}

void Mixer::pause(VoiceId id) {
    std::lock_guard lock(mu_);
    if (Voice* v = lookup(id)) pause_voice(*v);
}

void Mixer::resume(VoiceId id) {
    std::lock_guard lock(mu_);
    if (Voice* v = lookup(id)) resume_voice(*v);
}

void Mixer::pause_sound(int sound) {
    std::lock_guard lock(mu_);
    for (Voice& v : voices_)
        if (v.used && v.p.sound == sound) pause_voice(v);
}

void Mixer::resume_sound(int sound) {
    std::lock_guard lock(mu_);
    for (Voice& v : voices_)
        if (v.used && v.p.sound == sound) resume_voice(v);
}

void Mixer::pause_all() {
    std::lock_guard lock(mu_);
    for (Voice& v : voices_)
        if (v.used) pause_voice(v);
}

void Mixer::resume_all() {
    std::lock_guard lock(mu_);
    for (Voice& v : voices_)
        if (v.used) resume_voice(v);
}

void Mixer::set_gain(VoiceId id, float gain, float ramp_ms) {
    std::lock_guard lock(mu_);
    Voice* v = lookup(id);
    if (!v) return;
    gain = std::max(0.0f, sane(gain, 0));
    v->p.gain = gain;
    if (!v->started)
        v->gain.jump(gain);
    else
        v->gain.set(gain, ramp_samples(ramp_ms));
}

void Mixer::set_sound_gain(int sound, float gain, float ramp_ms) {
    std::lock_guard lock(mu_);
    gain = std::max(0.0f, sane(gain, 0));
    for (Voice& v : voices_) {
        if (!v.used || v.stopping || v.p.sound != sound) continue;
        v.p.gain = gain;
        if (!v.started)
            v.gain.jump(gain);
        else
            v.gain.set(gain, ramp_samples(ramp_ms));
    }
}

void Mixer::set_pitch(VoiceId id, float pitch) {
    std::lock_guard lock(mu_);
    if (Voice* v = lookup(id)) v->p.pitch = std::clamp(sane(pitch, 1), 0.01f, 16.0f);
}

void Mixer::set_pan(VoiceId id, float pan) {
    std::lock_guard lock(mu_);
    if (Voice* v = lookup(id)) v->p.pan = std::clamp(sane(pan, 0), -1.0f, 1.0f);
}

bool Mixer::is_playing(VoiceId id) const {
    std::lock_guard lock(mu_);
    const Voice* v = lookup(id);
    return v && !v->stopping;
}

bool Mixer::is_paused(VoiceId id) const {
    std::lock_guard lock(mu_);
    const Voice* v = lookup(id);
    return v && !v->stopping && v->paused;
}

bool Mixer::is_sound_playing(int sound) const {
    std::lock_guard lock(mu_);
    for (const Voice& v : voices_)
        if (v.used && !v.stopping && v.p.sound == sound) return true;
    return false;
}

float Mixer::gain(VoiceId id) const {
    std::lock_guard lock(mu_);
    const Voice* v = lookup(id);
    return v ? v->p.gain : 0.0f;
}

float Mixer::sound_gain(int sound) const {
    std::lock_guard lock(mu_);
    for (const Voice& v : voices_)
        if (v.used && !v.stopping && v.p.sound == sound) return v.p.gain;
    return -1.0f;
}

int Mixer::active_voices() const {
    std::lock_guard lock(mu_);
    int n = 0;
    for (const Voice& v : voices_)
        n += v.used && !v.stopping;
    return n;
}

void Mixer::set_music_on(bool on) {
    std::lock_guard lock(mu_);
    if (music_on_ == on) return;
    music_on_ = on;
    for (Voice& v : voices_) {
        if (!v.used || !v.p.music || v.stopping || v.paused) continue;
        if (!v.started)
            v.fade.jump(fade_target(v));
        else
            v.fade.set(fade_target(v), ramp_samples(kMinRampMs));
    }
}

bool Mixer::music_on() const {
    std::lock_guard lock(mu_);
    return music_on_;
}

void Mixer::set_bus_volumes(float music, float effects) {
    std::lock_guard lock(mu_);
    music_volume_ = std::clamp(sane(music, 1), 0.0f, 1.0f);
    effects_volume_ = std::clamp(sane(effects, 1), 0.0f, 1.0f);
    for (Voice& v : voices_) {
        if (!v.used) continue;
        const float to = v.p.music ? music_volume_ : effects_volume_;
        if (!v.started)
            v.bus.jump(to);
        else
            v.bus.set(to, ramp_samples(kMinRampMs));
    }
}

float Mixer::music_volume() const {
    std::lock_guard lock(mu_);
    return music_volume_;
}

float Mixer::effects_volume() const {
    std::lock_guard lock(mu_);
    return effects_volume_;
}

void Mixer::set_master_gain(float gain) {
    std::lock_guard lock(mu_);
    master_.set(std::max(0.0f, sane(gain, 1)), ramp_samples(kMinRampMs));
}

float Mixer::limiter_gain() const {
    std::lock_guard lock(mu_);
    return last_limiter_gain_;
}

// [SECTION] capture

void Mixer::start_capture() {
    std::lock_guard lock(mu_);
    capturing_ = true;
}

void Mixer::stop_capture() {
    std::lock_guard lock(mu_);
    capturing_ = false;
}

std::vector<float> Mixer::take_capture() {
    std::lock_guard lock(mu_);
    std::vector<float> out;
    out.swap(capture_);
    return out;
}

// [SECTION] mixing

// One voice into the accumulator. Linear interpolation between source frames;
// at a loop seam the frame after loop_end - 1 is loop_start, so a pitched
// loop is as seamless as the buffer itself.
void Mixer::mix_voice(Voice& v, float* acc, int frames) {
    const PcmBuffer& pcm = *v.pcm;
    const int64_t n = pcm.frames();
    const int ch = pcm.channels;
    const float* s = pcm.samples.data();
    int64_t loop_end = pcm.loop_end < 0 ? n : std::min<int64_t>(pcm.loop_end, n);
    if (loop_end <= 0) loop_end = n;
    const int64_t loop_start = std::clamp<int64_t>(pcm.loop_start, 0, loop_end - 1);
    const int64_t end = v.p.loop ? loop_end : n;
    const double step = double(v.p.pitch) * double(pcm.sample_rate) / double(rate_);
    const float pan_l = std::min(1.0f, 1.0f - v.p.pan);
    const float pan_r = std::min(1.0f, 1.0f + v.p.pan);

    for (int f = 0; f < frames; ++f) {
        if (v.paused && v.fade.value <= 0 && !v.fade.moving()) return;  // holds its place
        // Fast run: a steady voice whose next frames all lie before its end
        // needs none of the checks below. Same arithmetic, same samples.
        if (!v.gain.moving() && !v.fade.moving() && !v.bus.moving() && !v.stopping && !v.paused) {
            const double room = (double(end - 1) - v.pos) / step;
            const int run = room > 1 ? int(std::min<double>(frames - f, std::floor(room))) : 0;
            if (run > 0) {
                const float gl = v.gain.value * v.fade.value * v.stack * v.bus.value * pan_l;
                const float gr = v.gain.value * v.fade.value * v.stack * v.bus.value * pan_r;
                double pos = v.pos;
                float* a = acc + size_t(f) * 2;
                if (ch == 1) {
                    for (int k = 0; k < run; ++k, pos += step, a += 2) {
                        const int64_t i = int64_t(pos);
                        const float t = float(pos - double(i));
                        const float x = s[i] + (s[i + 1] - s[i]) * t;
                        a[0] += x * gl;
                        a[1] += x * gr;
                    }
                } else {
                    for (int k = 0; k < run; ++k, pos += step, a += 2) {
                        const int64_t i = int64_t(pos);
                        const float t = float(pos - double(i));
                        const float* q = s + i * 2;
                        a[0] += (q[0] + (q[2] - q[0]) * t) * gl;
                        a[1] += (q[1] + (q[3] - q[1]) * t) * gr;
                    }
                }
                v.pos = pos;
                v.started = true;
                f += run - 1;
                continue;
            }
        }
        const int64_t i = int64_t(v.pos);
        const float t = float(v.pos - double(i));
        int64_t j = i + 1;
        bool j_valid = true;
        if (j >= end) {
            if (v.p.loop)
                j = loop_start;
            else
                j_valid = false;
        }
        float l, r;
        if (ch == 1) {
            float a = s[i], b = j_valid ? s[j] : 0.0f;
            l = r = a + (b - a) * t;
        } else {
            float al = s[i * 2], ar = s[i * 2 + 1];
            float bl = j_valid ? s[j * 2] : 0.0f, br = j_valid ? s[j * 2 + 1] : 0.0f;
            l = al + (bl - al) * t;
            r = ar + (br - ar) * t;
        }
        const float g = v.gain.next() * v.fade.next() * v.stack * v.bus.next();
        acc[f * 2] += l * g * pan_l;
        acc[f * 2 + 1] += r * g * pan_r;
        v.started = true;

        if (v.stopping && v.fade.value <= 0 && !v.fade.moving()) {
            free_voice(v);
            return;
        }
        v.pos += step;
        if (v.pos >= double(end)) {
            if (!v.p.loop) {
                free_voice(v);
                return;
            }
            const double len = double(loop_end - loop_start);
            v.pos = double(loop_start) + std::fmod(v.pos - double(loop_end), len);
        }
    }
}

// One frame through the limiter: (l, r) goes into the delay and the frame
// leaving it comes out turned down by the gain in place. Returns that gain.
float Mixer::limit_sample(float l, float r, float& out_l, float& out_r) {
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float want = peak > kKnee ? limit_target(peak) / peak : 1.0f;
    // The lowest gain wanted over the last lookahead_ + 1 frames: a ring of
    // increasing gains, each with the frame that asked for it.
    const size_t cap = hold_.size();
    while (hold_size_ > 0 && hold_[(hold_head_ + hold_size_ - 1) % cap].gain >= want)
        --hold_size_;
    hold_[(hold_head_ + hold_size_) % cap] = {limiter_frame_, want};
    ++hold_size_;
    while (hold_[hold_head_].at <= limiter_frame_ - int64_t(lookahead_) - 1) {
        hold_head_ = (hold_head_ + 1) % cap;
        --hold_size_;
    }
    ++limiter_frame_;
    const float held = hold_[hold_head_].gain;
    // Let go slowly, never above what the frames in the hold ask for.
    release_gain_ = std::min(held, 1.0f - (1.0f - release_gain_) * release_coef_);
    // Rounded down, so the smoothed gain never exceeds any gain it averages.
    const int64_t q = int64_t(std::floor(double(release_gain_) * double(kGainOne)));
    box1_sum_ += q - box1_[box1_at_];
    box1_[box1_at_] = q;
    box1_at_ = (box1_at_ + 1) % box1_.size();
    const int64_t q1 = box1_sum_ / int64_t(box1_.size());
    box2_sum_ += q1 - box2_[box2_at_];
    box2_[box2_at_] = q1;
    box2_at_ = (box2_at_ + 1) % box2_.size();
    const int64_t q2 = box2_sum_ / int64_t(box2_.size());
    const float g = q2 >= kGainOne ? 1.0f : float(double(q2) / double(kGainOne));

    float dl = l, dr = r;
    if (lookahead_ > 0) {
        float* slot = &delay_[delay_at_ * 2];
        dl = slot[0], dr = slot[1];
        slot[0] = l, slot[1] = r;
        delay_at_ = (delay_at_ + 1) % size_t(lookahead_);
    }
    out_l = std::clamp(dl * g, -kCeiling, kCeiling);
    out_r = std::clamp(dr * g, -kCeiling, kCeiling);
    return g;
}

void Mixer::mix_locked(float* out, int frames) {
    acc_.assign(size_t(frames) * 2, 0.0f);
    for (Voice& v : voices_)
        if (v.used) mix_voice(v, acc_.data(), frames);
    float g = last_limiter_gain_;
    for (int f = 0; f < frames; ++f) {
        const float m = master_.next();
        float l = acc_[f * 2] * m, r = acc_[f * 2 + 1] * m;
        if (!std::isfinite(l)) l = 0;
        if (!std::isfinite(r)) r = 0;
        g = limit_sample(l, r, out[f * 2], out[f * 2 + 1]);
    }
    last_limiter_gain_ = g;
    if (capturing_) capture_.insert(capture_.end(), out, out + size_t(frames) * 2);
}

void Mixer::mix(float* out_stereo, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mu_);
    mix_locked(out_stereo, frames);
}

void Mixer::mix_s16(int16_t* out_stereo, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mu_);
    // The device thread must not allocate on every block: the float block
    // lives in the mixer and only grows.
    s16_block_.resize(size_t(frames) * 2);
    mix_locked(s16_block_.data(), frames);
    for (size_t i = 0; i < size_t(frames) * 2; ++i)
        out_stereo[i] = int16_t(std::lround(s16_block_[i] * 32767.0f));
}

}  // namespace zk

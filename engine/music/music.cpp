// Public entry points of the music synthesiser: parse, render the piece one
// tail past its loop body, place the loop region and level the result.
#include "engine/music/music.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/music/score.h"
#include "engine/music/synth.h"

namespace zk {
namespace {

// Above this level peaks are bent smoothly toward full scale instead of being
// clipped: gain staging keeps most tracks below it, this only catches the odd
// stacked drum hit.
constexpr float kKnee = 0.80f;

float soft_limit(float x) {
    float a = std::fabs(x);
    if (a <= kKnee) return x;
    float over = (a - kKnee) / (1.0f - kKnee);
    float y = kKnee + (1.0f - kKnee) * std::tanh(over);
    return x < 0 ? -y : y;
}

void level(PcmBuffer& buf, int64_t from, int64_t to) {
    double sum = 0;
    for (int64_t i = from * 2; i < to * 2; ++i)
        sum += double(buf.samples[size_t(i)]) * buf.samples[size_t(i)];
    const double n = double(std::max<int64_t>(1, (to - from) * 2));
    const double rms = std::sqrt(sum / n);
    const float gain = rms > 1e-9 ? float(kMusicTargetRms / rms) : 1.0f;
    for (float& s : buf.samples)
        s = soft_limit(s * gain);
}

// Takes each channel's mean out, so no track sits off centre (an asymmetric
// wave or a one-sided envelope leaves an offset of a few thousandths). A loop
// loses its own mean as a constant, which leaves the seam as it is, and the
// intro eases into that constant over its length and has what is left of its
// own mean taken out under a raised cosine that is zero at both its ends; a
// piece that plays once loses its mean under such a bump over its length.
// Either way neither end of the buffer moves, so a track starts and ends
// without a step.
void remove_offset(PcmBuffer& buf, int64_t ls, int64_t le, bool looping) {
    const int64_t n = buf.frames();
    auto bump = [](int64_t i, int64_t len) {
        return len < 2 ? 0.0
                       : 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(len - 1));
    };
    for (int c = 0; c < buf.channels; ++c) {
        auto at = [&](int64_t i) -> float& { return buf.samples[size_t(i * buf.channels + c)]; };
        int64_t bump_to = n;
        if (looping) {
            double sum = 0;
            for (int64_t i = ls; i < le; ++i)
                sum += at(i);
            const double k = le > ls ? sum / double(le - ls) : 0.0;
            for (int64_t i = ls; i < n; ++i)
                at(i) = float(at(i) - k);
            for (int64_t i = 0; i < ls; ++i)
                at(i) = float(
                    at(i) - k * (0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(ls))));
            bump_to = ls;
        }
        double sum = 0, area = 0;
        for (int64_t i = 0; i < bump_to; ++i) {
            sum += at(i);
            area += bump(i, bump_to);
        }
        if (area <= 1e-9) continue;
        const double k = sum / area;
        for (int64_t i = 0; i < bump_to; ++i)
            at(i) = float(at(i) - k * bump(i, bump_to));
    }
}

}  // namespace

std::optional<PcmBuffer> render_music(std::string_view text, std::string& error) {
    std::optional<music::Score> score = music::parse_score(text, error);
    if (!score) return std::nullopt;
    const music::Layout lay = music::layout_of(*score);
    if (!lay.looping) {
        PcmBuffer buf = music::render_timeline(*score, lay.intro + lay.tail);
        remove_offset(buf, 0, buf.frames(), false);
        level(buf, 0, buf.frames());
        buf.loop_start = 0;
        buf.loop_end = -1;
        return buf;
    }
    // From one tail into the loop body on, every pass sounds the same: the
    // region [intro + tail, intro + tail + loop) repeats seamlessly.
    PcmBuffer buf = music::render_timeline(*score, lay.intro + lay.tail + lay.loop);
    buf.loop_start = lay.intro + lay.tail;
    buf.loop_end = lay.intro + lay.tail + lay.loop;
    remove_offset(buf, buf.loop_start, buf.loop_end, true);
    level(buf, score->level_whole ? 0 : buf.loop_start, buf.loop_end);
    return buf;
}

PcmBuffer unroll_music(const PcmBuffer& music, int64_t frames) {
    PcmBuffer out;
    out.sample_rate = music.sample_rate;
    out.channels = music.channels;
    out.loop_start = 0;
    out.loop_end = -1;
    const int64_t have = music.frames();
    const int ch = music.channels;
    if (frames <= 0 || have == 0) return out;
    const int64_t end = music.loop_end < 0 ? have : std::min(music.loop_end, have);
    const int64_t start = std::clamp<int64_t>(music.loop_start, 0, end);
    out.samples.reserve(size_t(frames * ch));
    int64_t pos = 0;
    for (int64_t i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (end <= start) break;
            pos = start;
        }
        for (int c = 0; c < ch; ++c)
            out.samples.push_back(music.samples[size_t(pos * ch + c)]);
        ++pos;
    }
    return out;
}

std::optional<PcmBuffer> render_music_seconds(std::string_view text, double seconds,
                                              std::string& error) {
    std::optional<PcmBuffer> music = render_music(text, error);
    if (!music) return std::nullopt;
    const int64_t want = int64_t(std::llround(std::clamp(seconds, 0.0, 3600.0) * kSampleRate));
    if (music->loop_end < 0) {
        const int64_t n = std::min(want, music->frames());
        music->samples.resize(size_t(n * music->channels));
        return music;
    }
    return unroll_music(*music, want);
}

}  // namespace zk

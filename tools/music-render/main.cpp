// music-render: renders a .mus score to a 16-bit stereo WAV for listening and
// prints where its loop lies, how loud it is and how long rendering took; also
// the two checks a composer needs without ears at hand.
//   music-render IN.mus OUT.wav            the loopable buffer as the game holds it
//   music-render IN.mus OUT.wav SECONDS    the intro and loops unrolled to SECONDS
//   music-render --balance IN.mus          each channel's level against the whole mix
//   music-render --rubs IN.mus             notes a semitone (or ninth) against another part
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/music/music.h"
#include "engine/music/score.h"
#include "engine/music/synth.h"

namespace {

// Writes the low byte first by shifting, whatever the machine's own byte order, as WAV requires:
// 0x1234 goes out as 34 12. put32 builds on it, low half first.
void put16(std::ofstream& f, uint16_t v) {
    f.put(char(v & 0xff)), f.put(char(v >> 8));
}
void put32(std::ofstream& f, uint32_t v) {
    put16(f, uint16_t(v & 0xffff)), put16(f, uint16_t(v >> 16));
}

// Writes a 44-byte header and then the samples, which already hold all channels interleaved, so
// samples.size() counts every channel. The RIFF size covers all that follows its first 8 bytes:
// 1000 samples give data 2000, RIFF size 2036 and a file of 2044 bytes.
bool write_wav(const std::string& path, const zk::PcmBuffer& b) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t data = uint32_t(b.samples.size() * 2);
    f.write("RIFF", 4), put32(f, 36 + data), f.write("WAVE", 4);
    f.write("fmt ", 4), put32(f, 16), put16(f, 1), put16(f, uint16_t(b.channels));
    put32(f, uint32_t(b.sample_rate)), put32(f, uint32_t(b.sample_rate * b.channels * 2));
    put16(f, uint16_t(b.channels * 2)), put16(f, 16);
    f.write("data", 4), put32(f, data);
    for (float s : b.samples) {
        // Clamping comes before scaling, so a loud sample flattens at full scale instead of
        // wrapping round to the opposite sign. 0.5 becomes 16384, and 1.5 becomes 32767.
        long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
        put16(f, uint16_t(int16_t(v)));
    }
    return bool(f);
}

// Each channel's level over the half-second windows where it sounds, against
// the whole mix in those windows: the melody should stand out, pads sit under.
void balance(const zk::music::Score& score) {
    const zk::music::Layout lay = zk::music::layout_of(score);
    // A looping score is measured over one loop length starting intro + tail frames in; any other
    // from frame 0 over its whole intro length.
    const int64_t from = lay.looping ? lay.intro + lay.tail : 0;
    const int64_t n = lay.looping ? lay.loop : lay.intro;
    const int64_t w = zk::kSampleRate / 2;
    // Returns the energy (sum of squares) of each half-second window. Positions are in frames and
    // the samples are stereo pairs, hence the factor 2. A remainder shorter than half a second is
    // dropped. Since from and n are shared, window i means the same moment in every render.
    auto windows = [&](const zk::music::Score& s) {
        zk::PcmBuffer b = zk::music::render_timeline(s, from + n);
        std::vector<double> e;
        for (int64_t s0 = from; s0 + w <= from + n; s0 += w) {
            double sum = 0;
            for (int64_t i = 2 * s0; i < 2 * (s0 + w); ++i)
                sum += double(b.samples[size_t(i)]) * b.samples[size_t(i)];
            e.push_back(sum);
        }
        return e;
    };
    const std::vector<double> all = windows(score);
    for (size_t c = 0; c < score.channels.size(); ++c) {
        // The other channels are muted, not removed, so channel numbers still fit the sections'
        // note lists. This costs one full render per channel on top of the mix.
        zk::music::Score solo = score;
        for (size_t k = 0; k < solo.channels.size(); ++k)
            if (k != c) solo.channels[k].volume = 0;
        const std::vector<double> e = windows(solo);
        const double top = e.empty() ? 0 : *std::max_element(e.begin(), e.end());
        double mine = 0, mix = 0;
        int sounding = 0;
        // A window counts as sounding when it lies less than 30 dB under the channel's loudest
        // one. The mix is summed over those same windows, so a channel with long rests isn't
        // marked down for them. These are energies, hence 10 * log10: a quarter of the mix prints
        // as -6.0 dB. A silent channel prints -99.
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i] > top * 1e-3) mine += e[i], mix += all[i], ++sounding;
        std::printf("%-10s %+6.1f dB  (sounds in %3.0f%% of the %s)\n",
                    score.channels[c].name.c_str(), mine > 0 ? 10 * std::log10(mine / mix) : -99.0,
                    100.0 * sounding / std::max<size_t>(1, e.size()),
                    lay.looping ? "loop" : "piece");
    }
}

// Pitched notes of two channels a semitone (or a ninth) apart for half a beat
// or more: usually a wrong note, sometimes a wanted rub.
void rubs(const zk::music::Score& score) {
    using zk::music::Note;
    // A note's own instrument, when it has one, overrides its channel's; a negative number means
    // none.
    auto inst = [&](const Note& n, size_t c) -> const zk::music::Instrument& {
        return score
            .instruments[size_t(n.instrument >= 0 ? n.instrument : score.channels[c].instrument)];
    };
    // Fixed-note and noise instruments are left out, because their written pitch says nothing
    // about harmony.
    auto pitched = [&](const Note& n, size_t c) {
        const auto& in = inst(n, c);
        return in.fixed_note < 0 && in.wave != zk::music::Wave::Noise;
    };
    int found = 0;
    for (const auto& sec : score.sections)
        for (size_t c1 = 0; c1 < sec.channels.size(); ++c1)
            for (size_t c2 = c1 + 1; c2 < sec.channels.size(); ++c2)
                for (const Note& a : sec.channels[c1])
                    for (const Note& b : sec.channels[c2]) {
                        if (!pitched(a, c1) || !pitched(b, c2)) continue;
                        // The overlap runs from the later start to the earlier end. Notes at beat
                        // 0 for 2 beats and beat 1 for 1 beat share beats 1 to 2 and are compared;
                        // an overlap of exactly 0.5 still counts.
                        const double start = std::max(a.beat, b.beat);
                        if (std::min(a.beat + a.length, b.beat + b.length) - start < 0.5) continue;
                        // Every pitch of one chord meets every pitch of the other, so two chords
                        // can give several rubs. The remainder by 12 ignores whole octaves: 60
                        // against 61 or 73 is reported, 60 against 71 (11 apart) is not.
                        for (int i = 0; i < a.count; ++i)
                            for (int j = 0; j < b.count; ++j)
                                if (std::abs(a.pitch[size_t(i)] - b.pitch[size_t(j)]) % 12 == 1) {
                                    ++found;
                                    // The bar counts from 1 within the section, with the fraction
                                    // showing the place in it: beat 6 in bars of 4 beats prints as
                                    // 2.50.
                                    std::printf("section %s, bar %.2f: %s %d against %s %d\n",
                                                sec.name.c_str(), start / score.bar_beats() + 1,
                                                score.channels[c1].name.c_str(), a.pitch[size_t(i)],
                                                score.channels[c2].name.c_str(),
                                                b.pitch[size_t(j)]);
                                }
                    }
    std::printf("%d rubs\n", found);
}

// An empty file is a success with empty text; only a file that can't be opened returns false.
bool read_text(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A plain render with two paths also has argc 3, so the first argument's text decides the
    // mode.
    if (argc == 3 && (std::string(argv[1]) == "--balance" || std::string(argv[1]) == "--rubs")) {
        std::string text, error;
        if (!read_text(argv[2], text)) {
            std::cerr << "music-render: cannot read " << argv[2] << "\n";
            return 2;
        }
        std::optional<zk::music::Score> score = zk::music::parse_score(text, error);
        if (!score) {
            std::cerr << argv[2] << ": " << error << "\n";
            return 2;
        }
        if (std::string(argv[1]) == "--balance")
            balance(*score);
        else
            rubs(*score);
        return 0;
    }
    if (argc != 3 && argc != 4) {
        std::cerr
            << "usage: music-render IN.mus OUT.wav [SECONDS] | --balance IN.mus | --rubs IN.mus\n";
        return 2;
    }
    std::string text;
    if (!read_text(argv[1], text)) {
        std::cerr << "music-render: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::string error;
    // The timed span takes in parsing as well as synthesis, since the render calls receive the
    // score's text, but not reading the file.
    auto t0 = std::chrono::steady_clock::now();
    std::optional<zk::PcmBuffer> buf =
        argc == 4 ? zk::render_music_seconds(text, std::atof(argv[3]), error)
                  : zk::render_music(text, error);
    auto t1 = std::chrono::steady_clock::now();
    if (!buf) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 2;
    }
    // Measured on the float samples before write_wav clamps them, so a peak above 1 tells that the
    // WAV will be clipped.
    double sum = 0, peak = 0;
    for (float s : buf->samples)
        sum += double(s) * s, peak = std::fmax(peak, std::fabs(s));
    const double sr = buf->sample_rate;
    // A negative loop_end marks a buffer without a loop, whose loop length prints as 0. The fmax
    // keeps an empty buffer from dividing by zero.
    std::printf("%s: %.2f s, loop %.2f..%.2f s (%.2f s), rms %.4f, peak %.4f, rendered in %.3f s\n",
                argv[1], buf->frames() / sr, buf->loop_start / sr, buf->loop_end / sr,
                buf->loop_end < 0 ? 0.0 : (buf->loop_end - buf->loop_start) / sr,
                std::sqrt(sum / std::fmax(1.0, double(buf->samples.size()))), peak,
                std::chrono::duration<double>(t1 - t0).count());
    if (!write_wav(argv[2], *buf)) {
        std::cerr << "music-render: cannot write " << argv[2] << "\n";
        return 2;
    }
    return 0;
}

// music-render: renders a .mus score to a 16-bit stereo WAV for listening and
// prints where its loop lies, how loud it is and how long rendering took.
//   music-render IN.mus OUT.wav            the loopable buffer as the game holds it
//   music-render IN.mus OUT.wav SECONDS    the intro and loops unrolled to SECONDS
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/music/music.h"

namespace {

void put16(std::ofstream& f, uint16_t v) {
    f.put(char(v & 0xff)), f.put(char(v >> 8));
}
void put32(std::ofstream& f, uint32_t v) {
    put16(f, uint16_t(v & 0xffff)), put16(f, uint16_t(v >> 16));
}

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
        long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
        put16(f, uint16_t(int16_t(v)));
    }
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: music-render IN.mus OUT.wav [SECONDS]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "music-render: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::string error;
    auto t0 = std::chrono::steady_clock::now();
    std::optional<zk::PcmBuffer> buf =
        argc == 4 ? zk::render_music_seconds(text, std::atof(argv[3]), error)
                  : zk::render_music(text, error);
    auto t1 = std::chrono::steady_clock::now();
    if (!buf) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 2;
    }
    double sum = 0, peak = 0;
    for (float s : buf->samples)
        sum += double(s) * s, peak = std::fmax(peak, std::fabs(s));
    const double sr = buf->sample_rate;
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

// A picture of a rendered sound for reviewing a set by eye: a spectrogram
// (time across, log frequency up, 30 Hz to 20 kHz) over its waveform, with a
// line where a loop starts and ends.
#include "tools/sfx-render/picture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace zk {

namespace {

// Transforms in place without scaling the result. The size must be a power of two, since the
// passes join halves of 2, 4, 8 and so on; sound_picture passes 1024.
void fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // j counts with its bits reversed, the carry running from the top bit down: for n = 8 it goes
    // 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j moves each pair once; otherwise the second
    // visit would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const float ang = -2.0f * std::numbers::pi_v<float> / float(len);
        const std::complex<float> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

void put(Image& img, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= img.w || y >= img.h) return;
    uint8_t* p = img.at(x, y);
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
}

}  // namespace

Image sound_picture(const PcmBuffer& pcm, int width) {
    constexpr int kSpecH = 200, kWaveH = 80, kN = 1024;
    Image img(width, kSpecH + kWaveH);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            put(img, x, y, 12, 12, 20);
    const int64_t frames = pcm.frames();
    const int ch = std::max(1, pcm.channels);
    // Reads as silence outside the sound, so windows centred near either end need no special case.
    auto mono = [&](int64_t i) {
        if (i < 0 || i >= frames) return 0.0f;
        float s = 0;
        for (int c = 0; c < ch; ++c)
            s += pcm.samples[size_t(i * ch + c)];
        return s / float(ch);
    };
    const double rate = pcm.sample_rate;
    const double lo = std::log(30.0), hi = std::log(20000.0);
    std::vector<std::complex<float>> buf(kN);
    for (int x = 0; x < width; ++x) {
        const int64_t centre = int64_t(double(x) / width * double(frames));
        for (int k = 0; k < kN; ++k) {
            // Hann window: fades the slice to 0 at its edges so that a steady tone does not smear
            // over many bins.
            float w = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * float(k) / kN);
            buf[size_t(k)] = mono(centre - kN / 2 + k) * w;
        }
        fft(buf);
        for (int y = 0; y < kSpecH; ++y) {
            const double hz = std::exp(lo + (hi - lo) * double(kSpecH - 1 - y) / (kSpecH - 1));
            // At 48000 Hz the top row, 20 kHz, reads bin 426. Lower rates can ask for more than
            // half the rate, so the bin stops at 511, below the mirrored upper half.
            const size_t bin = std::min<size_t>(kN / 2 - 1, size_t(hz / rate * kN));
            // A full-scale sine centred on a bin has magnitude kN / 4 after the window, so this
            // makes it 1, or 0 dB.
            const float mag = std::abs(buf[bin]) / (kN / 4);
            const float db = 20.0f * std::log10(std::max(mag, 1e-6f));
            // -80 dB and below gives 0, -40 dB gives 0.5 and 0 dB gives 1.
            const float t = std::clamp((db + 80.0f) / 80.0f, 0.0f, 1.0f);
            put(img, x, y, uint8_t(255 * std::min(1.0f, t * 1.6f)), uint8_t(255 * t * t),
                uint8_t(255 * std::clamp(0.4f + t - t * t * 1.4f, 0.0f, 1.0f) * (t > 0.02f)));
        }
        // Waveform: the range of the samples under this column.
        const int64_t a = int64_t(double(x) / width * double(frames));
        // At least one sample per column, for sounds with fewer frames than the picture has
        // columns.
        const int64_t b = std::max(a + 1, int64_t(double(x + 1) / width * double(frames)));
        float mn = 0, mx = 0;
        for (int64_t i = a; i < b; ++i)
            mn = std::min(mn, mono(i)), mx = std::max(mx, mono(i));
        const int mid = kSpecH + kWaveH / 2;
        for (int y = int(mid - mx * kWaveH / 2); y <= int(mid - mn * kWaveH / 2); ++y)
            put(img, x, y, 120, 220, 140);
        put(img, x, mid, 60, 60, 80);
    }
    if (pcm.loop_end >= 0) {
        for (int64_t at : {pcm.loop_start, pcm.loop_end}) {
            int x = int(double(at) / double(std::max<int64_t>(1, frames)) * width);
            // A loop that ends on the last frame gives x = width, one past the edge; this keeps
            // its line visible.
            x = std::min(x, width - 1);
            for (int y = 0; y < img.h; y += 2)
                put(img, x, y, 255, 255, 255);
        }
    }
    return img;
}

}  // namespace zk

/*
 * Owns a picture of four-byte RGBA pixels and provides clipped reads, writes and copies on it.
 * Beside the pixels runs the flag opaque_, a promise that every alpha is 255; false only means
 * that this is not known. Clearing sets the flag from the new alpha, and set_known_opaque sets it
 * on the caller's word, while writes that may bring in other alphas drop it. Any new method that
 * changes alpha must keep that promise. Row mixing and picture hashing stand apart and work on
 * plain bytes.
 */
#include "engine/render/surface.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "engine/render/blend_rows.h"

namespace zk {

PixelRect intersect(const PixelRect& p, const PixelRect& q) {
    int x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
    int x1 = std::min(p.x + p.w, q.x + q.w), y1 = std::min(p.y + p.h, q.y + q.h);
    // Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: spans
    // 0 to 10 and 10 to 20 give x0 = x1 = 10. The size is set to zero so that a negative one
    // cannot reach a caller's loop.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void Surface::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        free();
        return;
    }
    image_ = Image(width, height);
    opaque_ = false;
}

void Surface::free() {
    image_ = Image();
    opaque_ = false;
}

void Surface::set_known_opaque() {
#ifndef NDEBUG
    // Alpha is the fourth byte of each pixel. This scan runs in debug builds only; with NDEBUG the
    // caller's word is taken unchecked.
    for (size_t i = 3; i < image_.rgba.size(); i += 4)
        assert(image_.rgba[i] == 255 && "a surface said to be opaque is not");
#endif
    opaque_ = exists();
}

void Surface::clear(Colour c, double alpha) {
    // A NaN would pass through clamp unchanged, so non-finite values become 0 first, infinity
    // included. An alpha of 0.5 gives 127.5, which lround takes to 128.
    double a = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
    clear_rgba({c.r, c.g, c.b, uint8_t(std::lround(a * 255.0))});
}

void Surface::clear_rgba(Rgba p) {
    // One row pixel by pixel, the others copies of it (the view is cleared
    // every frame: whole-row copies are several times faster than pixels).
    uint8_t* d = image_.rgba.data();
    // Negative sizes are raised to 0 before the cast, which would otherwise turn them into huge
    // counts.
    const size_t w = size_t(std::max(image_.w, 0)), h = size_t(std::max(image_.h, 0));
    if (w > 0 && h > 0 && image_.rgba.size() >= w * h * 4) {
        const uint8_t px[4] = {p.r, p.g, p.b, p.a};
        for (size_t i = 0; i < w; ++i)
            std::memcpy(d + 4 * i, px, 4);
        for (size_t y = 1; y < h; ++y)
            std::memcpy(d + y * w * 4, d, w * 4);
    }
    // exists() matters here: clearing a freed surface to a solid colour must not mark it opaque.
    opaque_ = exists() && p.a == 255;
}

Rgba Surface::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.w || y >= image_.h) return {};
    const uint8_t* s = image_.at(x, y);
    return {s[0], s[1], s[2], s[3]};
}

void Surface::set_pixel(int x, int y, Rgba p) {
    if (x < 0 || y < 0 || x >= image_.w || y >= image_.h) return;
    uint8_t* d = image_.at(x, y);
    d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = p.a;
    // The flag is only ever dropped here, since one opaque pixel says nothing about the others.
    if (p.a != 255) opaque_ = false;
}

void Surface::copy_from(const Surface& src, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip the source rectangle to the source, move the destination with it,
    // then clip the destination and move the source back the same way.
    PixelRect s = intersect({sx, sy, w, h}, src.bounds());
    // Whatever was cut from the source's left or top shifts the destination equally: sx = -3 with
    // dx = 10 starts at source 0 and lands at 13.
    dx += s.x - sx, dy += s.y - sy;
    PixelRect d = intersect({dx, dy, s.w, s.h}, bounds());
    if (s.empty() || d.empty()) return;
    // Stands after the early return, so a copy that moves no pixels leaves the flag alone. A
    // source not known to be opaque may bring in other alphas.
    opaque_ = opaque_ && src.opaque_;
    // The reverse shift: with s.x = 0 and dx = -5, d.x is 0 and reading starts at source column 5.
    int ox = s.x + (d.x - dx), oy = s.y + (d.y - dy);
    size_t row_bytes = size_t(d.w) * 4;
    if (&src == this) {
        // Same surface: go through a copy so overlapping rows do not smear.
        std::vector<uint8_t> tmp(row_bytes * size_t(d.h));
        for (int r = 0; r < d.h; ++r)
            std::memcpy(&tmp[row_bytes * r], src.image_.at(ox, oy + r), row_bytes);
        for (int r = 0; r < d.h; ++r)
            std::memcpy(image_.at(d.x, d.y + r), &tmp[row_bytes * r], row_bytes);
        return;
    }
    for (int r = 0; r < d.h; ++r)
        std::memcpy(image_.at(d.x, d.y + r), src.image_.at(ox, oy + r), row_bytes);
}

// Alpha is left as it is, so opaque_ stays true if it was.
void Surface::invert_rgb(const PixelRect& area) {
    PixelRect r = intersect(area, bounds());
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint8_t* p = r.empty() ? nullptr : image_.at(r.x, y);
        for (int i = 0; i < r.w; ++i, p += 4) {
            p[0] = uint8_t(255 - p[0]), p[1] = uint8_t(255 - p[1]), p[2] = uint8_t(255 - p[2]);
        }
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
namespace {
// mix_rows 32 bytes at a time, for processors with AVX2 (the same sums).
[[gnu::target("avx2")]] size_t mix_rows_avx2(uint8_t* d, const uint8_t* a, const uint8_t* b, int w,
                                             size_t n) {
    const __m256i zero = _mm256_setzero_si256(), ka = _mm256_set1_epi16(int16_t(256 - w)),
                  kb = _mm256_set1_epi16(int16_t(w)), round = _mm256_set1_epi16(128);
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(va, zero), ka),
                                 _mm256_mullo_epi16(_mm256_unpacklo_epi8(vb, zero), kb)),
                round),
            8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(va, zero), ka),
                                 _mm256_mullo_epi16(_mm256_unpackhi_epi8(vb, zero), kb)),
                round),
            8);
        // The unpacks split each 128-bit half separately and the pack joins them by the same
        // halves, so the bytes return to their places without a permute.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
    // The count done is a multiple of 32; the caller finishes the rest from there.
    return i;
}
}  // namespace
#define ZK_MIX_AVX2 1
#endif

// Weights are out of 256, so w must lie in 0 to 256: 0 gives a exactly and 256 gives b. With w =
// 64, bytes 100 and 200 give (19200 + 12800 + 128) >> 8 = 125. All three loops must do the same
// sum, or the result would vary with the processor and with a byte's position in the row.
void mix_rows(uint8_t* d, const uint8_t* a, const uint8_t* b, int w, size_t n) {
    const uint16_t wa = uint16_t(256 - w), wb = uint16_t(w);
    size_t i = 0;
#if defined(ZK_MIX_AVX2)
    // The AVX2 function is compiled for that instruction set whatever the build's flags, so it
    // must stay behind this run-time check. Each later loop carries on from i.
    if (detail::runs_kernel_level() >= 2) i = mix_rows_avx2(d, a, b, w, n);
#endif
#if defined(__SSE2__)
    // 16 bytes at a time in 16-bit lanes: 255 x 256 + 128 still fits.
    const __m128i zero = _mm_setzero_si128(), ka = _mm_set1_epi16(int16_t(wa)),
                  kb = _mm_set1_epi16(int16_t(wb)), round = _mm_set1_epi16(128);
    for (; i + 16 <= n; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        auto half = [&](__m128i x, __m128i y) {
            const __m128i s = _mm_add_epi16(_mm_mullo_epi16(x, ka), _mm_mullo_epi16(y, kb));
            return _mm_srli_epi16(_mm_add_epi16(s, round), 8);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        d[i] = uint8_t((uint32_t(a[i]) * wa + uint32_t(b[i]) * wb + 128) >> 8);
}

uint64_t image_hash(const Image& img) {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ULL;
    };
    // The size goes in first, so a 2 x 8 and a 4 x 4 picture with the same bytes are fed in
    // differently. Shifting takes the low byte first on any machine, whatever its byte order.
    for (int shift = 0; shift < 32; shift += 8)
        mix(uint8_t(uint32_t(img.w) >> shift));
    for (int shift = 0; shift < 32; shift += 8)
        mix(uint8_t(uint32_t(img.h) >> shift));
    for (uint8_t byte : img.rgba)
        mix(byte);
    return h;
}

}  // namespace zk

// The row-blending kernels and the tint over a row (see blend_rows.h). Each
// mode has a one-pixel form and, on SSE2, a four-pixel form that gives the
// same bytes.
//
// Index:
//   [SECTION] One pixel
//   [SECTION] Four pixels at a time
//   [SECTION] Blending a row
//   [SECTION] Blending the runs of a prepared frame
//   [SECTION] Tint and opacity over a row
#include "engine/render/blend_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace zk::detail {
namespace {

// ---------------------------------------------------------------------------
// [SECTION] One pixel
// ---------------------------------------------------------------------------

// One pixel of straight-alpha "over"; the destination may be transparent.
inline void over_pixel(uint8_t* d, const uint8_t* s) {
    int sa = s[3];
    if (sa == 0) return;
    int da = d[3];
    if (sa == 255 || da == 0) {
        std::memcpy(d, s, 4);
        return;
    }
    if (da == 255) {
        int ia = 255 - sa;
        d[0] = uint8_t(div255(s[0] * sa + d[0] * ia));
        d[1] = uint8_t(div255(s[1] * sa + d[1] * ia));
        d[2] = uint8_t(div255(s[2] * sa + d[2] * ia));
        return;
    }
    int ws = sa * 255, wd = da * (255 - sa), wt = ws + wd;
    for (int k = 0; k < 3; ++k)
        d[k] = uint8_t((s[k] * ws + d[k] * wd + wt / 2) / wt);
    d[3] = uint8_t((wt + 127) / 255);
}

inline void add_pixel(uint8_t* d, const uint8_t* s) {
    int sa = s[3];
    if (sa == 0) return;
    for (int k = 0; k < 3; ++k)
        d[k] = uint8_t(std::min(255, d[k] + div255(s[k] * sa)));
    d[3] = uint8_t(d[3] + div255(sa * (255 - d[3])));
}

inline void subtract_pixel(uint8_t* d, const uint8_t* s) {
    int sa = s[3];
    if (sa == 0) return;
    for (int k = 0; k < 3; ++k)
        d[k] = uint8_t(div255(d[k] * (255 - div255(s[k] * sa))));
}

// ---------------------------------------------------------------------------
// [SECTION] Four pixels at a time
// ---------------------------------------------------------------------------

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes. The results are the same bytes as
// the one-pixel forms above: x / 255 is rounded the same way.
struct Sse {
    __m128i zero = _mm_setzero_si128();
    __m128i c128 = _mm_set1_epi16(128);
    __m128i c255 = _mm_set1_epi16(255);
    __m128i alpha_bytes = _mm_set1_epi32(int(0xFF000000u));
    __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    __m128i colour_lanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);

    __m128i div255(__m128i x) const {
        x = _mm_add_epi16(x, c128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    }
    static __m128i broadcast_alpha(__m128i v16) {
        v16 = _mm_shufflelo_epi16(v16, _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_shufflehi_epi16(v16, _MM_SHUFFLE(3, 3, 3, 3));
    }
    // s over an opaque d: colour lerps by sa, alpha stays 255.
    __m128i over_half(__m128i s16, __m128i d16) const {
        __m128i a = broadcast_alpha(s16);
        s16 = _mm_or_si128(_mm_and_si128(s16, colour_lanes), alpha_lanes);
        __m128i x =
            _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a)));
        return div255(x);
    }
    bool all_opaque(__m128i d) const {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(d, alpha_bytes), alpha_bytes)) ==
               0xFFFF;
    }
    bool all_clear(__m128i s) const {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(s, alpha_bytes), zero)) == 0xFFFF;
    }
};
#endif

// ---------------------------------------------------------------------------
// [SECTION] Blending a row
// ---------------------------------------------------------------------------

void blend_normal(uint8_t* d, const uint8_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const Sse k;
    for (; i + 4 <= n; i += 4, d += 16, s += 16) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        if (k.all_clear(sv)) continue;
        if (k.all_opaque(sv)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sv);
            continue;
        }
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        if (!k.all_opaque(dv)) {
            for (int j = 0; j < 4; ++j)
                over_pixel(d + 4 * j, s + 4 * j);
            continue;
        }
        __m128i lo = k.over_half(_mm_unpacklo_epi8(sv, k.zero), _mm_unpacklo_epi8(dv, k.zero));
        __m128i hi = k.over_half(_mm_unpackhi_epi8(sv, k.zero), _mm_unpackhi_epi8(dv, k.zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i, d += 4, s += 4)
        over_pixel(d, s);
}

void blend_add(uint8_t* d, const uint8_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const Sse k;
    for (; i + 4 <= n; i += 4, d += 16, s += 16) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        if (k.all_clear(sv)) continue;
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        // Alpha lane of the source becomes 255 - da, so the product there is
        // sa (255 - da) / 255 and the saturating add gives da + sa (1 - da).
        __m128i sx =
            _mm_or_si128(_mm_andnot_si128(k.alpha_bytes, sv), _mm_andnot_si128(dv, k.alpha_bytes));
        auto half = [&](__m128i s8, __m128i sa8) {
            __m128i s16 = _mm_unpacklo_epi8(s8, k.zero);
            __m128i a16 = Sse::broadcast_alpha(_mm_unpacklo_epi8(sa8, k.zero));
            return k.div255(_mm_mullo_epi16(s16, a16));
        };
        __m128i lo = half(sx, sv);
        __m128i hi = half(_mm_unpackhi_epi64(sx, sx), _mm_unpackhi_epi64(sv, sv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_adds_epu8(dv, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; i < n; ++i, d += 4, s += 4)
        add_pixel(d, s);
}

void blend_subtract(uint8_t* d, const uint8_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const Sse k;
    for (; i + 4 <= n; i += 4, d += 16, s += 16) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        if (k.all_clear(sv)) continue;
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        if (k.all_opaque(sv)) {
            // An opaque source (the room light's shade): s a / 255 is s.
            auto half = [&](__m128i s16, __m128i d16) {
                __m128i t = _mm_and_si128(s16, k.colour_lanes);
                return k.div255(_mm_mullo_epi16(d16, _mm_sub_epi16(k.c255, t)));
            };
            __m128i lo = half(_mm_unpacklo_epi8(sv, k.zero), _mm_unpacklo_epi8(dv, k.zero));
            __m128i hi = half(_mm_unpackhi_epi8(sv, k.zero), _mm_unpackhi_epi8(dv, k.zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
            continue;
        }
        auto half = [&](__m128i s16, __m128i d16) {
            __m128i a = Sse::broadcast_alpha(s16);
            __m128i t = k.div255(_mm_mullo_epi16(_mm_and_si128(s16, k.colour_lanes), a));
            return k.div255(_mm_mullo_epi16(d16, _mm_sub_epi16(k.c255, t)));
        };
        __m128i lo = half(_mm_unpacklo_epi8(sv, k.zero), _mm_unpacklo_epi8(dv, k.zero));
        __m128i hi = half(_mm_unpackhi_epi8(sv, k.zero), _mm_unpackhi_epi8(dv, k.zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i, d += 4, s += 4)
        subtract_pixel(d, s);
}

void blend_subtract_clamp(uint8_t* d, const uint8_t* s, int n) {
    for (int i = 0; i < n; ++i, d += 4, s += 4) {
        int sa = s[3];
        if (sa == 0) continue;
        for (int k = 0; k < 3; ++k)
            d[k] = uint8_t(std::max(0, d[k] - div255(s[k] * sa)));
    }
}

float factor(BlendFactor f, float sk, float sa, float dk, float da, bool alpha_channel) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 1;
        case BlendFactor::SrcColour:
            return sk;
        case BlendFactor::InvSrcColour:
            return 1 - sk;
        case BlendFactor::SrcAlpha:
            return sa;
        case BlendFactor::InvSrcAlpha:
            return 1 - sa;
        case BlendFactor::DestAlpha:
            return da;
        case BlendFactor::InvDestAlpha:
            return 1 - da;
        case BlendFactor::DestColour:
            return dk;
        case BlendFactor::InvDestColour:
            return 1 - dk;
        case BlendFactor::SrcAlphaSaturate:
            return alpha_channel ? 1 : std::min(sa, 1 - da);
    }
    return 0;
}

void blend_custom(uint8_t* d, const uint8_t* s, int n, const BlendFactor* f) {
    constexpr float k = 1.0f / 255.0f;
    for (int i = 0; i < n; ++i, d += 4, s += 4) {
        float sa = s[3] * k, da = d[3] * k;
        uint8_t out[4];
        for (int c = 0; c < 4; ++c) {
            bool is_alpha = c == 3;
            float sc = s[c] * k, dc = d[c] * k;
            float fs = factor(f[is_alpha ? 2 : 0], sc, sa, dc, da, is_alpha);
            float fd = factor(f[is_alpha ? 3 : 1], sc, sa, dc, da, is_alpha);
            float v = sc * fs + dc * fd;
            out[c] = uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
        std::memcpy(d, out, 4);
    }
}

// blend_subtract with the widest kernels the processor has (below, with the
// other wide kernels).
void blend_subtract_best(uint8_t* d, const uint8_t* s, int n);

}  // namespace

void blend_row(BlendMode mode, const BlendFactor* factors, uint8_t* dst, const uint8_t* src,
               int n) {
    switch (mode) {
        case BlendMode::Normal:
            blend_normal(dst, src, n);
            break;
        case BlendMode::Add:
            blend_add(dst, src, n);
            break;
        case BlendMode::Subtract:
            blend_subtract_best(dst, src, n);
            break;
        case BlendMode::SubtractClamp:
            blend_subtract_clamp(dst, src, n);
            break;
        case BlendMode::Replace:
            std::memcpy(dst, src, size_t(n) * 4);
            break;
        case BlendMode::Custom:
            blend_custom(dst, src, n, factors);
            break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Blending the runs of a prepared frame
// ---------------------------------------------------------------------------
//
// Normal blending: opaque runs are copies; mixed runs over an opaque target
// are (s a + d (255 - a)) / 255 with s a stored; a target pixel that is not
// opaque takes the one-pixel form above, from the frame's straight pixels.
//
// Additive blending: d + s a / 255 per colour channel with s a / 255 stored,
// which is the one-pixel form whatever the target's alpha. The stored alpha
// is 0, so the saturating add leaves the target's alpha as it was; it is 255
// on the view, and where a row met a target pixel that is not opaque its
// alpha is worked out afterwards, once per pixel, as da + sa (1 - da).
//
// Each kernel has a plain loop, an SSE2 form (four pixels at a time) and an
// AVX2 form (eight), chosen once by what the processor has; all give the
// same bytes. Runs of a group or more end with one group that overlaps the
// one before it: worked out from the target as it was, before the groups
// before it are stored, and stored after them, so every pixel is blended
// once from its old value.

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZK_RUNS_AVX2 1
#define ZK_AVX2 [[gnu::target("avx2")]]
#endif

int machine_level() {
#if defined(ZK_RUNS_AVX2)
    if (__builtin_cpu_supports("avx2")) return 2;
#endif
#if defined(__SSE2__)
    return 1;
#else
    return 0;
#endif
}
int g_level = machine_level();

// ---- the target's alpha after an additive row
void add_fix_alpha(uint8_t* d, const uint8_t* s, int n) {
    for (int i = 0; i < n; ++i) {
        const int da = d[4 * i + 3];
        if (da != 255) d[4 * i + 3] = uint8_t(da + div255(s[4 * i + 3] * (255 - da)));
    }
}

// add_pixel with the stored s a / 255.
void add_span_plain(uint8_t* d, const uint8_t* pm, const uint8_t* s, int n) {
    for (int i = 0; i < n; ++i, d += 4, s += 4, pm += 4) {
        const int sa = s[3];
        if (sa == 0) continue;
        for (int c = 0; c < 3; ++c)
            d[c] = uint8_t(std::min(255, d[c] + pm[c]));
        if (d[3] != 255) d[3] = uint8_t(d[3] + div255(sa * (255 - d[3])));
    }
}

#if defined(__SSE2__)
inline __m128i load4(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
inline void store4(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}
inline bool alpha_all_255(__m128i v) {
    const __m128i a = _mm_set1_epi32(int(0xFF000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, a), a)) == 0xFFFF;
}
// x / 255 rounded, for 16-bit lanes up to 65407: (x + 128) 257 >> 16, the
// same value as the two-shift form.
inline __m128i div255_mul(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Opaque: the target is known to be opaque, so its alpha needs no watching.
template <bool Opaque>
void add_span_sse2(uint8_t* d, const uint8_t* pm, const uint8_t* s, int n) {
    if (n < 4) return add_span_plain(d, pm, s, n);
    const __m128i dl = load4(d + 4 * (n - 4));
    const __m128i last = _mm_adds_epu8(dl, load4(pm + 4 * (n - 4)));
    __m128i acc = dl;
    const int body = (n - 1) / 4 * 4;
    for (int i = 0; i < body; i += 4) {
        const __m128i dv = load4(d + 4 * i);
        if (!Opaque) acc = _mm_and_si128(acc, dv);
        store4(d + 4 * i, _mm_adds_epu8(dv, load4(pm + 4 * i)));
    }
    store4(d + 4 * (n - 4), last);
    if (!Opaque && !alpha_all_255(acc)) add_fix_alpha(d, s, n);
}

void copy_run_sse2(uint8_t* d, const uint8_t* s, int n) {
    if (n < 4) {
        std::memcpy(d, s, size_t(n) * 4);
        return;
    }
    const __m128i last = load4(s + 4 * (n - 4));
    for (int i = 0; i + 4 < n; i += 4)
        store4(d + 4 * i, load4(s + 4 * i));
    store4(d + 4 * (n - 4), last);
}

// Four mixed pixels over four opaque target pixels; false (nothing worked
// out) when a target pixel is not opaque.
template <bool Opaque>
inline bool over4_sse2(const uint8_t* d, const uint16_t* p, __m128i& out) {
    const __m128i dv = load4(d);
    if (!Opaque && !alpha_all_255(dv)) return false;
    const __m128i zero = _mm_setzero_si128();
    auto half = [](__m128i p16, __m128i d16) {
        __m128i ia = _mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3));
        ia = _mm_shufflehi_epi16(ia, _MM_SHUFFLE(3, 3, 3, 3));
        return div255_mul(_mm_add_epi16(p16, _mm_mullo_epi16(d16, ia)));
    };
    const __m128i lo = half(load4(p), _mm_unpacklo_epi8(dv, zero));
    const __m128i hi = half(load4(p + 8), _mm_unpackhi_epi8(dv, zero));
    out = _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(0xFF000000u)));
    return true;
}
#endif

// One mixed pixel; the target may be transparent.
inline void over_mixed_pixel(uint8_t* p, const uint16_t* pm, const uint8_t* s) {
    if (p[3] != 255) {
        over_pixel(p, s);
        return;
    }
    for (int c = 0; c < 3; ++c)
        p[c] = uint8_t(div255(pm[c] + p[c] * pm[3]));
}

void over_mixed_plain(uint8_t* d, const uint16_t* pm, const uint8_t* s, int n) {
    for (int i = 0; i < n; ++i)
        over_mixed_pixel(d + 4 * i, pm + 4 * i, s + 4 * i);
}

#if defined(__SSE2__)
template <bool Opaque>
void over_mixed_sse2(uint8_t* d, const uint16_t* pm, const uint8_t* s, int n) {
    if (n < 4) return over_mixed_plain(d, pm, s, n);
    __m128i last;
    const bool last_ok = over4_sse2<Opaque>(d + 4 * (n - 4), pm + 4 * (n - 4), last);
    const int body = (n - 1) / 4 * 4;
    for (int i = 0; i < body; i += 4) {
        __m128i v;
        if (over4_sse2<Opaque>(d + 4 * i, pm + 4 * i, v))
            store4(d + 4 * i, v);
        else
            over_mixed_plain(d + 4 * i, pm + 4 * i, s + 4 * i, 4);
    }
    if (last_ok)
        store4(d + 4 * (n - 4), last);
    else
        over_mixed_plain(d + 4 * body, pm + 4 * body, s + 4 * body, n - body);
}
#endif

#if defined(ZK_RUNS_AVX2)
ZK_AVX2 inline __m256i load8(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
ZK_AVX2 inline void store8(void* p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}
ZK_AVX2 inline bool alpha_all_255_8(__m256i v) {
    const __m256i a = _mm256_set1_epi32(int(0xFF000000u));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(v, a), a)) == -1;
}

// Eight pixels at a time where all eight sources are opaque (the room
// light's shade over the whole view): d (255 - s) / 255 per colour channel,
// alpha kept. Any other group of eight takes the four-pixel kernel.
ZK_AVX2 inline __m256i subtract_lanes_avx2(__m256i s16, __m256i d16) {
    const __m256i colour = _mm256_set1_epi64x(int64_t(0x0000FFFFFFFFFFFFull));
    __m256i x = _mm256_mullo_epi16(
        d16, _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_and_si256(s16, colour)));
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}
ZK_AVX2 void blend_subtract_avx2(uint8_t* d, const uint8_t* s, int n) {
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8, d += 32, s += 32) {
        const __m256i sv = load8(s);
        if (!alpha_all_255_8(sv)) {
            blend_subtract(d, s, 8);
            continue;
        }
        const __m256i dv = load8(d);
        const __m256i lo =
            subtract_lanes_avx2(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero));
        const __m256i hi =
            subtract_lanes_avx2(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero));
        store8(d, _mm256_packus_epi16(lo, hi));
    }
    blend_subtract(d, s, n - i);
}

template <bool Opaque>
ZK_AVX2 void add_span_avx2(uint8_t* d, const uint8_t* pm, const uint8_t* s, int n) {
    if (n < 8) return add_span_sse2<Opaque>(d, pm, s, n);
    const __m256i dl = load8(d + 4 * (n - 8));
    const __m256i last = _mm256_adds_epu8(dl, load8(pm + 4 * (n - 8)));
    __m256i acc = dl;
    const int body = (n - 1) / 8 * 8;
    for (int i = 0; i < body; i += 8) {
        const __m256i dv = load8(d + 4 * i);
        if (!Opaque) acc = _mm256_and_si256(acc, dv);
        store8(d + 4 * i, _mm256_adds_epu8(dv, load8(pm + 4 * i)));
    }
    store8(d + 4 * (n - 8), last);
    if (!Opaque && !alpha_all_255_8(acc)) add_fix_alpha(d, s, n);
}

ZK_AVX2 void copy_run_avx2(uint8_t* d, const uint8_t* s, int n) {
    if (n < 8) return copy_run_sse2(d, s, n);
    const __m256i last = load8(s + 4 * (n - 8));
    for (int i = 0; i + 8 < n; i += 8)
        store8(d + 4 * i, load8(s + 4 * i));
    store8(d + 4 * (n - 8), last);
}

// Four pixels' 16-bit lanes (r a, g a, b a, 255 - a) and the target's.
ZK_AVX2 inline __m256i over_lanes_avx2(__m256i p16, __m256i d16) {
    const __m256i ia = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3)),
                                              _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i x = _mm256_add_epi16(p16, _mm256_mullo_epi16(d16, ia));
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

template <bool Opaque>
ZK_AVX2 inline bool over8_avx2(const uint8_t* d, const uint16_t* p, __m256i& out) {
    if (!Opaque && !alpha_all_255_8(load8(d))) return false;
    const __m256i lo = over_lanes_avx2(
        load8(p), _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d))));
    const __m256i hi = over_lanes_avx2(
        load8(p + 16),
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16))));
    // The pack works within 128-bit halves: pixels 0 1 4 5 2 3 6 7, put back.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8);
    out = _mm256_or_si256(packed, _mm256_set1_epi32(int(0xFF000000u)));
    return true;
}

template <bool Opaque>
ZK_AVX2 void over_mixed_avx2(uint8_t* d, const uint16_t* pm, const uint8_t* s, int n) {
    if (n < 8) return over_mixed_sse2<Opaque>(d, pm, s, n);
    __m256i last;
    const bool last_ok = over8_avx2<Opaque>(d + 4 * (n - 8), pm + 4 * (n - 8), last);
    const int body = (n - 1) / 8 * 8;
    for (int i = 0; i < body; i += 8) {
        __m256i v;
        if (over8_avx2<Opaque>(d + 4 * i, pm + 4 * i, v))
            store8(d + 4 * i, v);
        else
            over_mixed_plain(d + 4 * i, pm + 4 * i, s + 4 * i, 8);
    }
    if (last_ok)
        store8(d + 4 * (n - 8), last);
    else
        over_mixed_plain(d + 4 * body, pm + 4 * body, s + 4 * body, n - body);
}
#endif

// The kernels of each level, for the row walks below; each level's walk is
// compiled as one function with its kernels inlined.
struct KernelsPlain {
    static void add_span(uint8_t* d, const uint8_t* pm, const uint8_t* s, int n) {
        add_span_plain(d, pm, s, n);
    }
    static void copy(uint8_t* d, const uint8_t* s, int n) { std::memcpy(d, s, size_t(n) * 4); }
    static void over_mixed(uint8_t* d, const uint16_t* pm, const uint8_t* s, int n) {
        over_mixed_plain(d, pm, s, n);
    }
};
#if defined(__SSE2__)
template <bool Opaque>
struct KernelsSse2 {
    static void add_span(uint8_t* d, const uint8_t* pm, const uint8_t* s, int n) {
        add_span_sse2<Opaque>(d, pm, s, n);
    }
    static void copy(uint8_t* d, const uint8_t* s, int n) { copy_run_sse2(d, s, n); }
    static void over_mixed(uint8_t* d, const uint16_t* pm, const uint8_t* s, int n) {
        over_mixed_sse2<Opaque>(d, pm, s, n);
    }
};
#endif
#if defined(ZK_RUNS_AVX2)
template <bool Opaque>
struct KernelsAvx2 {
    ZK_AVX2 static void add_span(uint8_t* d, const uint8_t* pm, const uint8_t* s, int n) {
        add_span_avx2<Opaque>(d, pm, s, n);
    }
    ZK_AVX2 static void copy(uint8_t* d, const uint8_t* s, int n) { copy_run_avx2(d, s, n); }
    ZK_AVX2 static void over_mixed(uint8_t* d, const uint16_t* pm, const uint8_t* s, int n) {
        over_mixed_avx2<Opaque>(d, pm, s, n);
    }
};
#endif

template <class K>
inline void runs_normal(uint8_t* dst, size_t dst_stride, const FrameRuns& fr,
                        const uint8_t* straight, size_t src_stride, int y, int rows, int x0,
                        int x1) {
    const FrameRuns::Run* const all = fr.runs.data();
    const uint32_t* first = fr.row_first.data() + y;
    const uint16_t* over = fr.over.data();
    for (int row = 0; row < rows; ++row, dst += dst_stride, straight += src_stride) {
        const FrameRuns::Run* r = all + first[row];
        const FrameRuns::Run* const end = all + first[row + 1];
        for (; r != end; ++r) {
            if (r->x0 >= x1) break;
            const int a = std::max(int(r->x0), x0), b = std::min(int(r->x1), x1);
            if (a >= b) continue;
            uint8_t* d = dst + 4 * (a - x0);
            const uint8_t* s = straight + 4 * a;
            const int n = b - a;
            if (r->mixed == FrameRuns::kOpaque)
                K::copy(d, s, n);
            else if (n < 4)  // short pieces (small sprites, cut runs) go straight to the loop
                over_mixed_plain(d, over + (size_t(r->mixed) + size_t(a - r->x0)) * 4, s, n);
            else
                K::over_mixed(d, over + (size_t(r->mixed) + size_t(a - r->x0)) * 4, s, n);
        }
    }
}

template <class K>
inline void runs_add(uint8_t* dst, size_t dst_stride, const FrameRuns& fr, const uint8_t* straight,
                     size_t src_stride, int y, int rows, int x0, int x1) {
    const size_t pm_stride = size_t(fr.w) * 4;
    const uint8_t* pm = fr.add.data() + size_t(y) * pm_stride;
    const FrameRuns::Span* span = fr.add_span.data() + y;
    for (int row = 0; row < rows;
         ++row, dst += dst_stride, straight += src_stride, pm += pm_stride, ++span) {
        const int a = std::max(int(span->x0), x0), b = std::min(int(span->x1), x1);
        if (a >= b) continue;
        if (b - a < 4)
            add_span_plain(dst + 4 * (a - x0), pm + 4 * a, straight + 4 * a, b - a);
        else
            K::add_span(dst + 4 * (a - x0), pm + 4 * a, straight + 4 * a, b - a);
    }
}

// Each level's walks, with blend_runs's parameters.
#define ZK_RUNS_ARGS                                                               \
    uint8_t *dst, size_t dst_stride, const FrameRuns &fr, const uint8_t *straight, \
        size_t src_stride, int y, int rows, int x0, int x1
#define ZK_RUNS_PASS dst, dst_stride, fr, straight, src_stride, y, rows, x0, x1
[[gnu::flatten]] void runs_normal_plain(ZK_RUNS_ARGS) {
    runs_normal<KernelsPlain>(ZK_RUNS_PASS);
}
[[gnu::flatten]] void runs_add_plain(ZK_RUNS_ARGS) {
    runs_add<KernelsPlain>(ZK_RUNS_PASS);
}
#if defined(__SSE2__)
template <bool Opaque>
[[gnu::flatten]] void runs_normal_sse2(ZK_RUNS_ARGS) {
    runs_normal<KernelsSse2<Opaque>>(ZK_RUNS_PASS);
}
template <bool Opaque>
[[gnu::flatten]] void runs_add_sse2(ZK_RUNS_ARGS) {
    runs_add<KernelsSse2<Opaque>>(ZK_RUNS_PASS);
}
#endif
#if defined(ZK_RUNS_AVX2)
template <bool Opaque>
ZK_AVX2 [[gnu::flatten]] void runs_normal_avx2(ZK_RUNS_ARGS) {
    runs_normal<KernelsAvx2<Opaque>>(ZK_RUNS_PASS);
}
template <bool Opaque>
ZK_AVX2 [[gnu::flatten]] void runs_add_avx2(ZK_RUNS_ARGS) {
    runs_add<KernelsAvx2<Opaque>>(ZK_RUNS_PASS);
}
#endif

void blend_subtract_best(uint8_t* d, const uint8_t* s, int n) {
#if defined(ZK_RUNS_AVX2)
    if (g_level >= 2) {
        blend_subtract_avx2(d, s, n);
        return;
    }
#endif
    blend_subtract(d, s, n);
}

}  // namespace

int runs_kernel_level() {
    return g_level;
}

void set_runs_kernel_level(int level) {
    g_level = std::clamp(level, 0, machine_level());
}

void blend_runs(bool additive, bool dst_opaque, ZK_RUNS_ARGS) {
#if defined(ZK_RUNS_AVX2)
    if (g_level >= 2) {
        if (dst_opaque)
            return additive ? runs_add_avx2<true>(ZK_RUNS_PASS)
                            : runs_normal_avx2<true>(ZK_RUNS_PASS);
        return additive ? runs_add_avx2<false>(ZK_RUNS_PASS)
                        : runs_normal_avx2<false>(ZK_RUNS_PASS);
    }
#endif
#if defined(__SSE2__)
    if (g_level >= 1) {
        if (dst_opaque)
            return additive ? runs_add_sse2<true>(ZK_RUNS_PASS)
                            : runs_normal_sse2<true>(ZK_RUNS_PASS);
        return additive ? runs_add_sse2<false>(ZK_RUNS_PASS)
                        : runs_normal_sse2<false>(ZK_RUNS_PASS);
    }
#endif
    return additive ? runs_add_plain(ZK_RUNS_PASS) : runs_normal_plain(ZK_RUNS_PASS);
}
#undef ZK_RUNS_ARGS
#undef ZK_RUNS_PASS

// ---------------------------------------------------------------------------
// [SECTION] Tint and opacity over a row
// ---------------------------------------------------------------------------

void modulate_span(uint8_t* p, int n, const Rgba& c) {
    int i = 0;
#if defined(__SSE2__)
    const Sse k;
    const __m128i m = _mm_set_epi16(c.a, c.b, c.g, c.r, c.a, c.b, c.g, c.r);
    for (; i + 4 <= n; i += 4, p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i lo = k.div255(_mm_mullo_epi16(_mm_unpacklo_epi8(v, k.zero), m));
        __m128i hi = k.div255(_mm_mullo_epi16(_mm_unpackhi_epi8(v, k.zero), m));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i, p += 4) {
        p[0] = uint8_t(div255(p[0] * c.r)), p[1] = uint8_t(div255(p[1] * c.g));
        p[2] = uint8_t(div255(p[2] * c.b)), p[3] = uint8_t(div255(p[3] * c.a));
    }
}

}  // namespace zk::detail

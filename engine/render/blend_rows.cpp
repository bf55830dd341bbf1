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
            blend_subtract(dst, src, n);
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
// Opaque runs are copies (normal) or one saturating add (additive: for an
// opaque pixel d + s a / 255 is d + s, and the target's alpha ends at 255
// either way). Mixed runs over an opaque target are (s a + d (255 - a)) / 255
// with s a stored (normal), or d + s a / 255 with s a / 255 stored
// (additive); a target pixel that is not opaque takes the one-pixel forms
// above, from the frame's straight pixels.

namespace {

// Runs of four pixels or more end with one group of four that overlaps the
// one before it: worked out from the target as it was, before the groups
// before it are stored, and stored after them, so every pixel is blended
// once from its old value.
template <class Group, class One>
[[gnu::always_inline]] inline void run_by_groups(uint8_t* d, int n, Group group, One one) {
    int i = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        __m128i last;
        const bool last_ok = group(n - 4, last);
        const int body = (n - 1) / 4 * 4;  // the groups before the last one
        for (; i < body; i += 4) {
            __m128i v;
            if (group(i, v))
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), v);
            else
                for (int j = 0; j < 4; ++j)
                    one(i + j);
        }
        if (last_ok) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * (n - 4)), last);
            return;
        }
    }
#endif
    for (; i < n; ++i)
        one(i);
}

void add_opaque_run(uint8_t* d, const uint8_t* s, int n) {
#if defined(__SSE2__)
    auto group = [&](int i, __m128i& out) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        out = _mm_adds_epu8(dv, sv);
        return true;
    };
#else
    auto group = [](int, int&) { return false; };
#endif
    run_by_groups(d, n, group, [&](int i) {
        for (int k = 0; k < 3; ++k)
            d[4 * i + k] = uint8_t(std::min(255, d[4 * i + k] + s[4 * i + k]));
        d[4 * i + 3] = 255;
    });
}

void add_mixed_run(uint8_t* d, const uint8_t* pm, const uint8_t* s, int n) {
#if defined(__SSE2__)
    const Sse k;
    auto group = [&](int i, __m128i& out) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        if (!k.all_opaque(dv)) return false;
        out = _mm_adds_epu8(dv, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pm + 4 * i)));
        return true;
    };
#else
    auto group = [](int, int&) { return false; };
#endif
    run_by_groups(d, n, group, [&](int i) {
        uint8_t* p = d + 4 * i;
        if (p[3] != 255) {
            add_pixel(p, s + 4 * i);
            return;
        }
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(std::min(255, p[c] + pm[4 * i + c]));
    });
}

void over_mixed_run(uint8_t* d, const uint16_t* pm, const uint8_t* s, int n) {
#if defined(__SSE2__)
    const Sse k;
    // Lanes r a, g a, b a, 255 - a: the last broadcast is the target's
    // weight; the alpha lane's result is replaced by 255.
    auto half = [&](__m128i p16, __m128i d16) {
        __m128i ia = Sse::broadcast_alpha(p16);
        return k.div255(_mm_add_epi16(p16, _mm_mullo_epi16(d16, ia)));
    };
    auto group = [&](int i, __m128i& out) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        if (!k.all_opaque(dv)) return false;
        const uint16_t* p = pm + 4 * i;
        __m128i lo = half(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                          _mm_unpacklo_epi8(dv, k.zero));
        __m128i hi = half(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)),
                          _mm_unpackhi_epi8(dv, k.zero));
        out = _mm_or_si128(_mm_packus_epi16(lo, hi), k.alpha_bytes);
        return true;
    };
#else
    auto group = [](int, int&) { return false; };
#endif
    run_by_groups(d, n, group, [&](int i) {
        uint8_t* p = d + 4 * i;
        if (p[3] != 255) {
            over_pixel(p, s + 4 * i);
            return;
        }
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(div255(pm[4 * i + c] + p[c] * pm[4 * i + 3]));
    });
}

}  // namespace

namespace {
template <bool kAdditive>
void blend_runs_rows(uint8_t* dst, size_t dst_stride, const FrameRuns& fr, const uint8_t* straight,
                     size_t src_stride, int y, int rows, int x0, int x1) {
    const FrameRuns::Run* const all = fr.runs.data();
    const uint32_t* first = fr.row_first.data() + y;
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
            if (r->mixed == FrameRuns::kOpaque) {
                if (kAdditive)
                    add_opaque_run(d, s, n);
                else
                    std::memcpy(d, s, size_t(n) * 4);
                continue;
            }
            const size_t k = (size_t(r->mixed) + size_t(a - r->x0)) * 4;
            if (kAdditive)
                add_mixed_run(d, fr.add.data() + k, s, n);
            else
                over_mixed_run(d, fr.over.data() + k, s, n);
        }
    }
}
}  // namespace

void blend_runs(bool additive, uint8_t* dst, size_t dst_stride, const FrameRuns& fr,
                const uint8_t* straight, size_t src_stride, int y, int rows, int x0, int x1) {
    if (additive)
        blend_runs_rows<true>(dst, dst_stride, fr, straight, src_stride, y, rows, x0, x1);
    else
        blend_runs_rows<false>(dst, dst_stride, fr, straight, src_stride, y, rows, x0, x1);
}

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

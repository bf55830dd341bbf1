#include "engine/render/renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/font.h"
#include "engine/render/report.h"
#include "engine/render/utf8.h"

// Index:
//   [SECTION] Pixel arithmetic
//   [SECTION] Blending a row
//   [SECTION] State, targets and transforms
//   [SECTION] Quads: the fast copy and the general inverse-mapped path
//   [SECTION] Triangles
//   [SECTION] Sprite, surface and shape entry points
//   [SECTION] Text

namespace zk {

// ---------------------------------------------------------------------------
// [SECTION] Pixel arithmetic
// ---------------------------------------------------------------------------
namespace {

// x / 255 rounded to nearest, exact for 0 <= x <= 65535.
inline int div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint8_t alpha_byte(double alpha) {
    if (!(alpha > 0)) return 0;  // also catches NaN
    if (alpha >= 1) return 255;
    return uint8_t(std::lround(alpha * 255.0));
}

inline int clampi(int v, int lo, int hi) {
    return std::max(lo, std::min(v, hi));
}

constexpr double kFix = 4294967296.0;  // 32.32 fixed point for stepping through a part

// floor and ceil without a library call, for values that may be huge or
// not finite (they come out clamped to +-2^52).
inline double ffloor(double v) {
    if (!(v > -4.5e15)) return -4.5e15;
    if (!(v < 4.5e15)) return 4.5e15;
    double t = double(int64_t(v));
    return t > v ? t - 1 : t;
}
inline double fceil(double v) {
    if (!(v > -4.5e15)) return -4.5e15;
    if (!(v < 4.5e15)) return 4.5e15;
    double t = double(int64_t(v));
    return t < v ? t + 1 : t;
}
// To 32.32 fixed point, rounded down; callers keep |v| well below 2^31.
inline int64_t to_fix(double v) {
    double t = v * kFix;
    if (!(t > -9e18)) return int64_t(-9e18);
    if (!(t < 9e18)) return int64_t(9e18);
    int64_t i = int64_t(t);
    return double(i) > t ? i - 1 : i;
}

// Narrows the pixel range [lo, hi) to the pixels X whose centres give
// 0 <= u0 + du (X + 0.5) < w. The bounds come from the reciprocal of du and
// are then settled by testing the end pixels exactly, so a pixel centre that
// lies exactly on the part's edge is decided the same way as everywhere else.
[[gnu::always_inline]] inline void solve_span(double u0, double du, double inv_du, double w,
                                              double& lo, double& hi) {
    if (du == 0) {
        if (!(u0 >= 0 && u0 < w)) hi = lo;
        return;
    }
    auto inside = [&](double X) {
        double u = u0 + du * (X + 0.5);
        return u >= 0 && u < w;
    };
    double a, b;  // [a, b): the pixels inside
    if (du > 0) {
        a = fceil((0 - u0) * inv_du - 0.5);
        b = fceil((w - u0) * inv_du - 0.5);
    } else {
        a = ffloor((w - u0) * inv_du - 0.5) + 1;
        b = ffloor((0 - u0) * inv_du - 0.5) + 1;
    }
    a = std::max(a, lo - 1), b = std::min(b, hi + 1);
    if (a >= b) {
        hi = lo;
        return;
    }
    for (int k = 0; k < 2 && inside(a - 1); ++k)
        a -= 1;
    while (a < b && !inside(a))
        a += 1;
    for (int k = 0; k < 2 && inside(b); ++k)
        b += 1;
    while (b > a && !inside(b - 1))
        b -= 1;
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Corner colours blended at (fu, fv) in 0..1, corners tl, tr, br, bl.
inline void bilerp_corners(const Rgba* c, float fu, float fv, float out[4]) {
    const uint8_t* p[4] = {&c[0].r, &c[1].r, &c[2].r, &c[3].r};
    for (int k = 0; k < 4; ++k) {
        float top = p[0][k] + (p[1][k] - p[0][k]) * fu;
        float bottom = p[3][k] + (p[2][k] - p[3][k]) * fu;
        out[k] = top + (bottom - top) * fv;
    }
}

// Where along a part of n source units a pixel centre at u falls, so that
// the first and last pixel take the corner colours exactly.
inline float corner_fraction(double u, double n) {
    if (n <= 1) return 0.5f;
    double f = (u - 0.5) / (n - 1);
    return float(f < 0 ? 0 : (f > 1 ? 1 : f));
}

// Smooth sampling at 32.32 fixed-point part coordinates (U, V), edges
// clamped. Opaque neighbourhoods, the usual case, take a plain weighted mean;
// partly transparent ones are weighted by alpha so that clear texels do not
// bleed their (meaningless) colour into the edge.
[[gnu::always_inline]] inline void sample_bilinear(const uint8_t* base, size_t stride, int iwm,
                                                   int ihm, int64_t U, int64_t V, uint8_t* texel) {
    constexpr int64_t half = int64_t(1) << 31;
    int64_t su = U - half, sv = V - half;
    int ua = int(su >> 32), va = int(sv >> 32);
    int fx = int((su >> 24) & 0xFF), fy = int((sv >> 24) & 0xFF);
    int ub = clampi(ua + 1, 0, iwm), vb = clampi(va + 1, 0, ihm);
    ua = clampi(ua, 0, iwm), va = clampi(va, 0, ihm);
    const uint8_t* ra = base + size_t(va) * stride;
    const uint8_t* rb = base + size_t(vb) * stride;
    const uint8_t* t00 = ra + ua * 4;
    const uint8_t* t10 = ra + ub * 4;
    const uint8_t* t01 = rb + ua * 4;
    const uint8_t* t11 = rb + ub * 4;
    const int w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy);
    const int w01 = (256 - fx) * fy, w11 = fx * fy;
    if ((t00[3] & t10[3] & t01[3] & t11[3]) == 255) {
        for (int k = 0; k < 3; ++k)
            texel[k] = uint8_t(
                (uint32_t(t00[k] * w00 + t10[k] * w10 + t01[k] * w01 + t11[k] * w11) + 32768u) >>
                16);
        texel[3] = 255;
        return;
    }
    uint64_t a00 = uint64_t(w00) * t00[3], a10 = uint64_t(w10) * t10[3];
    uint64_t a01 = uint64_t(w01) * t01[3], a11 = uint64_t(w11) * t11[3];
    uint64_t at = a00 + a10 + a01 + a11;
    if (at == 0) {
        texel[0] = texel[1] = texel[2] = texel[3] = 0;
        return;
    }
    for (int k = 0; k < 3; ++k)
        texel[k] =
            uint8_t((a00 * t00[k] + a10 * t10[k] + a01 * t01[k] + a11 * t11[k] + at / 2) / at);
    texel[3] = uint8_t((at + 32768) >> 16);
}

// The corner colours at (fu, fv), rounded, tl tr br bl.
struct CornerBlend {
#if defined(__SSE2__)
    __m128 c0, d01, c3, d32;
    explicit CornerBlend(const Rgba* c) {
        auto v = [](const Rgba& p) { return _mm_set_ps(p.a, p.b, p.g, p.r); };
        c0 = v(c[0]), c3 = v(c[3]);
        d01 = _mm_sub_ps(v(c[1]), c0), d32 = _mm_sub_ps(v(c[2]), c3);
    }
    Rgba at(float fu, float fv) const {
        __m128 u = _mm_set1_ps(fu), w = _mm_set1_ps(fv);
        __m128 top = _mm_add_ps(c0, _mm_mul_ps(d01, u));
        __m128 bottom = _mm_add_ps(c3, _mm_mul_ps(d32, u));
        __m128 c = _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bottom, top), w));
        __m128i i = _mm_cvttps_epi32(_mm_add_ps(c, _mm_set1_ps(0.5f)));
        i = _mm_packs_epi32(i, i);
        i = _mm_packus_epi16(i, i);
        uint32_t bits = uint32_t(_mm_cvtsi128_si32(i));
        return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    }
#else
    const Rgba* c;
    explicit CornerBlend(const Rgba* corners) : c(corners) {}
    Rgba at(float fu, float fv) const {
        float col[4];
        bilerp_corners(c, fu, fv, col);
        return {uint8_t(col[0] + 0.5f), uint8_t(col[1] + 0.5f), uint8_t(col[2] + 0.5f),
                uint8_t(col[3] + 0.5f)};
    }
#endif
};

// ---------------------------------------------------------------------------
// [SECTION] Blending a row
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

// Source pixel after the tint (straight colour) and the draw's opacity; with
// the flash effect the opacity is the white amount instead and the texel
// keeps its own alpha.
inline void modulate(const uint8_t* t, const Rgba& c, bool flash, uint8_t* out) {
    int r = t[0], g = t[1], b = t[2];
    if (c.r != 255 || c.g != 255 || c.b != 255) {
        r = div255(r * c.r), g = div255(g * c.g), b = div255(b * c.b);
    }
    if (flash) {
        r += div255((255 - r) * c.a), g += div255((255 - g) * c.a), b += div255((255 - b) * c.a);
        out[3] = t[3];
    } else {
        out[3] = uint8_t(c.a == 255 ? t[3] : div255(t[3] * c.a));
    }
    out[0] = uint8_t(r), out[1] = uint8_t(g), out[2] = uint8_t(b);
}

// modulate() over a row, in place, without the flash: colour and alpha
// multiplied by the tint and opacity, four pixels at a time where possible.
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

}  // namespace

void Renderer::blend_span(uint8_t* dst, const uint8_t* src, int n) const {
    switch (blend_) {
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
            blend_custom(dst, src, n, factors_);
            break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] State, targets and transforms
// ---------------------------------------------------------------------------

Renderer::Renderer(Surface* base_target) : base_(base_target), target_(base_target) {}

void Renderer::set_base_target(Surface* base_target) {
    base_ = base_target;
    if (targets_.empty())
        target_ = base_target;
    else
        targets_.front().target = base_target;
}

void Renderer::reset_state() {
    colour_ = kWhite;
    alpha_ = 1.0;
    blend_ = BlendMode::Normal;
    bilinear_ = false;
    shader_ = nullptr;
    world_ = Affine();
    world_stack_.clear();
    halign_ = HAlign::Left;
    valign_ = VAlign::Top;
}

void Renderer::set_alpha(double alpha) {
    alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
}

void Renderer::set_blend(BlendMode mode) {
    // BlendMode::Custom here reuses the factors set last (at first: ordinary
    // src-alpha blending).
    blend_ = mode;
}

void Renderer::set_blend_factors(BlendFactor src, BlendFactor dst) {
    set_blend_factors(src, dst, src, dst);
}

void Renderer::set_blend_factors(BlendFactor src, BlendFactor dst, BlendFactor src_alpha,
                                 BlendFactor dst_alpha) {
    factors_[0] = src, factors_[1] = dst, factors_[2] = src_alpha, factors_[3] = dst_alpha;
    blend_ = BlendMode::Custom;
}

void Renderer::push_target(Surface& target) {
    targets_.push_back({target_, clip_, has_clip_, camera_x_, camera_y_});
    target_ = &target;
    has_clip_ = false;
    camera_x_ = camera_y_ = 0;
}

void Renderer::pop_target() {
    assert(!targets_.empty() && "pop_target without push_target");
    if (targets_.empty()) {
        render_report("pop_target without a pushed target");
        return;
    }
    const TargetState& s = targets_.back();
    target_ = s.target, clip_ = s.clip, has_clip_ = s.has_clip;
    camera_x_ = s.camera_x, camera_y_ = s.camera_y;
    targets_.pop_back();
}

void Renderer::set_camera(double x, double y) {
    camera_x_ = std::isfinite(x) ? x : 0;
    camera_y_ = std::isfinite(y) ? y : 0;
}

void Renderer::set_clip(const PixelRect& rect) {
    clip_ = rect;
    has_clip_ = true;
}

void Renderer::reset_clip() {
    has_clip_ = false;
}

PixelRect Renderer::clip() const {
    if (!target_) return {};
    return has_clip_ ? intersect(clip_, target_->bounds()) : target_->bounds();
}

void Renderer::transform_push() {
    world_stack_.push_back(world_);
}

void Renderer::transform_pop() {
    assert(!world_stack_.empty() && "transform_pop without transform_push");
    if (world_stack_.empty()) {
        render_report("transform_pop on an empty stack");
        return;
    }
    world_ = world_stack_.back();
    world_stack_.pop_back();
}

Affine Renderer::to_target() const {
    Affine m = world_;
    m.tx -= camera_x_;
    m.ty -= camera_y_;
    return m;
}

void Renderer::clear(Colour c, double alpha) {
    if (target_) target_->clear(c, alpha);
}

Renderer::Corners Renderer::make_corners(const CornerColours& cc, double alpha) const {
    Corners k;
    uint8_t a = alpha_byte(alpha);
    for (int i = 0; i < 4; ++i)
        k.c[i] = {cc.c[i].r, cc.c[i].g, cc.c[i].b, a};
    k.uniform = k.c[1] == k.c[0] && k.c[2] == k.c[0] && k.c[3] == k.c[0];
    return k;
}

Renderer::Corners Renderer::make_corners(Colour c, double alpha) const {
    Corners k;
    uint8_t a = alpha_byte(alpha);
    for (auto& x : k.c)
        x = {c.r, c.g, c.b, a};
    return k;
}

// ---------------------------------------------------------------------------
// [SECTION] Quads: the fast copy and the general inverse-mapped path
// ---------------------------------------------------------------------------

void Renderer::draw_quad(const Quad& q, const Affine& place, const Corners& colours) {
    if (!target_ || !target_->exists()) return;
    if (!(q.w > 0 && q.h > 0) || q.w > 1e9 || q.h > 1e9) return;
    Affine m = place.then(to_target());
    if (!m.is_finite()) return;
    bool flash = shader_ && shader_->effect() == ShaderEffect::Flash;
    bool effect = shader_ && !flash && q.kind == QuadKind::Texture;
    if (!flash && blend_ != BlendMode::Replace && blend_ != BlendMode::Custom &&
        colours.c[0].a == 0 && colours.c[1].a == 0 && colours.c[2].a == 0 && colours.c[3].a == 0)
        return;  // fully transparent: no visible change in these modes
    // An unturned, unscaled picture is a copy of rows. With point sampling a
    // fractional position lands exactly like the position rounded at .5 down,
    // so that case is a copy too (bilinear sampling only at whole pixels).
    if (q.kind == QuadKind::Texture && colours.uniform && !effect && m.is_translation() &&
        (!bilinear_ || (m.tx == ffloor(m.tx) && m.ty == ffloor(m.ty)))) {
        if (std::fabs(m.tx) > 1e9 || std::fabs(m.ty) > 1e9) return;
        quad_blit(q, int(fceil(m.tx - 0.5)), int(fceil(m.ty - 0.5)), colours);
        return;
    }
    quad_general(q, m, colours);
}

void Renderer::quad_blit(const Quad& q, int dx, int dy, const Corners& colours) {
    int w = int(q.w), h = int(q.h);
    PixelRect dst = intersect({dx, dy, w, h}, clip());
    if (dst.empty()) return;
    int sx = q.left + (dst.x - dx), sy = q.top + (dst.y - dy);
    const Rgba& c = colours.c[0];
    bool flash = shader_ && shader_->effect() == ShaderEffect::Flash;
    bool plain = !flash && c == Rgba{255, 255, 255, 255};
    Image& out = target_->image();
    if (!plain) span_.resize(size_t(dst.w) * 4);
    for (int r = 0; r < dst.h; ++r) {
        const uint8_t* src = q.img->at(sx, sy + r);
        uint8_t* d = out.at(dst.x, dst.y + r);
        if (plain) {
            blend_span(d, src, dst.w);
            continue;
        }
        uint8_t* o = span_.data();
        if (flash) {
            for (int i = 0; i < dst.w; ++i)
                modulate(src + 4 * i, c, flash, o + 4 * i);
        } else {
            std::memcpy(o, src, size_t(dst.w) * 4);
            modulate_span(o, dst.w, c);
        }
        blend_span(d, o, dst.w);
    }
}

void Renderer::quad_general(const Quad& q, const Affine& m, const Corners& colours) {
    double det = m.determinant();
    if (!(std::fabs(det) > 1e-12)) return;
    Affine inv = m.inverse();
    if (!inv.is_finite()) return;

    PixelRect cl = clip();
    if (cl.empty()) return;
    Point p[4] = {m.apply(0, 0), m.apply(q.w, 0), m.apply(q.w, q.h), m.apply(0, q.h)};
    double minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
    for (const Point& pt : p) {
        minx = std::min(minx, pt.x), maxx = std::max(maxx, pt.x);
        miny = std::min(miny, pt.y), maxy = std::max(maxy, pt.y);
    }
    // Pixel rows and columns the quad can touch, clipped before any loop.
    double fx0 = std::max(double(cl.x), ffloor(minx));
    double fx1 = std::min(double(cl.x + cl.w), fceil(maxx) + 1);
    double fy0 = std::max(double(cl.y), ffloor(miny));
    double fy1 = std::min(double(cl.y + cl.h), fceil(maxy) + 1);
    if (fx0 >= fx1 || fy0 >= fy1) return;
    int y0 = int(fy0), y1 = int(fy1);

    const bool flash = shader_ && shader_->effect() == ShaderEffect::Flash;
    const bool wave =
        shader_ && shader_->effect() == ShaderEffect::Wave && q.kind == QuadKind::Texture;
    const bool magic =
        shader_ && shader_->effect() == ShaderEffect::Magic && q.kind == QuadKind::Texture;
    const bool texture = q.kind == QuadKind::Texture;
    const bool disc = q.kind == QuadKind::Disc || q.kind == QuadKind::Ring;
    const bool gradient = !colours.uniform;
    const int iw = texture ? int(q.w) : 1, ih = texture ? int(q.h) : 1;

    // Effect tables: per source column and per source row, so that the sines
    // are worked out once per draw rather than per pixel.
    float colour_wave = 0;
    if (wave || magic) {
        constexpr float two_pi = float(2 * std::numbers::pi);
        table_a_.assign(size_t(ih), 0.0f);
        table_b_.assign(size_t(iw), 0.0f);
        table_c_.assign(size_t(iw) * 3, 0.0f);
        table_d_.assign(size_t(ih) * 3, 0.0f);
        if (wave) {
            // u_fTime: one wave cycle per unit; u_vPower: strength as a fraction
            // of the picture; u_fColorWave: how much the brightness ripples.
            float t = shader_->uniform(0)[0];
            colour_wave = std::clamp(shader_->uniform(1)[0], 0.0f, 1.0f);
            auto power = shader_->uniform(2);
            for (int r = 0; r < ih; ++r) {
                float fr = (r + 0.5f) / float(ih);
                table_a_[size_t(r)] = power[0] * float(iw) * std::sin(two_pi * (2 * fr + t));
                float b = two_pi * (3 * fr - t);
                table_d_[size_t(r) * 3] = std::cos(b);
                table_d_[size_t(r) * 3 + 1] = std::sin(b);
            }
            for (int c = 0; c < iw; ++c) {
                float fc = (c + 0.5f) / float(iw);
                table_b_[size_t(c)] = power[1] * float(ih) * std::sin(two_pi * (3 * fc + t));
                float a = two_pi * 2 * fc;
                table_c_[size_t(c) * 3] = std::sin(a);
                table_c_[size_t(c) * 3 + 1] = std::cos(a);
            }
        } else {
            // u_fTime in radians: a band of light sweeping diagonally, fine
            // shimmer on it and a slow pulse; all multiples of time are whole
            // halves so the look does not jump when the caller wraps at 360 pi.
            const double t = shader_->uniform(0)[0], tau = 2 * std::numbers::pi;
            for (int c = 0; c < iw; ++c) {
                double fc = (c + 0.5) / iw, a = tau * 1.5 * fc;
                table_c_[size_t(c) * 3] = float(std::sin(a));
                table_c_[size_t(c) * 3 + 1] = float(std::cos(a));
                table_c_[size_t(c) * 3 + 2] = float(std::sin(tau * 7 * fc + 3 * t));
            }
            for (int r = 0; r < ih; ++r) {
                double fr = (r + 0.5) / ih, b = tau * fr - 2 * t;
                table_d_[size_t(r) * 3] = float(std::cos(b));
                table_d_[size_t(r) * 3 + 1] = float(std::sin(b));
                table_d_[size_t(r) * 3 + 2] = float(std::sin(tau * 9 * fr - 2 * t));
            }
            colour_wave = float(0.8 + 0.2 * std::sin(1.5 * t));  // the pulse
        }
    }

    const Image* img = q.img;
    const int64_t dU = to_fix(inv.a), dV = to_fix(inv.b);
    const double inv_du = inv.a != 0 ? 1 / inv.a : 0, inv_dv = inv.b != 0 ? 1 / inv.b : 0;
    const double radius = q.w * 0.5, r2 = radius * radius;
    const double inner = std::max(0.0, radius - 1), inner2 = inner * inner;
    span_.resize(size_t(cl.w) * 4);
    Image& out = target_->image();
    const Rgba c0 = colours.c[0];
    const CornerBlend blend_corners(colours.c);
    // A plain shape in one colour: every pixel of every row is the same.
    const bool solid_fill = q.kind == QuadKind::Solid && !gradient;
    if (solid_fill) {
        static const uint8_t white[4] = {255, 255, 255, 255};
        uint8_t px[4];
        modulate(white, c0, flash, px);
        for (int i = 0; i < cl.w; ++i)
            std::memcpy(&span_[size_t(i) * 4], px, 4);
    }
    const bool plain = !flash && c0 == Rgba{255, 255, 255, 255};
    const bool whole_steps = (dU & 0xFFFFFFFFll) == 0 && (dV & 0xFFFFFFFFll) == 0;
    const ptrdiff_t step =
        ptrdiff_t(dU >> 32) * 4 + ptrdiff_t(dV >> 32) * ptrdiff_t(texture ? img->w * 4 : 0);

    for (int Y = y0; Y < y1; ++Y) {
        double yc = Y + 0.5;
        double u_row = inv.c * yc + inv.tx, v_row = inv.d * yc + inv.ty;
        double lo = fx0, hi = fx1;
        solve_span(u_row, inv.a, inv_du, q.w, lo, hi);
        solve_span(v_row, inv.b, inv_dv, q.h, lo, hi);
        if (lo >= hi) continue;
        int x0 = int(lo), n = int(hi) - x0;
        double xc = x0 + 0.5;
        int64_t U = to_fix(inv.a * xc + u_row);
        int64_t V = to_fix(inv.b * xc + v_row);
        uint8_t* o = span_.data();

        if (texture && !gradient && !wave && !magic && !bilinear_) {
            // The common turned or scaled sprite: nearest texel, one tint.
            const uint8_t* base = img->at(q.left, q.top);
            const size_t stride = size_t(img->w) * 4;
            const int iwm = iw - 1, ihm = ih - 1;
            if (whole_steps) {
                // Mirrors, quarter turns and whole-number shrinks: the texel
                // moves by a fixed number of bytes per pixel, and the exact
                // span ends keep every texel inside the part.
                const uint8_t* t = base + size_t(clampi(int(V >> 32), 0, ihm)) * stride +
                                   size_t(clampi(int(U >> 32), 0, iwm)) * 4;
                if (plain && step == 4) {
                    blend_span(out.at(x0, Y), t, n);
                    continue;
                }
                if (!flash) {
                    for (int i = 0; i < n; ++i, t += step)
                        std::memcpy(o + 4 * i, t, 4);
                    if (!plain) modulate_span(o, n, c0);
                } else {
                    for (int i = 0; i < n; ++i, t += step)
                        modulate(t, c0, flash, o + 4 * i);
                }
                blend_span(out.at(x0, Y), o, n);
                continue;
            }
            if (!flash) {
                for (int i = 0; i < n; ++i, U += dU, V += dV) {
                    int iu = clampi(int(U >> 32), 0, iwm), iv = clampi(int(V >> 32), 0, ihm);
                    std::memcpy(o + 4 * i, base + size_t(iv) * stride + size_t(iu) * 4, 4);
                }
                if (!plain) modulate_span(o, n, c0);
            } else {
                for (int i = 0; i < n; ++i, U += dU, V += dV) {
                    int iu = clampi(int(U >> 32), 0, iwm), iv = clampi(int(V >> 32), 0, ihm);
                    modulate(base + size_t(iv) * stride + size_t(iu) * 4, c0, flash, o + 4 * i);
                }
            }
            blend_span(out.at(x0, Y), o, n);
            continue;
        }

        if (solid_fill) {
            blend_span(out.at(x0, Y), o, n);  // the span was filled once, before the rows
            continue;
        }
        if (gradient && !q.radial && !disc && !wave && !magic && !flash) {
            // Corner colours across a picture or a plain shape: the blend
            // position moves linearly along the row, clamped to the corners.
            const double su = q.w > 1 ? 1 / (q.w - 1) : 0, sv = q.h > 1 ? 1 / (q.h - 1) : 0;
            const double u_first = inv.a * xc + u_row, v_first = inv.b * xc + v_row;
            const float fu0 = q.w > 1 ? float((u_first - 0.5) * su) : 0.5f;
            const float fv0 = q.h > 1 ? float((v_first - 0.5) * sv) : 0.5f;
            const float dfu = float(inv.a * su), dfv = float(inv.b * sv);
            const uint8_t* base = texture ? img->at(q.left, q.top) : nullptr;
            const size_t stride = texture ? size_t(img->w) * 4 : 0;
            const int iwm = iw - 1, ihm = ih - 1;
            for (int i = 0; i < n; ++i, U += dU, V += dV) {
                float fu = std::clamp(fu0 + dfu * float(i), 0.0f, 1.0f);
                float fv = std::clamp(fv0 + dfv * float(i), 0.0f, 1.0f);
                Rgba c = blend_corners.at(fu, fv);
                uint8_t* px = o + 4 * i;
                if (!texture) {
                    std::memcpy(px, &c, 4);
                    continue;
                }
                if (bilinear_) {
                    sample_bilinear(base, stride, iwm, ihm, U, V, px);
                } else {
                    int iu = clampi(int(U >> 32), 0, iwm), iv = clampi(int(V >> 32), 0, ihm);
                    std::memcpy(px, base + size_t(iv) * stride + size_t(iu) * 4, 4);
                }
                px[0] = uint8_t(div255(px[0] * c.r)), px[1] = uint8_t(div255(px[1] * c.g));
                px[2] = uint8_t(div255(px[2] * c.b)), px[3] = uint8_t(div255(px[3] * c.a));
            }
            blend_span(out.at(x0, Y), o, n);
            continue;
        }

        if (texture && wave && !gradient && !bilinear_ && !flash) {
            // The water and the cutscene ripples: each source row is pushed
            // sideways and each source column up or down by the tables, and
            // the brightness ripple scales the colour (8.8 fixed point).
            const uint8_t* base = img->at(q.left, q.top);
            const size_t stride = size_t(img->w) * 4;
            const int iwm = iw - 1, ihm = ih - 1;
            for (int i = 0; i < n; ++i, U += dU, V += dV) {
                int iu = clampi(int(U >> 32), 0, iwm), iv = clampi(int(V >> 32), 0, ihm);
                int su = clampi(int(ffloor(double(U) * (1 / kFix) + table_a_[size_t(iv)])), 0, iwm);
                int sv = clampi(int(ffloor(double(V) * (1 / kFix) + table_b_[size_t(iu)])), 0, ihm);
                const uint8_t* t = base + size_t(sv) * stride + size_t(su) * 4;
                uint8_t* px = o + 4 * i;
                if (colour_wave > 0) {
                    float ripple =
                        colour_wave * (table_c_[size_t(iu) * 3] * table_d_[size_t(iv) * 3] +
                                       table_c_[size_t(iu) * 3 + 1] * table_d_[size_t(iv) * 3 + 1]);
                    // Crests are a little brighter and bluer.
                    int kr = int(256 * (1 + 0.16f * ripple)), kg = int(256 * (1 + 0.2f * ripple));
                    int kb = int(256 * (1 + 0.28f * ripple));
                    px[0] = uint8_t(std::min(255, (t[0] * kr + 128) >> 8));
                    px[1] = uint8_t(std::min(255, (t[1] * kg + 128) >> 8));
                    px[2] = uint8_t(std::min(255, (t[2] * kb + 128) >> 8));
                    px[3] = t[3];
                } else {
                    std::memcpy(px, t, 4);
                }
            }
            if (!plain) modulate_span(o, n, c0);
            blend_span(out.at(x0, Y), o, n);
            continue;
        }

        if (texture && !gradient && !wave && !magic && bilinear_) {
            // Smooth sampling of a scaled picture (the room light's map, the
            // letterbox bars). Opaque neighbourhoods, the usual case, take a
            // plain weighted mean; partly transparent ones are weighted by
            // alpha so that clear texels do not bleed their colour in.
            const uint8_t* base = img->at(q.left, q.top);
            const size_t stride = size_t(img->w) * 4;
            const int iwm = iw - 1, ihm = ih - 1;
            for (int i = 0; i < n; ++i, U += dU, V += dV) {
                uint8_t texel[4];
                sample_bilinear(base, stride, iwm, ihm, U, V, texel);
                if (plain)
                    std::memcpy(o + 4 * i, texel, 4);
                else
                    modulate(texel, c0, flash, o + 4 * i);
            }
            blend_span(out.at(x0, Y), o, n);
            continue;
        }

        int run_start = -1;  // discs: blend only the pixels inside, run by run
        for (int i = 0; i < n; ++i, U += dU, V += dV) {
            double u = double(U) / kFix, v = double(V) / kFix;
            uint8_t texel[4] = {255, 255, 255, 255};
            float fu = 0, fv = 0;
            bool inside = true;
            if (texture) {
                int iu = clampi(int(U >> 32), 0, iw - 1), iv = clampi(int(V >> 32), 0, ih - 1);
                float glow = 1, ripple = 0;
                if (wave) {
                    u += table_a_[size_t(iv)];
                    v += table_b_[size_t(iu)];
                    if (colour_wave > 0) {
                        ripple = colour_wave *
                                 (table_c_[size_t(iu) * 3] * table_d_[size_t(iv) * 3] +
                                  table_c_[size_t(iu) * 3 + 1] * table_d_[size_t(iv) * 3 + 1]);
                    }
                } else if (magic) {
                    const float* tc = &table_c_[size_t(iu) * 3];
                    const float* td = &table_d_[size_t(iv) * 3];
                    float band = 0.5f + 0.5f * (tc[0] * td[0] + tc[1] * td[1]);
                    float band3 = band * band * band;
                    glow = colour_wave * (0.55f + 0.95f * band3 + 0.4f * tc[2] * td[2] * band);
                }
                if (bilinear_) {
                    const int64_t SU = wave ? to_fix(u) : U, SV = wave ? to_fix(v) : V;
                    sample_bilinear(img->at(q.left, q.top), size_t(img->w) * 4, iw - 1, ih - 1, SU,
                                    SV, texel);
                } else {
                    int su = iu, sv = iv;
                    if (wave) {
                        su = clampi(int(ffloor(u)), 0, iw - 1);
                        sv = clampi(int(ffloor(v)), 0, ih - 1);
                    }
                    std::memcpy(texel, img->at(q.left + su, q.top + sv), 4);
                }
                if (wave && ripple != 0) {
                    // Crests are a little brighter and bluer.
                    float k[3] = {1 + 0.16f * ripple, 1 + 0.2f * ripple, 1 + 0.28f * ripple};
                    for (int c = 0; c < 3; ++c)
                        texel[c] = uint8_t(std::clamp(texel[c] * k[c] + 0.5f, 0.0f, 255.0f));
                } else if (magic) {
                    for (int c = 0; c < 3; ++c)
                        texel[c] = uint8_t(std::min(texel[c] * glow + 0.5f, 255.0f));
                }
            } else if (disc) {
                double du = u - radius, dv = v - radius, d2 = du * du + dv * dv;
                inside = d2 < r2 && (q.kind == QuadKind::Disc || d2 >= inner2);
                if (inside && q.radial) fu = float(std::min(1.0, std::sqrt(d2) / radius));
            }
            if (!inside) {
                if (run_start >= 0) {
                    blend_span(out.at(x0 + run_start, Y), o + 4 * run_start, i - run_start);
                    run_start = -1;
                }
                continue;
            }
            if (run_start < 0) run_start = i;
            Rgba c = c0;
            if (gradient) {
                float col[4];
                if (q.radial) {
                    for (int k = 0; k < 4; ++k) {
                        const uint8_t* a = &colours.c[0].r;
                        const uint8_t* b = &colours.c[1].r;
                        col[k] = a[k] + (b[k] - a[k]) * fu;
                    }
                } else {
                    fu = corner_fraction(u, q.w), fv = corner_fraction(v, q.h);
                    bilerp_corners(colours.c, fu, fv, col);
                }
                c = {uint8_t(col[0] + 0.5f), uint8_t(col[1] + 0.5f), uint8_t(col[2] + 0.5f),
                     uint8_t(col[3] + 0.5f)};
            }
            modulate(texel, c, flash, o + 4 * i);
        }
        if (run_start >= 0) blend_span(out.at(x0 + run_start, Y), o + 4 * run_start, n - run_start);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Triangles
// ---------------------------------------------------------------------------

void Renderer::fill_triangle(Point p0, Point p1, Point p2, Rgba c0, Rgba c1, Rgba c2) {
    if (!target_ || !target_->exists()) return;
    Affine m = to_target();
    p0 = m.apply(p0.x, p0.y), p1 = m.apply(p1.x, p1.y), p2 = m.apply(p2.x, p2.y);
    for (const Point& p : {p0, p1, p2})
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    double area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p1, p2), std::swap(c1, c2);
        area = -area;
    }
    bool flash = shader_ && shader_->effect() == ShaderEffect::Flash;
    // Edge i runs from vertex a to b; E(x, y) = A x + B y + C is positive inside.
    // A pixel centre exactly on an edge belongs to one of the two triangles
    // that share it (the tie goes to edges with A > 0, or A == 0 and B > 0), so
    // additive fans do not double a seam.
    struct Edge {
        double A, B, C;
        bool owns_ties;
    };
    auto make_edge = [](Point a, Point b) {
        Edge e;
        e.A = -(b.y - a.y);
        e.B = b.x - a.x;
        e.C = -(e.A * a.x + e.B * a.y);
        e.owns_ties = e.A > 0 || (e.A == 0 && e.B > 0);
        return e;
    };
    Edge e[3] = {make_edge(p1, p2), make_edge(p2, p0), make_edge(p0, p1)};  // weights of p0, p1, p2
    PixelRect cl = clip();
    double minx = std::min({p0.x, p1.x, p2.x}), maxx = std::max({p0.x, p1.x, p2.x});
    double miny = std::min({p0.y, p1.y, p2.y}), maxy = std::max({p0.y, p1.y, p2.y});
    int x_lo = int(std::max(double(cl.x), std::floor(minx)));
    int x_hi = int(std::min(double(cl.x + cl.w), std::ceil(maxx) + 1));
    int y_lo = int(std::max(double(cl.y), std::floor(miny)));
    int y_hi = int(std::min(double(cl.y + cl.h), std::ceil(maxy) + 1));
    if (x_lo >= x_hi || y_lo >= y_hi) return;
    span_.resize(size_t(cl.w) * 4);
    Image& out = target_->image();
    const Rgba cs[3] = {c0, c1, c2};
    const bool uniform = c0 == c1 && c1 == c2;
    for (int Y = y_lo; Y < y_hi; ++Y) {
        double yc = Y + 0.5;
        // Narrow the row to the span between the edges, with a pixel of slack
        // each side that the exact test below settles.
        double lo = x_lo, hi = x_hi;
        for (const Edge& ed : e) {
            double rest = ed.B * yc + ed.C;
            if (ed.A == 0) {
                if (rest < 0 || (rest == 0 && !ed.owns_ties)) hi = lo;
            } else if (ed.A > 0) {
                lo = std::max(lo, std::floor(-rest / ed.A - 0.5) - 1);
            } else {
                hi = std::min(hi, std::ceil(-rest / ed.A - 0.5) + 2);
            }
        }
        if (lo >= hi) continue;
        int xs = int(lo), xe = int(hi);
        uint8_t* o = span_.data();
        int run_start = -1;
        for (int X = xs; X <= xe; ++X) {
            bool inside = X < xe;
            double w[3] = {0, 0, 0};
            if (inside) {
                double xc = X + 0.5;
                for (int k = 0; k < 3; ++k) {
                    w[k] = e[k].A * xc + e[k].B * yc + e[k].C;
                    if (w[k] < 0 || (w[k] == 0 && !e[k].owns_ties)) inside = false;
                }
            }
            if (!inside) {
                if (run_start >= 0) {
                    blend_span(out.at(xs + run_start, Y), o + 4 * run_start, X - xs - run_start);
                    run_start = -1;
                }
                continue;
            }
            int i = X - xs;
            if (run_start < 0) run_start = i;
            Rgba c = c0;
            if (!uniform) {
                double f[4] = {0, 0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    double wk = w[k] / area;
                    f[0] += wk * cs[k].r, f[1] += wk * cs[k].g, f[2] += wk * cs[k].b;
                    f[3] += wk * cs[k].a;
                }
                auto b = [](double v) { return uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); };
                c = {b(f[0]), b(f[1]), b(f[2]), b(f[3])};
            }
            static const uint8_t white[4] = {255, 255, 255, 255};
            modulate(white, c, flash, o + 4 * i);
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Sprite, surface and shape entry points
// ---------------------------------------------------------------------------

namespace {
// A picture whose byte count matches its size; anything else is not drawn
// (reported once) rather than read past its end.
bool well_formed(const Image& img) {
    if (img.empty()) return false;
    if (img.rgba.size() >= size_t(img.w) * size_t(img.h) * 4) return true;
    static bool reported = false;
    if (!reported) {
        reported = true;
        render_report("a picture of " + std::to_string(img.w) + " x " + std::to_string(img.h) +
                      " px holds only " + std::to_string(img.rgba.size()) + " bytes; not drawn");
    }
    return false;
}
}  // namespace

const Image* Renderer::frame_image(const Sprite& spr, double frame) const {
    int n = spr.frame_count();
    if (n <= 0) return nullptr;
    double f = std::isfinite(frame) ? std::fmod(std::floor(frame), double(n)) : 0.0;
    if (f < 0) f += n;
    int i = std::clamp(int(f), 0, n - 1);
    const Image* img = &spr.frames[size_t(i)];
    return well_formed(*img) ? img : nullptr;
}

void Renderer::draw_image(const Image& img, int left, int top, int w, int h, const Affine& place,
                          const CornerColours& colours, double alpha) {
    if (!well_formed(img)) return;
    // A part reaching outside the picture is cut to it, staying where it was.
    int l0 = std::max(left, 0), t0 = std::max(top, 0);
    int r = std::min(left + w, img.w), b = std::min(top + h, img.h);
    if (r <= l0 || b <= t0) return;
    Quad q;
    q.kind = QuadKind::Texture;
    q.img = &img;
    q.left = l0, q.top = t0, q.w = r - l0, q.h = b - t0;
    Affine p =
        (l0 != left || t0 != top) ? Affine::translation(l0 - left, t0 - top).then(place) : place;
    draw_quad(q, p, make_corners(colours, alpha));
}

namespace {
CornerColours all(Colour c) {
    return CornerColours{{c, c, c, c}};
}

// Part pixels -> drawing coordinates for a sprite: about its origin, scaled,
// turned, at (x, y). Written out rather than composed: it runs per sprite.
Affine sprite_place(double xo, double yo, double x, double y, double xs, double ys, double angle) {
    double cs, sn;
    Affine::cos_sin_degrees(angle, cs, sn);
    Affine m{cs * xs, -sn * xs, sn * ys, cs * ys, 0, 0};
    m.tx = x - (m.a * xo + m.c * yo);
    m.ty = y - (m.b * xo + m.d * yo);
    return m;
}
}  // namespace

void Renderer::draw_sprite(const Sprite& spr, double frame, double x, double y) {
    draw_sprite_ext(spr, frame, x, y, 1, 1, 0, kWhite, alpha_);
}

void Renderer::draw_sprite_ext(const Sprite& spr, double frame, double x, double y, double xscale,
                               double yscale, double angle, Colour tint, double alpha) {
    const Image* img = frame_image(spr, frame);
    if (!img) return;
    Quad q;
    q.img = img, q.w = img->w, q.h = img->h;
    draw_quad(q, sprite_place(spr.xorigin, spr.yorigin, x, y, xscale, yscale, angle),
              make_corners(tint, alpha));
}

void Renderer::draw_sprite_part(const Sprite& spr, double frame, int left, int top, int width,
                                int height, double x, double y) {
    draw_sprite_part_ext(spr, frame, left, top, width, height, x, y, 1, 1, kWhite, alpha_);
}

void Renderer::draw_sprite_part_ext(const Sprite& spr, double frame, int left, int top, int width,
                                    int height, double x, double y, double xscale, double yscale,
                                    Colour tint, double alpha) {
    if (const Image* img = frame_image(spr, frame))
        draw_image(*img, left, top, width, height, sprite_place(0, 0, x, y, xscale, yscale, 0),
                   all(tint), alpha);
}

void Renderer::draw_sprite_stretched(const Sprite& spr, double frame, double x, double y, double w,
                                     double h) {
    draw_sprite_stretched_ext(spr, frame, x, y, w, h, kWhite, alpha_);
}

void Renderer::draw_sprite_stretched_ext(const Sprite& spr, double frame, double x, double y,
                                         double w, double h, Colour tint, double alpha) {
    const Image* img = frame_image(spr, frame);
    if (!img) return;
    draw_image(*img, 0, 0, img->w, img->h, sprite_place(0, 0, x, y, w / img->w, h / img->h, 0),
               all(tint), alpha);
}

void Renderer::draw_sprite_general(const Sprite& spr, double frame, int left, int top, int width,
                                   int height, double x, double y, double xscale, double yscale,
                                   double angle, const CornerColours& colours, double alpha) {
    if (const Image* img = frame_image(spr, frame))
        draw_image(*img, left, top, width, height, sprite_place(0, 0, x, y, xscale, yscale, angle),
                   colours, alpha);
}

void Renderer::draw_surface(const Surface& s, double x, double y) {
    draw_surface_ext(s, x, y, 1, 1, 0, kWhite, alpha_);
}

void Renderer::draw_surface_ext(const Surface& s, double x, double y, double xscale, double yscale,
                                double angle, Colour tint, double alpha) {
    if (!s.exists()) return;
    assert(&s != target_ && "drawing a surface into itself");
    if (&s == target_) return;
    draw_image(s.image(), 0, 0, s.width(), s.height(),
               sprite_place(0, 0, x, y, xscale, yscale, angle), all(tint), alpha);
}

void Renderer::draw_surface_part(const Surface& s, int left, int top, int width, int height,
                                 double x, double y) {
    draw_surface_part_ext(s, left, top, width, height, x, y, 1, 1, kWhite, alpha_);
}

void Renderer::draw_surface_part_ext(const Surface& s, int left, int top, int width, int height,
                                     double x, double y, double xscale, double yscale, Colour tint,
                                     double alpha) {
    if (!s.exists() || &s == target_) return;
    draw_image(s.image(), left, top, width, height, sprite_place(0, 0, x, y, xscale, yscale, 0),
               all(tint), alpha);
}

void Renderer::draw_surface_stretched(const Surface& s, double x, double y, double w, double h) {
    draw_surface_stretched_ext(s, x, y, w, h, kWhite, alpha_);
}

void Renderer::draw_surface_stretched_ext(const Surface& s, double x, double y, double w, double h,
                                          Colour tint, double alpha) {
    if (!s.exists() || &s == target_) return;
    draw_image(s.image(), 0, 0, s.width(), s.height(),
               sprite_place(0, 0, x, y, w / s.width(), h / s.height(), 0), all(tint), alpha);
}

void Renderer::draw_surface_general(const Surface& s, int left, int top, int width, int height,
                                    double x, double y, double xscale, double yscale, double angle,
                                    const CornerColours& colours, double alpha) {
    if (!s.exists() || &s == target_) return;
    draw_image(s.image(), left, top, width, height, sprite_place(0, 0, x, y, xscale, yscale, angle),
               colours, alpha);
}

void Renderer::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    draw_rectangle_colour(x1, y1, x2, y2, all(colour_), outline);
}

void Renderer::draw_rectangle_colour(double x1, double y1, double x2, double y2,
                                     const CornerColours& cc, bool outline) {
    double x = std::min(x1, x2), y = std::min(y1, y2);
    double w = std::fabs(x2 - x1) + 1, h = std::fabs(y2 - y1) + 1;
    Quad q;
    q.kind = QuadKind::Solid;
    if (!outline || w <= 2 || h <= 2) {
        q.w = w, q.h = h;
        draw_quad(q, Affine::translation(x, y), make_corners(cc, alpha_));
        return;
    }
    // Four strips that do not overlap, so an additive outline has even corners.
    const Colour* c = cc.c;
    auto strip = [&](double sx, double sy, double sw, double sh, Colour a, Colour b, Colour bb,
                     Colour ab) {
        q.w = sw, q.h = sh;
        draw_quad(q, Affine::translation(sx, sy),
                  make_corners(CornerColours{{a, b, bb, ab}}, alpha_));
    };
    strip(x, y, w, 1, c[0], c[1], c[1], c[0]);
    strip(x, y + h - 1, w, 1, c[3], c[2], c[2], c[3]);
    strip(x, y + 1, 1, h - 2, c[0], c[0], c[3], c[3]);
    strip(x + w - 1, y + 1, 1, h - 2, c[1], c[1], c[2], c[2]);
}

void Renderer::draw_line_width(double x1, double y1, double x2, double y2, double width) {
    draw_line_width_colour(x1, y1, x2, y2, width, colour_, colour_);
}

void Renderer::draw_line_width_colour(double x1, double y1, double x2, double y2, double width,
                                      Colour c1, Colour c2) {
    if (!(width > 0)) return;
    double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    double ux = 1, uy = 0;
    if (len > 0) ux = dx / len, uy = dy / len;
    // A rectangle along the line from half a pixel before the first centre to
    // half a pixel past the last, `width` across.
    double nx = -uy, ny = ux;
    double ox = x1 + 0.5 - 0.5 * ux - 0.5 * width * nx;
    double oy = y1 + 0.5 - 0.5 * uy - 0.5 * width * ny;
    Quad q;
    q.kind = QuadKind::Solid;
    q.w = len + 1, q.h = width;
    draw_quad(q, Affine{ux, uy, nx, ny, ox, oy},
              make_corners(CornerColours{{c1, c2, c2, c1}}, alpha_));
}

void Renderer::draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3,
                             bool outline) {
    draw_triangle_colour(x1, y1, x2, y2, x3, y3, colour_, colour_, colour_, outline);
}

void Renderer::draw_triangle_colour(double x1, double y1, double x2, double y2, double x3,
                                    double y3, Colour c1, Colour c2, Colour c3, bool outline) {
    if (outline) {
        draw_line_width_colour(x1, y1, x2, y2, 1, c1, c2);
        draw_line_width_colour(x2, y2, x3, y3, 1, c2, c3);
        draw_line_width_colour(x3, y3, x1, y1, 1, c3, c1);
        return;
    }
    uint8_t a = alpha_byte(alpha_);
    fill_triangle({x1, y1}, {x2, y2}, {x3, y3}, {c1.r, c1.g, c1.b, a}, {c2.r, c2.g, c2.b, a},
                  {c3.r, c3.g, c3.b, a});
}

void Renderer::draw_circle(double x, double y, double r, bool outline) {
    draw_circle_colour(x, y, r, colour_, colour_, outline);
}

void Renderer::draw_circle_colour(double x, double y, double r, Colour centre, Colour edge,
                                  bool outline) {
    if (!(r > 0)) return;
    Quad q;
    q.kind = outline ? QuadKind::Ring : QuadKind::Disc;
    q.w = q.h = 2 * r;
    q.radial = !(centre == edge);
    Corners k = make_corners(CornerColours{{centre, edge, edge, edge}}, alpha_);
    draw_quad(q, Affine::translation(x - r, y - r), k);
}

// ---------------------------------------------------------------------------
// [SECTION] Text
// ---------------------------------------------------------------------------

namespace {
double halign_factor(HAlign h) {
    return h == HAlign::Left ? 0 : (h == HAlign::Centre ? 0.5 : 1);
}
double valign_factor(VAlign v) {
    return v == VAlign::Top ? 0 : (v == VAlign::Middle ? 0.5 : 1);
}

template <class F>
void for_each_line(std::string_view text, F&& f) {
    size_t start = 0, index = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line, index++);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

size_t line_count(std::string_view text) {
    return size_t(std::count(text.begin(), text.end(), '\n')) + 1;
}

Colour lerp_colour(Colour a, Colour b, double t) {
    auto l = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(p + (q - p) * t)); };
    return Colour(l(a.r, b.r), l(a.g, b.g), l(a.b, b.b));
}
}  // namespace

int Renderer::string_width(std::string_view text) const {
    if (!font_) return 0;
    int w = 0;
    for_each_line(text,
                  [&](std::string_view line, size_t) { w = std::max(w, font_->line_width(line)); });
    return w;
}

int Renderer::string_height(std::string_view text, double line_sep) const {
    if (!font_) return 0;
    double sep = line_sep < 0 ? font_->line_height() : line_sep;
    return int(std::lround((double(line_count(text)) - 1) * sep)) + font_->line_height();
}

PixelRect Renderer::text_bounds(double x, double y, std::string_view text, double line_sep) const {
    if (!font_) return {};
    double sep = line_sep < 0 ? font_->line_height() : line_sep;
    double block_h = (double(line_count(text)) - 1) * sep + font_->line_height();
    double top = -block_h * valign_factor(valign_);
    double fh = halign_factor(halign_);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for_each_line(text, [&](std::string_view line, size_t index) {
        double lx = -font_->line_width(line) * fh, ly = top + double(index) * sep;
        int pen = 0;
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = font_->find(utf8_next(line, i));
            if (!g) continue;
            if (!g->image.empty()) {
                // The same rounding as a drawn picture at this position.
                int gx = int(std::ceil(x + (lx + pen + g->x_offset) - 0.5));
                int gy = int(std::ceil(y + (ly + g->y_offset) - 0.5));
                if (!any) x0 = gx, y0 = gy, x1 = gx + g->image.w, y1 = gy + g->image.h;
                x0 = std::min(x0, gx), y0 = std::min(y0, gy);
                x1 = std::max(x1, gx + g->image.w), y1 = std::max(y1, gy + g->image.h);
                any = true;
            }
            pen += g->advance;
        }
    });
    if (!any) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void Renderer::draw_text(double x, double y, std::string_view text, double line_sep) {
    draw_text_impl(x, y, text, 1, 1, 0, false, all(colour_), alpha_, line_sep);
}

void Renderer::draw_text_colour(double x, double y, std::string_view text, const CornerColours& c,
                                double alpha, double line_sep) {
    draw_text_impl(x, y, text, 1, 1, 0, false, c, alpha, line_sep);
}

void Renderer::draw_text_transformed(double x, double y, std::string_view text, double xscale,
                                     double yscale, double angle, double line_sep) {
    draw_text_impl(x, y, text, xscale, yscale, angle, true, all(colour_), alpha_, line_sep);
}

void Renderer::draw_text_general(double x, double y, std::string_view text, double xscale,
                                 double yscale, double angle, const CornerColours& c, double alpha,
                                 double line_sep) {
    draw_text_impl(x, y, text, xscale, yscale, angle, true, c, alpha, line_sep);
}

void Renderer::draw_text_impl(double x, double y, std::string_view text, double xscale,
                              double yscale, double angle, bool transformed,
                              const CornerColours& cc, double alpha, double line_sep) {
    if (!font_ || text.empty()) return;
    const Font& font = *font_;
    const int lh = font.line_height();
    const double sep = line_sep < 0 ? lh : line_sep;
    const double block_h = (double(line_count(text)) - 1) * sep + lh;
    const double top = -block_h * valign_factor(valign_);
    const double fh = halign_factor(halign_);
    const Affine base = transformed ? sprite_place(0, 0, x, y, xscale, yscale, angle) : Affine();
    const bool shaded = !(cc.c[1] == cc.c[0] && cc.c[2] == cc.c[0] && cc.c[3] == cc.c[0]);
    const Corners flat = make_corners(cc.c[0], alpha);
    uint64_t skipped = 0;
    for_each_line(text, [&](std::string_view line, size_t index) {
        const int lw = font.line_width(line);
        const double lx = -lw * fh, ly = top + double(index) * sep;
        int pen = 0;
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = font.find(utf8_next(line, i));
            if (!g) {
                ++skipped;
                continue;
            }
            if (!g->image.empty()) {
                Quad q;
                q.img = &g->image, q.w = g->image.w, q.h = g->image.h;
                double gx = lx + pen + g->x_offset, gy = ly + g->y_offset;
                Affine place = transformed ? Affine::translation(gx, gy).then(base)
                                           : Affine::translation(x + gx, y + gy);
                if (!shaded) {
                    draw_quad(q, place, flat);
                } else {
                    // The line's shade, cut at this glyph's edges.
                    double fx0 = lw > 0 ? (pen + g->x_offset) / double(lw) : 0;
                    double fx1 = lw > 0 ? (pen + g->x_offset + g->image.w) / double(lw) : 1;
                    double fy0 = lh > 0 ? g->y_offset / double(lh) : 0;
                    double fy1 = lh > 0 ? (g->y_offset + g->image.h) / double(lh) : 1;
                    auto at = [&](double fx, double fy) {
                        fx = std::clamp(fx, 0.0, 1.0), fy = std::clamp(fy, 0.0, 1.0);
                        return lerp_colour(lerp_colour(cc.c[0], cc.c[1], fx),
                                           lerp_colour(cc.c[3], cc.c[2], fx), fy);
                    };
                    CornerColours gc{{at(fx0, fy0), at(fx1, fy0), at(fx1, fy1), at(fx0, fy1)}};
                    draw_quad(q, place, make_corners(gc, alpha));
                }
            }
            pen += g->advance;
        }
    });
    if (skipped) font.note_skipped(skipped);
}

}  // namespace zk

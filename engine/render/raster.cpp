// The rasterisers: every picture and shape the renderer draws ends in one of
// these Renderer members. A quad (a part of a picture, a plain rectangle, a
// disc or a ring under an affine placement) is either a copy of rows, when it
// is unturned and unscaled, or inverse-mapped row by row over the exact span
// it covers after clipping; triangles are filled by edge functions. Rows are
// blended into the target by the kernels of blend_rows.h.
//
// Index:
//   [SECTION] Numbers and sampling
//   [SECTION] Blending a span
//   [SECTION] Quads: the fast copy and the general inverse-mapped path
//   [SECTION] Triangles
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include "engine/core/det_math.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/blend_rows.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_internal.h"

namespace zk {

using detail::div255;
using detail::modulate;
using detail::modulate_span;

// ---------------------------------------------------------------------------
// [SECTION] Numbers and sampling
// ---------------------------------------------------------------------------
namespace {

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
    // The weights sum to 65536, so at <= 65536 x 255 and every sum below
    // stays under 2^32: 32-bit division gives the same quotients, faster.
    uint32_t a00 = uint32_t(w00) * t00[3], a10 = uint32_t(w10) * t10[3];
    uint32_t a01 = uint32_t(w01) * t01[3], a11 = uint32_t(w11) * t11[3];
    uint32_t at = a00 + a10 + a01 + a11;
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

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Blending a span
// ---------------------------------------------------------------------------

void Renderer::blend_span(uint8_t* dst, const uint8_t* src, int n) const {
    detail::blend_row(blend_, factors_, dst, src, n);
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
        const int dx = int(fceil(m.tx - 0.5)), dy = int(fceil(m.ty - 0.5));
        if (base_clear_pending_) {
            // Replacing every pixel of the base target: its fill would be lost.
            const bool covers = target_ == base_ && blend_ == BlendMode::Replace && !flash &&
                                colours.c[0] == Rgba{255, 255, 255, 255} &&
                                intersect({dx, dy, int(q.w), int(q.h)}, clip()) == base_->bounds();
            if (covers)
                base_clear_pending_ = false;
            else
                finish_base_clear();
        }
        quad_blit(q, dx, dy, colours);
        return;
    }
    finish_base_clear();
    quad_general(q, m, colours);
}

Image& Renderer::target_pixels(bool opaque_copy) {
    if (blend_ == BlendMode::Custom || (blend_ == BlendMode::Replace && !opaque_copy))
        target_->opaque_ = false;
    return target_->image_;
}

bool Renderer::blit_prepared(const FrameRuns& runs, const Image& img, double tx, double ty) {
    if (!target_ || !target_->exists()) return true;
    if (!std::isfinite(tx) || !std::isfinite(ty)) return true;  // draw_quad draws nothing
    if (bilinear_ && (tx != ffloor(tx) || ty != ffloor(ty))) return false;
    if (std::fabs(tx) > 1e9 || std::fabs(ty) > 1e9) return true;
    if (base_clear_pending_) finish_base_clear();
    blit_runs(runs, img, int(fceil(tx - 0.5)), int(fceil(ty - 0.5)));
    return true;
}

void Renderer::blit_runs(const FrameRuns& runs, const Image& img, int dx, int dy) {
    // The clip and the target, then the picture's rectangle, as clip() and
    // intersect() would.
    // Normal and additive blits keep an opaque target opaque.
    Image& out = target_->image_;
    int x0 = 0, y0 = 0, x1 = out.w, y1 = out.h;
    if (has_clip_) {
        x0 = std::max(x0, clip_.x), y0 = std::max(y0, clip_.y);
        x1 = std::min(x1, clip_.x + clip_.w), y1 = std::min(y1, clip_.y + clip_.h);
    }
    x0 = std::max(x0, dx), y0 = std::max(y0, dy);
    x1 = std::min(x1, dx + img.w), y1 = std::min(y1, dy + img.h);
    if (x1 <= x0 || y1 <= y0) return;
    const int sx = x0 - dx, sy = y0 - dy;
    // Its rows' runs, clear pixels skipped.
    detail::blend_runs(blend_ == BlendMode::Add, target_->opaque_, out.at(x0, y0),
                       size_t(out.w) * 4, runs, img.at(0, sy), size_t(img.w) * 4, sy, y1 - y0, sx,
                       sx + (x1 - x0));
}

bool Renderer::draw_rows(int w, int h, double x, double y, RowMaker make, void* context) {
    // The checks of draw_surface's way through draw_quad to quad_blit, for
    // the cases that there blend rows of the picture as they are.
    if (!target_ || !target_->exists() || w <= 0 || h <= 0) return true;
    const Affine m = detail::sprite_place(0, 0, x, y, 1, 1, 0).then(to_target());
    if (!m.is_finite()) return true;
    if (shader_ || blend_ == BlendMode::Replace || blend_ == BlendMode::Custom) return false;
    const Corners k = make_corners(kWhite, alpha_);
    if (k.c[0].a == 0) return true;  // draw_quad draws nothing
    if (!(k.c[0] == Rgba{255, 255, 255, 255}) || !m.is_translation() ||
        (bilinear_ && (m.tx != ffloor(m.tx) || m.ty != ffloor(m.ty))))
        return false;
    if (std::fabs(m.tx) > 1e9 || std::fabs(m.ty) > 1e9) return true;
    const int dx = int(fceil(m.tx - 0.5)), dy = int(fceil(m.ty - 0.5));
    finish_base_clear();
    const PixelRect dst = intersect({dx, dy, w, h}, clip());
    if (dst.empty()) return true;
    const int sx = dst.x - dx, sy = dst.y - dy;
    Image& out = target_pixels();
    span_.resize(size_t(dst.w) * 4);
    for (int r = 0; r < dst.h; ++r) {
        make(context, sy + r, sx, dst.w, span_.data());
        blend_span(out.at(dst.x, dst.y + r), span_.data(), dst.w);
    }
    return true;
}

void Renderer::quad_blit(const Quad& q, int dx, int dy, const Corners& colours) {
    int w = int(q.w), h = int(q.h);
    const Rgba& c = colours.c[0];
    bool flash = shader_ && shader_->effect() == ShaderEffect::Flash;
    bool plain = !flash && c == Rgba{255, 255, 255, 255};
    if (plain && q.runs && q.left == 0 && q.top == 0 && w == q.runs->w && h == q.runs->h &&
        (blend_ == BlendMode::Normal || blend_ == BlendMode::Add)) {
        blit_runs(*q.runs, *q.img, dx, dy);
        return;
    }
    PixelRect dst = intersect({dx, dy, w, h}, clip());
    if (dst.empty()) return;
    int sx = q.left + (dst.x - dx), sy = q.top + (dst.y - dy);
    // Normal blending of a picture known to be opaque is a copy, and a copy
    // of one leaves an opaque target opaque (and makes one it covers so).
    const bool opaque_copy =
        plain && source_opaque_ && (blend_ == BlendMode::Replace || blend_ == BlendMode::Normal);
    const bool copy = opaque_copy || (plain && blend_ == BlendMode::Replace);
    Image& out = target_pixels(opaque_copy);
    if (opaque_copy && dst == target_->bounds()) target_->opaque_ = true;
    if (copy && dst.x == 0 && sx == 0 && dst.w == out.w && q.img->w == out.w) {
        // Whole rows of both pictures (an opaque layer over the view): one block.
        std::memcpy(out.at(0, dst.y), q.img->at(0, sy), size_t(dst.w) * size_t(dst.h) * 4);
        return;
    }
    if (copy) {
        for (int r = 0; r < dst.h; ++r)
            std::memcpy(out.at(dst.x, dst.y + r), q.img->at(sx, sy + r), size_t(dst.w) * 4);
        return;
    }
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
                table_a_[size_t(r)] = power[0] * float(iw) * zk::det::sin(two_pi * (2 * fr + t));
                float b = two_pi * (3 * fr - t);
                table_d_[size_t(r) * 3] = zk::det::cos(b);
                table_d_[size_t(r) * 3 + 1] = zk::det::sin(b);
            }
            for (int c = 0; c < iw; ++c) {
                float fc = (c + 0.5f) / float(iw);
                table_b_[size_t(c)] = power[1] * float(ih) * zk::det::sin(two_pi * (3 * fc + t));
                float a = two_pi * 2 * fc;
                table_c_[size_t(c) * 3] = zk::det::sin(a);
                table_c_[size_t(c) * 3 + 1] = zk::det::cos(a);
            }
        } else {
            // u_fTime in radians: a band of light sweeping diagonally, fine
            // shimmer on it and a slow pulse; all multiples of time are whole
            // halves so the look does not jump when the caller wraps at 360 pi.
            const double t = shader_->uniform(0)[0], tau = 2 * std::numbers::pi;
            for (int c = 0; c < iw; ++c) {
                double fc = (c + 0.5) / iw, a = tau * 1.5 * fc;
                table_c_[size_t(c) * 3] = float(zk::det::sin(a));
                table_c_[size_t(c) * 3 + 1] = float(zk::det::cos(a));
                table_c_[size_t(c) * 3 + 2] = float(zk::det::sin(tau * 7 * fc + 3 * t));
            }
            for (int r = 0; r < ih; ++r) {
                double fr = (r + 0.5) / ih, b = tau * fr - 2 * t;
                table_d_[size_t(r) * 3] = float(zk::det::cos(b));
                table_d_[size_t(r) * 3 + 1] = float(zk::det::sin(b));
                table_d_[size_t(r) * 3 + 2] = float(zk::det::sin(tau * 9 * fr - 2 * t));
            }
            colour_wave = float(0.8 + 0.2 * zk::det::sin(1.5 * t));  // the pulse
        }
    }

    const Image* img = q.img;
    const int64_t dU = to_fix(inv.a), dV = to_fix(inv.b);
    const double inv_du = inv.a != 0 ? 1 / inv.a : 0, inv_dv = inv.b != 0 ? 1 / inv.b : 0;
    const double radius = q.w * 0.5, r2 = radius * radius;
    const double inner = std::max(0.0, radius - 1), inner2 = inner * inner;
    span_.resize(size_t(cl.w) * 4);
    Image& out = target_pixels();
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
    // A prepared frame (or part of one) whose drawn pixels share one colour,
    // and that colour after the tint.
    const bool one_colour = texture && q.runs && q.runs->one_colour;
    uint8_t one_rgb[3] = {0, 0, 0}, tinted_rgb[3] = {0, 0, 0};
    if (one_colour) {
        const uint8_t texel[4] = {q.runs->colour[0], q.runs->colour[1], q.runs->colour[2], 255};
        uint8_t t[4];
        modulate(texel, c0, false, t);
        std::copy(texel, texel + 3, one_rgb);
        std::copy(t, t + 3, tinted_rgb);
    }
    const bool whole_steps = (dU & 0xFFFFFFFFll) == 0 && (dV & 0xFFFFFFFFll) == 0;
    const ptrdiff_t step =
        ptrdiff_t(dU >> 32) * 4 + ptrdiff_t(dV >> 32) * ptrdiff_t(texture ? img->w * 4 : 0);

    // Nearest sampling of an unturned picture: every row starts at the same
    // source column and steps alike (u does not depend on the row).
    const bool rows_repeat = texture && !gradient && !wave && !magic && !bilinear_ && dV == 0 &&
                             inv.c == 0 && !(whole_steps && plain && step == 4);
    int last_iv = -1, last_x0 = 0, last_n = -1;
    Rgba row_colour{};  // a shade's last row colour (last_iv 0)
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
            if (rows_repeat) {
                // Unturned: a row's texels depend on its source row alone, so
                // the rows of a scaled-up picture (a glow) that sample the
                // same one blend the span worked out for the first.
                const int iv = clampi(int(V >> 32), 0, ihm);
                if (iv == last_iv && x0 == last_x0 && n == last_n) {
                    blend_span(out.at(x0, Y), o, n);
                    continue;
                }
                last_iv = iv, last_x0 = x0, last_n = n;
            }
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
            if (!texture && dfv == 0 && colours.c[0] == colours.c[1] &&
                colours.c[3] == colours.c[2]) {
                // Shaded from top to bottom only (a backdrop, the bars): the
                // blend position holds along the row and the colour does not
                // depend on it, so the row is one colour, filled again only
                // when it changes.
                const Rgba c = blend_corners.at(std::clamp(fu0, 0.0f, 1.0f),
                                                std::clamp(fv0 + dfv, 0.0f, 1.0f));
                if (!(last_iv == 0 && c == row_colour && x0 == last_x0 && n == last_n)) {
                    for (int i = 0; i < n; ++i)
                        std::memcpy(o + 4 * i, &c, 4);
                    last_iv = 0, row_colour = c, last_x0 = x0, last_n = n;
                }
                blend_span(out.at(x0, Y), o, n);
                continue;
            }
            if (!texture && inv.c == 0 && colours.c[0] == colours.c[3] &&
                colours.c[1] == colours.c[2]) {
                // Shaded from left to right only, unturned: every row starting
                // at the same column is the same row.
                if (last_iv == 1 && x0 == last_x0 && n == last_n) {
                    blend_span(out.at(x0, Y), o, n);
                    continue;
                }
                last_iv = 1, last_x0 = x0, last_n = n;
            }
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
            if (one_colour) {
                // A light or glow in one colour: only alpha is mixed, the
                // sums of sample_bilinear's alpha (at) and the same rounding;
                // a texel with no weight of alpha is clear black as there.
                constexpr int64_t half = int64_t(1) << 31;
                uint32_t* mix = nullptr;
                int va = 0, vb = 0, fy = 0;
                if (dV == 0) {
                    const int64_t sv = V - half;
                    fy = int((sv >> 24) & 0xFF);
                    va = clampi(int(sv >> 32), 0, ihm);
                    vb = clampi(int(sv >> 32) + 1, 0, ihm);
                    const uint8_t* ra = base + size_t(va) * stride + 3;
                    const uint8_t* rb = base + size_t(vb) * stride + 3;
                    column_mix_.resize(size_t(iw));
                    mix = column_mix_.data();
                    for (int c = 0; c < iw; ++c)
                        mix[c] = uint32_t((256 - fy) * ra[4 * c] + fy * rb[4 * c]);
                }
                for (int i = 0; i < n; ++i, U += dU, V += dV) {
                    const int64_t su = U - half;
                    const int fx = int((su >> 24) & 0xFF);
                    const int ua = clampi(int(su >> 32), 0, iwm);
                    const int ub = clampi(int(su >> 32) + 1, 0, iwm);
                    uint32_t at;
                    if (mix) {
                        at = uint32_t(256 - fx) * mix[ua] + uint32_t(fx) * mix[ub];
                    } else {
                        const int64_t sv = V - half;
                        const int gy = int((sv >> 24) & 0xFF);
                        const int a0 = clampi(int(sv >> 32), 0, ihm);
                        const int b0 = clampi(int(sv >> 32) + 1, 0, ihm);
                        const uint8_t* ra = base + size_t(a0) * stride + 3;
                        const uint8_t* rb = base + size_t(b0) * stride + 3;
                        at = uint32_t(256 - fx) *
                                 uint32_t((256 - gy) * ra[4 * ua] + gy * rb[4 * ua]) +
                             uint32_t(fx) * uint32_t((256 - gy) * ra[4 * ub] + gy * rb[4 * ub]);
                    }
                    uint8_t* px = o + 4 * i;
                    if (at == 0) {
                        static const uint8_t clear[4] = {0, 0, 0, 0};
                        if (flash)
                            modulate(clear, c0, flash, px);
                        else
                            std::memset(px, 0, 4);
                        continue;
                    }
                    const int a = int((at + 32768) >> 16);
                    if (flash) {
                        const uint8_t texel[4] = {one_rgb[0], one_rgb[1], one_rgb[2], uint8_t(a)};
                        modulate(texel, c0, flash, px);
                        continue;
                    }
                    px[0] = tinted_rgb[0], px[1] = tinted_rgb[1], px[2] = tinted_rgb[2];
                    px[3] = uint8_t(c0.a == 255 ? a : div255(a * c0.a));
                }
                blend_span(out.at(x0, Y), o, n);
                continue;
            }
            if (dV == 0) {
                // Unturned: the row's two source rows and its vertical weight
                // hold along it, so each source column is mixed vertically
                // once, and a pixel mixes two columns: the same sums as
                // sample_bilinear's four products, grouped by column.
                constexpr int64_t half = int64_t(1) << 31;
                const int64_t sv = V - half;
                const int fy = int((sv >> 24) & 0xFF);
                const int va = clampi(int(sv >> 32), 0, ihm);
                const int vb = clampi(int(sv >> 32) + 1, 0, ihm);
                const uint8_t* ra = base + size_t(va) * stride;
                const uint8_t* rb = base + size_t(vb) * stride;
                column_mix_.resize(size_t(iw) * 4);
                uint32_t* mix = column_mix_.data();
                for (int c = 0; c < iw; ++c) {
                    const uint8_t* a = ra + 4 * c;
                    const uint8_t* b = rb + 4 * c;
                    for (int k = 0; k < 3; ++k)
                        mix[4 * c + k] = uint32_t((256 - fy) * a[k] + fy * b[k]);
                    mix[4 * c + 3] = (a[3] & b[3]) == 255;  // both texels opaque
                }
                for (int i = 0; i < n; ++i, U += dU) {
                    // Written where it goes when plain: four byte stores read
                    // back as one word would stall the store buffer.
                    uint8_t tmp[4];
                    uint8_t* texel = plain ? o + 4 * i : tmp;
                    const int64_t su = U - half;
                    const int fx = int((su >> 24) & 0xFF);
                    const int ua = clampi(int(su >> 32), 0, iwm);
                    const int ub = clampi(int(su >> 32) + 1, 0, iwm);
                    const uint32_t* ma = mix + 4 * ua;
                    const uint32_t* mb = mix + 4 * ub;
                    if (ma[3] & mb[3]) {
                        for (int k = 0; k < 3; ++k)
                            texel[k] = uint8_t(
                                (uint32_t(256 - fx) * ma[k] + uint32_t(fx) * mb[k] + 32768u) >> 16);
                        texel[3] = 255;
                    } else {
                        sample_bilinear(base, stride, iwm, ihm, U, V, texel);
                    }
                    if (!plain) modulate(texel, c0, flash, o + 4 * i);
                }
                blend_span(out.at(x0, Y), o, n);
                continue;
            }
            for (int i = 0; i < n; ++i, U += dU, V += dV) {
                uint8_t tmp[4];
                uint8_t* texel = plain ? o + 4 * i : tmp;
                sample_bilinear(base, stride, iwm, ihm, U, V, texel);
                if (!plain) modulate(texel, c0, flash, o + 4 * i);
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
    finish_base_clear();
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
    Image& out = target_pixels();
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

}  // namespace zk

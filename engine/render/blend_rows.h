#pragma once
// Pixel arithmetic and the row kernels behind every draw: the exact x / 255,
// a source pixel's tint and opacity, and one row of source pixels blended into
// the target in each blend mode. Internal to engine/render; the rasterisers
// (raster.cpp) are its only users.
//
// The kernels take four pixels at a time with SSE2 where it is available and
// give the same bytes as the one-pixel loops that finish each row.
#include <cstdint>

#include "engine/render/colour.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace zk::detail {

// x / 255 rounded to nearest, exact for 0 <= x <= 65535.
inline int div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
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
// multiplied by the tint and opacity.
void modulate_span(uint8_t* p, int n, const Rgba& c);

// n source pixels blended over n target pixels in `mode`; `factors` (source
// and destination colour, then source and destination alpha) are read for
// BlendMode::Custom only.
void blend_row(BlendMode mode, const BlendFactor* factors, uint8_t* dst, const uint8_t* src, int n);

// Rows y .. y + rows - 1 of a prepared frame, frame pixels [x0, x1) of each,
// blended in normal or additive mode so that frame pixel (x0, y) lands on
// dst; the strides are in bytes. `straight` is row y of the frame itself
// (for target pixels that are not opaque where a mixed pixel lands). Same
// bytes as blend_row over the frame's own pixels. dst_opaque: every target
// pixel is known to have alpha 255, which the kernels then need not test.
[[gnu::visibility("hidden")]] void blend_runs(bool additive, bool dst_opaque, uint8_t* dst,
                                              size_t dst_stride, const FrameRuns& fr,
                                              const uint8_t* straight, size_t src_stride, int y,
                                              int rows, int x0, int x1);

// Which kernels blend_runs uses: 0 plain loops, 1 SSE2, 2 AVX2. The best the
// processor has unless set lower (tests run each in turn; every level gives
// the same bytes); a level the processor lacks is lowered to what it has.
int runs_kernel_level();
void set_runs_kernel_level(int level);

}  // namespace zk::detail

#pragma once
// Placement helpers that the renderer's drawing calls share between
// renderer.cpp (sprites, surfaces, shapes) and renderer_text.cpp (text).
// Internal to engine/render.
#include "engine/render/affine.h"
#include "engine/render/colour.h"
#include "engine/render/renderer.h"

namespace zk::detail {

// One colour at all four corners.
inline CornerColours all(Colour c) {
    return CornerColours{{c, c, c, c}};
}

// Part pixels -> drawing coordinates for a sprite: about its origin, scaled,
// turned, at (x, y). Written out rather than composed: it runs per sprite.
inline Affine sprite_place(double xo, double yo, double x, double y, double xs, double ys,
                           double angle) {
    double cs, sn;
    Affine::cos_sin_degrees(angle, cs, sn);
    Affine m{cs * xs, -sn * xs, sn * ys, cs * ys, 0, 0};
    m.tx = x - (m.a * xo + m.c * yo);
    m.ty = y - (m.b * xo + m.d * yo);
    return m;
}

}  // namespace zk::detail

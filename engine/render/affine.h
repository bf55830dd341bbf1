#pragma once
// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. y grows downward,
// so a rotation by a positive angle turns counter-clockwise on screen.
#include <cmath>
#include <numbers>
#include "engine/core/det_math.h"

namespace zk {

struct Point {
    double x = 0;
    double y = 0;
};

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, counter-clockwise on screen. Quarter turns are exact so that a
    // sprite turned by 90 or 180 lands on whole pixels.
    static Affine rotation(double degrees) {
        double cs, sn;
        cos_sin_degrees(degrees, cs, sn);
        return {cs, -sn, sn, cs, 0, 0};
    }

    // This map followed by `next` (a point goes through this one first).
    Affine then(const Affine& n) const {
        return {n.a * a + n.c * b, n.b * a + n.d * b,          n.a * c + n.c * d,
                n.b * c + n.d * d, n.a * tx + n.c * ty + n.tx, n.b * tx + n.d * ty + n.ty};
    }
    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    double determinant() const { return a * d - b * c; }
    Affine inverse() const {
        double det = determinant();
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    bool is_translation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    bool is_finite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(tx) && std::isfinite(ty);
    }
    bool operator==(const Affine&) const = default;

    static void cos_sin_degrees(double degrees, double& cs, double& sn) {
        double r = std::fmod(degrees, 360.0);
        if (r < 0) r += 360.0;
        if (r == 0) {
            cs = 1, sn = 0;
        } else if (r == 90) {
            cs = 0, sn = 1;
        } else if (r == 180) {
            cs = -1, sn = 0;
        } else if (r == 270) {
            cs = 0, sn = -1;
        } else {
            double rad = r * (std::numbers::pi / 180.0);
            cs = zk::det::cos(rad), sn = zk::det::sin(rad);
        }
    }
};

}  // namespace zk

/*
 * Computes easing curves and a clamped ratio, and forwards transform calls to the renderer, which
 * holds the stack.
 */
#include "frontend/widgets/ui_math.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

namespace zk {

double ease_in_quad(double t) {
    return t * t;
}

double ease_in_quartic(double t) {
    return t * t * t * t;
}

double ease_in_back(double t) {
    constexpr double s = 1.70158;
    return t * t * ((s + 1) * t - s);
}

double ease_in_out_quartic(double t) {
    double u = 2 * t;
    if (u < 1) return 0.5 * u * u * u * u;
    // Shifts u to -1..0 so the halves meet: t = 0.5 gives -0.5 * (1 - 2) = 0.5.
    u -= 2;
    return -0.5 * (u * u * u * u - 2);
}

double ease_out_expo(double t) {
    // The formula alone would end at 1 - 1/1024, just short of 1.
    return t == 1 ? 1.0 : 1 - zk::det::pow(2.0, -10 * t);
}

double inverse_lerp(double v, double a, double b) {
    if (a == b) return v < a ? 0.0 : 1.0;
    // A falling range flips both signs: v = 3, a = 10, b = 0 gives -7 / -10 = 0.7.
    return std::clamp((v - a) / (b - a), 0.0, 1.0);
}

bool d3d_transform_stack_push(Renderer& r) {
    r.transform_push();
    return true;
}

bool d3d_transform_stack_pop(Renderer& r) {
    if (r.transform_depth() == 0) return false;
    r.transform_pop();
    return true;
}

void d3d_transform_add_rotation_z(Renderer& r, double angle) {
    r.transform_add_rotation(angle);
}

void d3d_transform_add_scaling(Renderer& r, double sx, double sy, double) {
    r.transform_add_scaling(sx, sy);
}

void d3d_transform_add_translation(Renderer& r, double tx, double ty, double) {
    r.transform_add_translation(tx, ty);
}

}  // namespace zk

#pragma once
// Small angle and easing helpers the HUD's files share, in the room's
// convention: degrees counter-clockwise with y growing downward. Internal to
// play/hud.
#include <algorithm>
#include <cmath>
#include "engine/core/det_math.h"

#include "state/protected/variables.h"

namespace zk::hud {

constexpr double kPi = 3.14159265358979323846;
inline double dcos(double deg) {
    return zk::det::cos(deg * kPi / 180.0);
}
inline double dsin(double deg) {
    return zk::det::sin(deg * kPi / 180.0);
}
inline double lengthdir_x(double len, double deg) {
    return len * dcos(deg);
}
inline double lengthdir_y(double len, double deg) {
    return -len * dsin(deg);
}
inline double point_direction(double x1, double y1, double x2, double y2) {
    const double a = zk::det::atan2(-(y2 - y1), x2 - x1) * 180.0 / kPi;
    return a < 0 ? a + 360 : a;
}
inline double approach(double v, double target, double step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// A protected hit-point value, 0 while the slot is not made yet.
inline int hp_value(const Globals& g, int slot) {
    return g.variables.is_live(slot) ? variable_get(g, slot) : 0;
}

}  // namespace zk::hud

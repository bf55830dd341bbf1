/*
 * Turns real-valued inputs into 8-bit colours: a grey level, a hue, saturation and value triple,
 * or a mix of two colours. Inputs are clamped or wrapped first, the arithmetic stays in doubles,
 * and to_byte rounds once per channel at the end.
 */
#include "engine/render/colour.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {
uint8_t to_byte(double v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

Colour Colour::grey(double level) {
    uint8_t v = to_byte(std::clamp(level, 0.0, 1.0) * 255.0);
    return Colour(v, v, v);
}

Colour colour_hsv(double hue, double saturation, double value) {
    if (!std::isfinite(hue)) hue = 0;
    double h = std::fmod(hue, 255.0);
    // fmod keeps the sign of hue, so -5 becomes 250 here.
    if (h < 0) h += 255.0;
    double s = std::clamp(std::isfinite(saturation) ? saturation : 0.0, 0.0, 255.0) / 255.0;
    double v = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 255.0) / 255.0;
    // Six sectors of the hue circle, 255 units around.
    double sector = h / 255.0 * 6.0;
    // A tiny negative hue plus 255 can round to exactly 255, giving sector 6; the remainder folds
    // that back to 0.
    int i = int(std::floor(sector)) % 6;
    double f = sector - std::floor(sector);
    // Within a sector p is the lowest channel, q falls from v to p and t rises from p to v. Hue 85
    // at full saturation and value is sector 2 with f = 0, so p and t are 0: pure green.
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
    }
    return Colour(to_byte(r * 255), to_byte(g * 255), to_byte(b * 255));
}

Colour colour_merge(Colour a, Colour b, double t) {
    t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
    return Colour(to_byte(a.r + (b.r - a.r) * t), to_byte(a.g + (b.g - a.g) * t),
                  to_byte(a.b + (b.b - a.b) * t));
}

}  // namespace zk

#pragma once
// [SECTION] How the picture fills its window, by the player's choice
// Pure arithmetic, checked as a table. Pixel art is crisp at a whole-number
// scale, so that is the default; "fit" keeps the shape at any scale, and
// "stretch" fills the window whatever its shape.
#include <algorithm>
#include <cmath>

namespace zk {

struct ScaledRect {
    int x = 0, y = 0, w = 0, h = 0;  // output pixels
    bool operator==(const ScaledRect&) const = default;
};

// mode: 0 the largest whole-number scale that fits (a window smaller than
// the picture shrinks it, shape kept), 1 fit, 2 stretch. Empty when either
// size is not positive; never larger than the output.
inline ScaledRect scale_picture(int mode, int pic_w, int pic_h, int out_w, int out_h) {
    ScaledRect r;
    if (pic_w <= 0 || pic_h <= 0 || out_w <= 0 || out_h <= 0) return r;
    if (mode == 2) return {0, 0, out_w, out_h};
    const int k = std::min(out_w / pic_w, out_h / pic_h);
    if (mode == 0 && k >= 1) {
        r.w = pic_w * k;
        r.h = pic_h * k;
    } else if (long(out_w) * pic_h <= long(out_h) * pic_w) {
        r.w = out_w;
        r.h = std::clamp(int(std::lround(double(out_w) * pic_h / pic_w)), 1, out_h);
    } else {
        r.h = out_h;
        r.w = std::clamp(int(std::lround(double(out_h) * pic_w / pic_h)), 1, out_w);
    }
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    return r;
}

}  // namespace zk

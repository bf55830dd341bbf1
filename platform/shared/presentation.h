#pragma once
// [SECTION] Where the picture goes in the window
// Pure arithmetic, kept apart from SDL so it can be checked as a table. The
// picture (the display picture or the bare view) keeps its shape; pixel art
// stays crisp at a whole-number scale, so that is used whenever one fits,
// and only a window smaller than the picture gets a fractional shrink.
#include <algorithm>
#include <cmath>

namespace zk {

struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;  // output pixels
    int scale = 0;                   // whole-number scale, 0 when fractional
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PictureRect&) const = default;
};

// Places a pic_w x pic_h picture centred in an out_w x out_h output. Empty
// when either size is not positive (a minimised window reports 0 x 0).
inline PictureRect place_picture(int pic_w, int pic_h, int out_w, int out_h) {
    PictureRect r;
    if (pic_w <= 0 || pic_h <= 0 || out_w <= 0 || out_h <= 0) return r;
    const int k = std::min(out_w / pic_w, out_h / pic_h);
    if (k >= 1) {
        r.w = pic_w * k;
        r.h = pic_h * k;
        r.scale = k;
    } else if (long(out_w) * pic_h <= long(out_h) * pic_w) {
        // The width is the tighter side: it fills the output's width.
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

// How the game itself fits its view into a display of disp_w x disp_h: as
// large as fits, centred, the left and top edges rounded. A view made for the
// display's shape fills it; a wider display gets bars at the sides.
struct FitRect {
    double x = 0, y = 0, scale = 0;  // display pixels; display px per view px
};
inline FitRect fit_view(int view_w, int view_h, int disp_w, int disp_h) {
    FitRect f;
    if (view_w <= 0 || view_h <= 0 || disp_w <= 0 || disp_h <= 0) return f;
    f.scale = std::min(double(disp_w) / view_w, double(disp_h) / view_h);
    f.x = std::round((disp_w - view_w * f.scale) / 2);
    f.y = std::round((disp_h - view_h * f.scale) / 2);
    return f;
}

// Output pixels to display pixels, as the last presented frame placed them:
// display = (output - origin) * scale, per axis.
struct PixelMapping {
    double origin_x = 0, origin_y = 0;
    double scale_x = 1, scale_y = 1;
    double to_display_x(double out_x) const { return (out_x - origin_x) * scale_x; }
    double to_display_y(double out_y) const { return (out_y - origin_y) * scale_y; }
};

// The display picture (already the size of the display) placed at `r`.
inline PixelMapping mapping_for_display(const PictureRect& r, int pic_w, int pic_h) {
    PixelMapping m;
    if (r.empty()) return m;
    m.origin_x = r.x;
    m.origin_y = r.y;
    m.scale_x = double(pic_w) / r.w;
    m.scale_y = double(pic_h) / r.h;
    return m;
}

// The bare view placed at `r` in the output, while the game believes it is
// fitted into a disp_w x disp_h display by its own rule (fit_view): a point
// on the view maps to the display pixel the game would have drawn it at, so
// the game's own conversion back to room coordinates lands on that point.
inline PixelMapping mapping_for_view(const PictureRect& r, int view_w, int view_h, int disp_w,
                                     int disp_h) {
    PixelMapping m;
    if (r.empty()) return m;
    const FitRect f = fit_view(view_w, view_h, disp_w, disp_h);
    const double sx = double(view_w) / r.w * f.scale;
    const double sy = double(view_h) / r.h * f.scale;
    // display = f.x + (out - r.x) * sx  ==  (out - (r.x - f.x / sx)) * sx
    m.scale_x = sx;
    m.scale_y = sy;
    m.origin_x = sx > 0 ? r.x - f.x / sx : r.x;
    m.origin_y = sy > 0 ? r.y - f.y / sy : r.y;
    return m;
}

// Window modes are whole multiples of the view. The largest that fits leaves
// 48 pixels of the display's height for the title bar and the task bar (the
// settings screen cycles up to the same limit); at least 1 always.
inline int max_window_factor(int view_w, int view_h, int disp_w, int disp_h) {
    if (view_w <= 0 || view_h <= 0) return 1;
    return std::max(1, std::min((disp_h - 48) / view_h, disp_w / view_w));
}
inline int fit_window_factor(int n, int view_w, int view_h, int disp_w, int disp_h) {
    return std::clamp(n, 1, max_window_factor(view_w, view_h, disp_w, disp_h));
}

}  // namespace zk

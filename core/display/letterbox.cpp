#include "core/display/letterbox.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

constexpr double kEdgeGrey = 128, kInnerGrey = 48;

// The centred part of `frame` with the bar's shape, each column multiplied
// by the grey of its place across the bar (`outer_left`: the display's edge
// is on the left).
Image bar_from(const Image& frame, double bar_w, double bar_h, bool outer_left) {
    const int S = std::min(frame.w, frame.h);
    int cw = S, ch = S;
    if (bar_w <= bar_h)
        cw = std::clamp(int(std::lround(S * bar_w / bar_h)), 1, S);
    else
        ch = std::clamp(int(std::lround(S * bar_h / bar_w)), 1, S);
    const int x0 = (frame.w - cw) / 2, y0 = (frame.h - ch) / 2;
    Image out(cw, ch);
    for (int x = 0; x < cw; ++x) {
        const double t = (x + 0.5) / cw;  // 0 at the bar's left end
        const double grey = outer_left ? kEdgeGrey + (kInnerGrey - kEdgeGrey) * t
                                       : kInnerGrey + (kEdgeGrey - kInnerGrey) * t;
        for (int y = 0; y < ch; ++y) {
            const uint8_t* s = frame.at(x0 + x, y0 + y);
            uint8_t* d = out.at(x, y);
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t(std::lround(s[c] * grey / 255.0));
            d[3] = 255;
        }
    }
    return out;
}

}  // namespace

LetterboxBars letterbox_bars(const Sprite* art, double bar_width, double bar_height) {
    LetterboxBars bars;
    if (!art || art->frame_count() < 2 || bar_width < 1 || bar_height < 1) return bars;
    const Image& a = art->frames[0];
    const Image& b = art->frames[1];
    if (a.empty() || b.empty()) return bars;
    bars.left = bar_from(a, bar_width, bar_height, true);
    bars.right = bar_from(b, bar_width, bar_height, false);
    return bars;
}

}  // namespace zk

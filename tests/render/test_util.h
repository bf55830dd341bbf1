#pragma once
// Small builders shared by the renderer tests: solid and patterned pictures,
// sprites made from them, and a reader for the box of touched pixels.
#include <functional>

#include "engine/render/colour.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/surface.h"

namespace zk::test {

inline Image solid_image(int w, int h, Rgba p) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* d = img.at(x, y);
            d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = p.a;
        }
    return img;
}

// Every pixel tells where it came from: r = x * 16, g = y * 16, opaque.
// Reading a drawn pixel back says which source pixel landed there.
inline Image coded_image(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* d = img.at(x, y);
            d[0] = uint8_t(x * 16), d[1] = uint8_t(y * 16), d[2] = 200, d[3] = 255;
        }
    return img;
}

inline Sprite sprite_of(std::vector<Image> frames, int xo = 0, int yo = 0) {
    Sprite s;
    s.name = "sprTest";
    s.width = frames.empty() ? 0 : frames[0].w;
    s.height = frames.empty() ? 0 : frames[0].h;
    s.xorigin = xo, s.yorigin = yo;
    s.frames = std::move(frames);
    s.bbox_left = s.bbox_top = 0;
    s.bbox_right = s.width - 1, s.bbox_bottom = s.height - 1;
    return s;
}

// The box of pixels that differ from `background`.
inline PixelRect changed_box(const Surface& s, Rgba background) {
    int x0 = s.width(), y0 = s.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (!(s.get_pixel(x, y) == background)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

inline int count_pixels(const Surface& s, const std::function<bool(Rgba)>& pred) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += pred(s.get_pixel(x, y)) ? 1 : 0;
    return n;
}

}  // namespace zk::test

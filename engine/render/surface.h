#pragma once
// An off-screen drawing surface: an RGBA8 picture that the renderer can draw
// into (the view, the room light's map, the water's copy of the room) and
// draw from. Pixels are straight alpha, rows top to bottom, like zk::Image.
#include <cstdint>
#include <utility>

#include "engine/render/colour.h"
#include "engine/render/image.h"

namespace zk {

// A rectangle of whole pixels: [x, x + w) x [y, y + h).
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The overlap of two rectangles (empty when they do not meet).
PixelRect intersect(const PixelRect& p, const PixelRect& q);

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height) { create(width, height); }

    // A new transparent black picture; sizes below 1 make a freed surface.
    void create(int width, int height);
    void free();
    bool exists() const { return !image_.empty(); }
    int width() const { return image_.w; }
    int height() const { return image_.h; }
    PixelRect bounds() const { return {0, 0, image_.w, image_.h}; }

    // Handing out the pixels for writing forgets that they were all opaque.
    Image& image() {
        opaque_ = false;
        return image_;
    }
    const Image& image() const { return image_; }
    // Takes over a picture (a loaded PNG, a test fixture) as the surface.
    void assign(Image picture) {
        image_ = std::move(picture);
        opaque_ = false;
    }
    // True when every pixel is known to have alpha 255: the surface was
    // filled with an opaque colour (or said to be opaque by one who looked at
    // every pixel) and since written only in ways that keep alpha at 255.
    // The renderer's blits then skip their per-pixel test of the target's
    // alpha. False says nothing.
    bool known_opaque() const { return opaque_; }
    // The caller has seen every pixel opaque (a painted tile layer).
    void set_known_opaque();

    void clear(Colour c, double alpha = 1.0);
    void clear_rgba(Rgba p);
    // Outside the surface reads transparent black and writes nothing.
    Rgba get_pixel(int x, int y) const;
    void set_pixel(int x, int y, Rgba p);

    // Replaces the pixels of [dx, dy, w, h] with those of src at (sx, sy),
    // no blending; both rectangles are clipped to their surfaces. src may be
    // this surface (overlapping copies move the pixels as a block).
    void copy_from(const Surface& src, int sx, int sy, int w, int h, int dx, int dy);
    void copy_from(const Surface& src, int dx, int dy) {
        copy_from(src, 0, 0, src.width(), src.height(), dx, dy);
    }

    // Each colour channel c becomes 255 - c inside the rectangle; alpha stays
    // (the room light inverts its map before darkening the room by it).
    void invert_rgb(const PixelRect& area);
    void invert_rgb() { invert_rgb(bounds()); }

  private:
    friend class Renderer;
    Image image_;
    bool opaque_ = false;
};

// Each byte of two rows mixed: d[i] = (a[i] (256 - w) + b[i] w + 128) >> 8,
// w in 0..256 (one pass of a smooth two-pass scaling).
void mix_rows(uint8_t* d, const uint8_t* a, const uint8_t* b, int w, size_t n);

// FNV-1a over a picture's size and bytes: tests and the screenshot checks
// compare pictures by this.
uint64_t image_hash(const Image& img);

}  // namespace zk

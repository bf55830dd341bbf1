#pragma once
// A sprite: equal-sized frames, an origin (the pixel that sits at an
// instance's x, y) and a collision box in frame pixels. The runtime reads the
// origin and box for collision; the renderer draws the frames.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace zk {

// A frame made ready for the unturned, unscaled blit, once at load. The
// frame itself stays straight alpha (the file's form) for sampling, effects
// and tints; these are the forms the two common blends want.
//
// Normal blending: each row as runs of opaque pixels (copies) and of "mixed"
// pixels, the clear pixels between them skipped. A mixed run may hold opaque
// and clear pixels too (short stretches of them are cheaper blended than
// run apart), and its pixels are kept premultiplied so that "over" is one
// multiply and add per channel.
//
// Additive blending: the whole frame premultiplied (a clear pixel adds
// nothing) and each row's span of drawn pixels, so that "add" is one
// saturating add per channel over one span a row.
struct FrameRuns {
    struct Run {
        uint16_t x0 = 0, x1 = 0;  // frame pixels [x0, x1)
        uint32_t mixed = 0;       // mixed runs: x0's index in over; opaque runs: kOpaque
    };
    struct Span {
        uint16_t x0 = 0, x1 = 0;  // frame pixels [x0, x1); x0 == x1 for a clear row
    };
    static constexpr uint32_t kOpaque = 0xFFFFFFFFu;
    int w = 0, h = 0;
    const uint8_t* source = nullptr;  // the frame's pixels these runs were made from
    std::vector<uint32_t> row_first;  // h + 1: row y's runs are [row_first[y], row_first[y + 1])
    std::vector<Run> runs;
    // Per mixed pixel, for normal blending: the exact products r a, g a, b a
    // and 255 - a.
    std::vector<uint16_t> over;
    // For additive blending: h spans, and w x h pixels r a / 255, g a / 255,
    // b a / 255 (rounded like every x / 255 here) and 0 (the target's alpha
    // is worked out apart: it only changes where the target is not opaque).
    std::vector<Span> add_span;
    std::vector<uint8_t> add;
    // Every drawn pixel (alpha above 0) has this one colour (a light, a
    // glow): smooth sampling then only mixes alpha, since the alpha-weighted
    // mean of one colour is that colour.
    bool one_colour = false;
    uint8_t colour[3] = {0, 0, 0};

    // Made from this picture and not since from another.
    bool matches(const Image& img) const {
        return source == img.rgba.data() && w == img.w && h == img.h;
    }
};

// The runs of one straight-alpha picture.
FrameRuns make_frame_runs(const Image& img);

struct Sprite {
    std::string name;
    std::vector<Image> frames;  // all frames share width and height
    int width = 0;              // px, one frame
    int height = 0;             // px
    int xorigin = 0;            // px from the frame's left edge
    int yorigin = 0;            // px from the frame's top edge
    // Collision box in frame pixels, inclusive on all four edges.
    int bbox_left = 0;
    int bbox_top = 0;
    int bbox_right = -1;
    int bbox_bottom = -1;

    // One per frame, made by prepare_sprite (SpriteBank does it for every
    // sprite it holds); without them, or after a frame's pixels change, the
    // frames are drawn the plain way.
    std::vector<FrameRuns> runs;

    int frame_count() const { return int(frames.size()); }
    bool has_box() const { return bbox_right >= bbox_left && bbox_bottom >= bbox_top; }
};

// Makes the runs of every frame; call again after changing a frame's pixels.
void prepare_sprite(Sprite& spr);

}  // namespace zk

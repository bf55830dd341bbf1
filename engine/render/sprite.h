#pragma once
// A sprite: equal-sized frames, an origin (the pixel that sits at an
// instance's x, y) and a collision box in frame pixels. The runtime reads the
// origin and box for collision; the renderer draws the frames.
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace zk {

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

    int frame_count() const { return int(frames.size()); }
    bool has_box() const { return bbox_right >= bbox_left && bbox_bottom >= bbox_top; }
};

}  // namespace zk

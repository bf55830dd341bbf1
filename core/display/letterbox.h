#pragma once
// The letterbox bars beside a picture narrower than its display: the
// centred part of each frame of sprLetterboxBackground that has the bar's
// shape, darkened across its width from grey (128) at the display's edge to
// dark grey (48) at the picture's. The platform draws them stretched and
// smoothed into the bars; being made once per screen mode, they cost
// nothing per frame.
#include "engine/render/image.h"
#include "engine/render/sprite.h"

namespace zk {

struct LetterboxBars {
    Image left, right;  // empty: no bars
};

// For bars bar_width x bar_height display px (each side). No art, no bars.
LetterboxBars letterbox_bars(const Sprite* art, double bar_width, double bar_height);

}  // namespace zk

#pragma once
// Rings of spinning missiles that a room's set-up hangs on one of its placed
// things: each spinner circles the thing (its position plus `center` on both
// axes), its radius growing by `dispp` a frame up to `dislimit` while it
// turns by `dirpp` degrees a frame. Room spinners are plain-looking, and the
// hero's hit does not remove them.
#include "engine/core/instance.h"

namespace zk {

class World;

// Where a room's spinners first appear: the thing's position plus this on
// both axes, before their first step puts them on their circle.
constexpr double kSpinnerSpawnOffset = 24;

struct SpinnerRing {
    int count;        // spinners, evenly spread from `first`
    double first;     // degrees, the first one's angle
    double spacing;   // degrees between them
    double dispp;     // px/frame the radius grows
    double dirpp;     // degrees/frame, positive counter-clockwise
    double dislimit;  // px, the radius it grows to
    double center;    // px added to both coordinates of the thing's position
};

// Adds one ring round `centre`.
void spinner_ring_add(World& w, Instance& centre, const SpinnerRing& ring);

// The placed entity of rm5FStage15 that carries its two rings.
constexpr int kStage15Centre = 4;

}  // namespace zk

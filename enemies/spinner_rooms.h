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

// [SECTION] Bars
// A bar is a line of spinners out from the thing's position itself: all
// start at one angle and turn at one rate, the n-th stopping its growth at
// n times the spacing, so once opened out the line turns as one, stiff.
struct SpinnerBar {
    int placed;    // which placed entity of the room it turns round
    double dirpp;  // degrees/frame, positive counter-clockwise
};
constexpr int kBarSpinners = 7;
constexpr double kBarAngle = 90;    // degrees: every bar starts pointing up
constexpr double kBarSpacing = 10;  // px between two spinners of a bar
constexpr double kBarDispp = 2;     // px/frame the bar opens out by

// Adds one bar round `centre`: spinners 0 .. kBarSpinners - 1, the first
// one on the centre itself.
void spinner_bar_add(World& w, Instance& centre, double dirpp);

// The bars of the two extra stages that have them: the observatory's
// hidden passage (the third turning against the others) and the witch's
// lodging (the last one twice as fast).
constexpr SpinnerBar kPassageBars[] = {{10, 1}, {11, 1}, {12, -1}, {13, 1}};
constexpr SpinnerBar kLodgingBars[] = {{5, 1}, {6, -1}, {7, 1}, {8, 2}};

}  // namespace zk

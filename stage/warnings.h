#pragma once
// Telegraphs: the marks that announce an attack before it comes (bosses,
// emitters and the arrow trap's charger draw them). Both blink
// with global.warning_step (0..39, advanced by the room controller each frame
// play runs) and are drawn additively, from a boss's or an emitter's drawing
// after it has drawn itself.
#include "engine/core/instance.h"

namespace zk {

class Renderer;

// The pattern's pulse: 0.6 + 0.1 sin(step 0.2 pi), a 10-frame beat.
double warning_area_pulse(int warning_step);
// The striped area (left x, top y, width, height in room px) that an attack
// will cover, fading out over the last 30 frames of `t` (the frames left on
// the timer that fires the attack).
void draw_warning_area(Renderer& r, const Instance& caller, double x, double y, double w, double h,
                       double t);

// The line's length: the free distance from (x, y) along `angle` (degrees,
// counter-clockwise) to the first solid, at most kWarningLineMax px.
constexpr double kWarningLineMax = 2048;
constexpr double kWarningTailLength = 256;  // px the tail runs past the solid
double warning_line_length(const Instance& caller, double x, double y, double angle);
// What a warning line shows: the line from its origin to the first solid
// and, for a shot that will pass, the tail from there on.
struct WarningLinePlan {
    double line = 0;                    // px from the origin to the first solid
    double tail_from = 0, tail_to = 0;  // px from the origin; equal: no tail
    bool has_tail() const { return tail_to > tail_from; }
};
WarningLinePlan warning_line_plan(const Instance& caller, double x, double y, bool tail,
                                  double angle);
// The aim line from (x, y) along `angle` up to the first solid; with `tail`,
// a tail fading out past the solid marks a shot that will pass through it.
void draw_warning_line(Renderer& r, const Instance& caller, double x, double y, bool tail,
                       double angle);

}  // namespace zk

/*
 * Draws pulsing warning areas and warning lines. Both take their brightness from the shared
 * warning_step, so warnings drawn at the same step throb together, and both draw with additive
 * blending and then set it back to normal. A line's reach comes from a ray cast against the solid
 * kinds; the plan turns it into a span for the line and one for the tail, and the drawing
 * stretches its sprites over them.
 */
#include "stage/warnings.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/movement.h"
#include "state/globals.h"

namespace zk {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kAreaFade = 30;  // frames of t over which an area fades out
}  // namespace

// Swings between 0.5 and 0.7 and repeats every 10 steps, as 10 * 0.2 * pi is one full turn.
double warning_area_pulse(int warning_step) {
    return 0.6 + 0.1 * zk::det::sin(warning_step * 0.2 * kPi);
}

void draw_warning_area(Renderer& r, const Instance& caller, double x, double y, double w, double h,
                       double t) {
    if (w <= 0 || h <= 0) return;
    const Globals& g = global_of(caller);
    // `t` above 30 gives the full pulse, 15 gives half of it, and 0 or less draws nothing.
    const double alpha = std::clamp(t / kAreaFade, 0.0, 1.0) * warning_area_pulse(g.warning_step);
    if (alpha <= 0) return;
    // The art is one framed patch of stripes, made to be stretched over the
    // whole area.
    const Sprite& spr = game_of(caller).sprites.get("sprWarningArea");
    r.set_blend(BlendMode::Add);
    r.draw_sprite_stretched_ext(spr, 0, x, y, w, h, kWhite, alpha);
    r.set_blend(BlendMode::Normal);
}

double warning_line_length(const Instance& caller, double x, double y, double angle) {
    return raycast_distance(caller, x, y, solid_kinds(), angle, kWarningLineMax);
}

WarningLinePlan warning_line_plan(const Instance& caller, double x, double y, bool tail,
                                  double angle) {
    WarningLinePlan p;
    p.line = warning_line_length(caller, x, y, angle);
    p.tail_from = p.line;
    // Without a tail both ends fall on the line's end, which leaves an empty span.
    p.tail_to = tail ? p.line + kWarningTailLength : p.line;
    return p;
}

void draw_warning_line(Renderer& r, const Instance& caller, double x, double y, bool tail,
                       double angle) {
    const Globals& g = global_of(caller);
    // Keeps the area's 10-step rhythm, a little brighter: 0.55 to 0.75.
    const double alpha = 0.65 + 0.1 * zk::det::sin(g.warning_step / 5.0 * kPi);
    const double frame = g.warning_step * 0.8;
    const WarningLinePlan plan = warning_line_plan(caller, x, y, tail, angle);
    const double d = plan.line;
    const Sprite& line = game_of(caller).sprites.get("sprWarningLine");
    // Art 20 px wide is stretched 15 times to cover 300 px. A width of 0 counts as 20, so the
    // division holds.
    const double unit = line.width > 0 ? line.width : 20;
    r.set_blend(BlendMode::Add);
    if (d > 0) r.draw_sprite_ext(line, frame, x, y, d / unit, 1, angle, kWhite, alpha);
    if (plan.has_tail()) {
        const Sprite& t = game_of(caller).sprites.get("sprWarningLineTail");
        const double tunit = t.width > 0 ? t.width : 20;
        // The tail starts where the line ends. The sine is subtracted because y grows downward: at
        // 90 degrees the start lies `tail_from` px above (x, y).
        const double a = angle * kPi / 180.0;
        r.draw_sprite_ext(t, frame, x + plan.tail_from * zk::det::cos(a),
                          y - plan.tail_from * zk::det::sin(a),
                          (plan.tail_to - plan.tail_from) / tunit, 1, angle, kWhite, alpha);
    }
    r.set_blend(BlendMode::Normal);
}

}  // namespace zk

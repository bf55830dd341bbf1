#pragma once
// The small numeric helpers every screen shares: easing curves, a clamped
// inverse interpolation, the colour product, the world-transform stack and
// the text filler. All on plain reals; t runs 0..1 unless said otherwise.
#include "core/localisation/language_data.h"  // string_variable
#include "engine/render/renderer.h"
#include "frontend/draw/text_shadowed.h"  // multiply_colour

namespace zk {

// [SECTION] Easing

// t squared.
double ease_in_quad(double t);
// t to the fourth.
double ease_in_quartic(double t);
// Pulls back a little before going: t^2 ((s + 1) t - s), s = 1.70158.
double ease_in_back(double t);
// Slow at both ends: u = 2t; 0.5 u^4 below 1, else -0.5 ((u - 2)^4 - 2).
double ease_in_out_quartic(double t);
// Fast start, gentle landing: 1 - 2^(-10 t), exactly 1 at t = 1.
double ease_out_expo(double t);

// (v - a) / (b - a) held to 0..1. With b < a it runs the other way, which
// fade-outs use. A zero-length range gives 0 below a and 1 from a on.
double inverse_lerp(double v, double a, double b);

// [SECTION] The world-transform stack
// Everything drawn goes through the renderer's current transform. The usual
// pattern: push, add a rotation, add a translation, draw at the origin, pop.
// Each added piece applies after the current transform (a drawn point goes
// through the current one first, then the new one).

// Saves a copy of the current transform; always true.
bool d3d_transform_stack_push(Renderer& r);
// The most recently saved transform becomes current again and leaves the
// stack; false when nothing was saved (the transform is left alone).
bool d3d_transform_stack_pop(Renderer& r);
// Degrees, counter-clockwise on screen, about the origin.
void d3d_transform_add_rotation_z(Renderer& r, double angle);
// z is kept for the callers' sake; the picture is flat.
void d3d_transform_add_scaling(Renderer& r, double sx, double sy, double sz = 1);
void d3d_transform_add_translation(Renderer& r, double tx, double ty, double tz = 0);

}  // namespace zk

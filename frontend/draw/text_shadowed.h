#pragma once
// The shadowed text and line every screen draws its captions with.
//
// Korean and Japanese glyphs are plain white shapes, so the game gives them
// the look the small font has baked in: a dark drop shadow one pixel right
// and down, and a shade from the drawing colour at the top to a darker one at
// the bottom. Both helpers draw in the renderer's current colour and opacity
// with the current font and alignment, and leave the renderer as they found it.
#include <string_view>

#include "core/game.h"
#include "engine/render/colour.h"
#include "engine/render/renderer.h"

namespace zk {

// Every channel a x b / 255, rounded down (channels 0..255).
Colour multiply_colour(Colour a, Colour b);

// What the shade ends at and what the shadow is, for a drawing colour c.
inline constexpr Colour kShadeDark{183, 195, 201};
inline constexpr Colour kShadowColour{36, 53, 87};
inline Colour shade_dark(Colour c) {
    return multiply_colour(c, kShadeDark);
}
inline Colour shade_shadow(Colour c) {
    return multiply_colour(c, kShadowColour);
}

// Text in the active language's style: plain when the table's font carries
// its own shadow (English), else moved by the table's font_offset_y, its
// shadow at (x + 1, y + 1), then the text shaded from top to bottom. With no
// table the text is drawn plainly.
void draw_text_shadowed(Game& g, Renderer& r, double x, double y, std::string_view text);
inline void draw_text_shadowed(Game& g, double x, double y, std::string_view text) {
    draw_text_shadowed(g, g.renderer, x, y, text);
}

// A one-pixel line `width` px long from (x, y): the 8 x 1 line image sprLine8
// stretched, its shadow at (x + 1, y + 1), then the line shaded from the
// drawing colour at the left end to the dark one at the right end.
void draw_line_horizontal_shadowed(Game& g, Renderer& r, double x, double y, double width);
inline void draw_line_horizontal_shadowed(Game& g, double x, double y, double width) {
    draw_line_horizontal_shadowed(g, g.renderer, x, y, width);
}

}  // namespace zk

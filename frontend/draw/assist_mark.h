#pragma once
// The mark of an assisted run on its results: "ASSIST" (in the player's
// language and font) centred at (x, y) in room px, in the torch gold that
// the results' headings use, shadowed. Nothing for a run without help.
#include <string>

#include "core/display/comfort.h"
#include "core/localisation/fonts.h"
#include "engine/render/renderer.h"
#include "frontend/draw/text_shadowed.h"

namespace zk {

inline void draw_run_assist_mark(Game& g, Renderer& r, double x, double y) {
    const std::string mark = run_assist_mark(g);
    if (mark.empty()) return;
    const Font* keep_font = r.font();
    const HAlign h = r.halign();
    const VAlign v = r.valign();
    const Colour c = r.colour();
    r.set_font(&language_font(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.set_colour(Colour(255, 216, 112));
    draw_text_shadowed(g, r, x, y, mark);
    r.set_font(keep_font);
    r.set_halign(h);
    r.set_valign(v);
    r.set_colour(c);
}

}  // namespace zk

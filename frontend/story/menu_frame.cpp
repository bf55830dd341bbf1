/*
 * Draws the title, panel and guide line shared by the story screens and gives the centre those
 * screens are laid out from. Every draw helper forces white at full alpha for its own work and
 * then hands back the colour and alpha it found.
 */
#include "frontend/story/menu_frame.h"

#include <cmath>

#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

// Rounded down so text and panels keep to whole pixels: a view 427 px wide gives 213, not 213.5.
double menu_centre_x(const World& w) {
    return std::floor(w.view.width / 2.0);
}

double menu_centre_y(const World& w) {
    return std::floor(w.view.height / 2.0);
}

void draw_menu_title(Game& g, Renderer& r, double x, double y, std::string_view text) {
    const View& v = g.world.view;
    const HAlign h = r.halign();
    const VAlign va = r.valign();
    const Colour c = r.colour();
    const double a = r.alpha();
    r.set_font(&language_font(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.set_colour(kWhite);
    r.set_alpha(1);
    draw_text_shadowed(g, r, v.x + x, v.y + y, text);
    // The font is not read back like the rest: after a title the small font is set, whatever was
    // set before.
    r.set_font(&font_small(g));
    r.set_halign(h);
    r.set_valign(va);
    r.set_colour(c);
    r.set_alpha(a);
}

void draw_menu_window(Game& g, Renderer& r, double x, double y, double w, double h) {
    const Sprite* window = g.sprites.find("sprWindowPanel");
    if (!window) return;
    const View& v = g.world.view;
    const Colour c = r.colour();
    const double a = r.alpha();
    r.set_colour(kWhite);
    r.set_alpha(1);
    draw_sprite_panel(r, *window, 0, v.x + x, v.y + y, w, h);
    r.set_colour(c);
    r.set_alpha(a);
}

void draw_menu_guide(Game& g, Renderer& r) {
    const Colour c = r.colour();
    const double a = r.alpha();
    r.set_colour(kWhite);
    r.set_alpha(1);
    draw_guide_line(g, r);
    r.set_colour(c);
    r.set_alpha(a);
}

}  // namespace zk

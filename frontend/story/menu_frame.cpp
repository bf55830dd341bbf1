#include "frontend/story/menu_frame.h"

#include <cmath>

#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

namespace {

constexpr double kGuideMargin = 10;  // px from the view's foot to the guide's band
constexpr double kGuideRise = 16;    // px the guide stands above that band

}  // namespace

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
    if (ui_is_phone(g.global)) return;
    const objLanguage* t = language_table(g);
    if (!t) return;
    const View& v = g.world.view;
    const HAlign h = r.halign();
    const Colour c = r.colour();
    const double a = r.alpha();
    r.set_halign(HAlign::Centre);
    r.set_colour(kWhite);
    r.set_alpha(1);
    const double y = v.y + v.height - kGuideMargin - g.global.screen_padding_bottom - kGuideRise;
    draw_input_guide(g, r, v.x + menu_centre_x(g.world), y,
                     {{kGlyphMove, t->text_move},
                      {input_guide_confirm_glyph(g.global), t->text_accept},
                      {input_guide_back_glyph(g.global), t->text_back}});
    r.set_halign(h);
    r.set_colour(c);
    r.set_alpha(a);
}

}  // namespace zk

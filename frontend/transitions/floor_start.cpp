/*
 * Runs the floor banner from one step counter: on_step turns it into a line length and an opacity,
 * and on_draw reads those two and places the banner from the view. The floor is looked up through
 * floor_current on each call, so nothing about it is stored on the instance. Stepping and drawing
 * share the same two gates, the refusing floor ids and an open pause screen.
 */
#include "frontend/transitions/floor_start.h"

#include <cmath>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "frontend/draw/text_shadowed.h"
#include "play/hud/hud.h"

namespace zk {

ZK_KIND_ROOT(objFloorStart);
ZK_KIND_PLAYS(objFloorStart, RoleFloorBanner);

// Not the inverse of floor_refuses_banner: it also needs a name index of 0 or more, and an
// out-of-range floor_current gives false from both.
bool objFloorStart::floor_has_banner(const Globals& g) {
    const int f = g.floor_current;
    if (f < 0 || f >= int(g.floor_id.size())) return false;
    if (floor_refuses_banner(g)) return false;
    return f < int(g.floor_name_index.size()) && g.floor_name_index[size_t(f)] >= 0;
}

bool objFloorStart::floor_refuses_banner(const Globals& g) {
    const int f = g.floor_current;
    if (f < 0 || f >= int(g.floor_id.size())) return false;
    const int id = g.floor_id[size_t(f)];
    return id == kFloorIdTutorial || id == kFloorIdSecret || id == kFloorIdChallenge;
}

bool objFloorStart::pause_open() const {
    const Kind* k = role_kind<RolePauseScreen>();
    return k && world->exists(k);
}

void objFloorStart::on_create() {
    depth = objUI::kDepth;
    max_length = 120;
    length = 0.5;
    alpha = 0;
    step = 0;
    offset = 100;
}

void objFloorStart::on_step() {
    // The tutorial, the secret floor and the Challenge are not named.
    if (floor_refuses_banner(global_of(*this))) {
        destroy();
        return;
    }
    if (pause_open()) return;
    ++step;
    // Each step closes a twelfth of the remaining gap (0.5, then about 0.542, 0.580), so growth
    // slows as the line nears full length.
    if (step >= kShowFrom) length += (1 - length) / 12;
    if (step >= kShowFrom && step < kHideFrom) {
        alpha = std::min(1.0, alpha + 0.05);
    } else if (step >= kHideFrom) {
        // Tested before subtracting, so alpha never drops below zero; from 1 the fade takes about
        // 40 steps.
        if (alpha - 0.025 <= 0) {
            destroy();
            return;
        }
        alpha -= 0.025;
    }
}

void objFloorStart::on_draw(Renderer& r) {
    if (pause_open() || alpha <= 0 || floor_refuses_banner(global_of(*this))) return;
    Game& g = game_of(*this);
    const Globals& gl = g.global;
    const View& v = world->view;
    const int f = gl.floor_current;
    if (f < 0 || f >= int(gl.floor_caption.size())) return;
    const double x = v.x + gl.screen_padding_left + 8 + 15;
    const double b = v.y + v.height - 10 - gl.screen_padding_bottom - offset;
    r.set_colour(kWhite);
    r.set_alpha(alpha);
    r.set_halign(HAlign::Left);
    r.set_valign(VAlign::Top);
    draw_line_horizontal_shadowed(g, r, x, b, length * max_length);
    r.set_font(&font_small(g));
    r.draw_text(x, b - 9, gl.floor_caption[size_t(f)]);
    // With -1 the caption still shows and only the name is left out.
    const int name = f < int(gl.floor_name_index.size()) ? gl.floor_name_index[size_t(f)] : -1;
    if (const objLanguage* t = language_table(g)) {
        if (name >= 0 && name < int(t->text_floor_name.size())) {
            r.set_font(&language_font(g));
            draw_text_shadowed(g, r, x, b + 11, t->text_floor_name[size_t(name)]);
        }
    }
    r.set_alpha(1);
    g.reset_draw_state();
}

}  // namespace zk

/*
 * Drives three short-lived instances from creation to their end. The banner and the rising text
 * run on timer 0: on_create arms it, on_step moves `animate` towards 1 for the white flash, and
 * on_timer leaves the room or destroys the instance. The panel has no timer and waits for
 * ButtonPressed from the two buttons it creates. Banner and panel are placed relative to the view,
 * so their draws add its corner, while the rising text stays at its own place in the room.
 */
#include "frontend/results/results.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "core/messages.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "frontend/draw/assist_mark.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"
#include "play/results/game_over.h"

namespace zk {

ZK_KIND_ROOT(objStageClear);
ZK_KIND_ROOT(objGameOverPopup);
ZK_KIND_ROOT(objLifeUp);
ZK_KIND_PLAYS(objStageClear, RoleStageClear);
ZK_KIND_PLAYS(objGameOverPopup, RoleGameOverPopup);
ZK_KIND_PLAYS(objLifeUp, RoleLifeUp);

// [SECTION] Stage clear

void objStageClear::on_create() {
    Game& g = game_of(*this);
    depth = -90;
    // The HUD fades and its music stops, the pause button goes dead, boss
    // gauges go.
    world->broadcast(PlayEnded{});
    clear_status = stage_clear(g);
    // Status 2 shows the second picture and any other value the first; the zero image speed then
    // holds that picture still.
    image_index = clear_status == 2 ? 1 : 0;
    image_speed = 0;
    animate = 0;
    timer[0] = kDelay;
}

void objStageClear::on_step() {
    animate = std::min(1.0, animate + 0.02);
}

// A current story slot within 0 to kSlots - 1 moves on to its next floor and returns, so the
// tutorial check and the menu below are for games outside a slot.
void objStageClear::on_timer(int n) {
    if (n != 0) return;
    Game& g = game_of(*this);
    Globals& G = g.global;
    if (G.save_current >= 0 && G.save_current < Globals::kSlots) {
        game_advance_story_slot(g);
        return;
    }
    // The guided tutorial's last room: the game no longer asks for it.
    if (G.need_tutorial == 1 && world->room() >= 0 &&
        world->room() == g.room_index("rmTutorial04")) {
        // Cleared before the save, so the stored profile no longer asks for the tutorial either.
        G.need_tutorial = 0;
        g.save_profile();
    }
    game_goto(g, kMenuRoom, kFadeInterface);
}

void objStageClear::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    // The flash takes the first tenth of `animate`: 1 at 0, 0.5 at 0.05, 0 from 0.1 on, which is
    // about five frames at 0.02 each.
    const double white = std::clamp((0.1 - animate) / 0.1, 0.0, 1.0);
    r.set_shader(&g.shaFlash);
    r.draw_sprite_ext(g.sprites.get("sprStageClear"), image_index, v.x + v.width / 2.0,
                      v.y + v.height / 2.0, 1, 1, 0, kWhite, white);
    r.reset_shader();
    // A clear made with help says so under its banner.
    if (white <= 0) draw_run_assist_mark(g, r, v.x + v.width / 2.0, v.y + v.height / 2.0 + 34);
}

// [SECTION] The game-over pop-up

void objGameOverPopup::describe(KindSetup<objGameOverPopup>& k) {
    k.answer<ButtonPressed>(&objGameOverPopup::on_button_pressed);
}

void objGameOverPopup::on_create() {
    Game& g = game_of(*this);
    World& w = *world;
    // At -90 unless its maker says otherwise; its buttons go one above.
    depth = -90;
    draw_width = kWidth;
    draw_height = kHeight;
    draw_x = w.view.width / 2.0;
    draw_y = w.view.height / 2.0;
    // Whole pixels for the corner: in a view 427 px wide the centre is 213.5, less 66 gives 147.5,
    // floored to 147.
    draw_begin_x = std::floor(draw_x - draw_width / 2);
    draw_begin_y = std::floor(draw_y - draw_height / 2);
    show_ground = 1;
    const objLanguage* t = language_table(g);
    const Sprite* icons = g.sprites.find("sprUIIngameIcons");
    button_retry =
        button_native_create(*this, true, draw_begin_x + 8, draw_begin_y + 8, kButtonWidth,
                             kButtonHeight, t ? t->text_ingame_retry : "Retry", icons, 1)
            ->id;
    // The second button starts at 50 = 8 + 38 + 4, and 50 + 38 + 8 fills the panel's 96 px, so a
    // change to either height must be carried through here.
    button_exit =
        button_native_create(*this, true, draw_begin_x + 8, draw_begin_y + 50, kButtonWidth,
                             kButtonHeight, t ? t->text_ingame_exit : "Exit", icons, 2)
            ->id;
    if (!ui_is_phone(g.global)) {
        button_navigate_set_vertical(w, {button_retry, button_exit});
        button_navigate_set_hovered(w, button_retry);
    }
}

void objGameOverPopup::on_destroy() {
    button_child_cleanup(*world, *this);
}

// The first accepted choice clears show_ground, which stops the drawing and makes later presses
// return early, so a game is started or left once per panel.
void objGameOverPopup::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    if (!show_ground) return;
    Game& g = game_of(*this);
    if (last_button == button_retry) {
        // The same floor again, with a new draw of its rooms.
        game_start(g);
    } else if (last_button == button_exit) {
        game_goto(g, kMenuRoom, kFadeInterface);
    } else {
        return;
    }
    show_ground = 0;
    button_child_cleanup(*world, *this);
}

void objGameOverPopup::on_draw(Renderer& r) {
    if (!show_ground) return;
    Game& g = game_of(*this);
    const View& v = world->view;
    draw_ground(g, r);
    if (const Sprite* panel = g.sprites.find("sprWindowPanel"))
        draw_sprite_panel(r, *panel, 0, v.x + draw_begin_x, v.y + draw_begin_y, draw_width,
                          draw_height);
    draw_guide_line(g, r, kGuideAbove, false);  // no way back from a game over
    g.reset_draw_state();
}

// [SECTION] Life up

void objLifeUp::on_create() {
    depth = -84;
    animate = 0;
    timer[0] = kLife;
}

void objLifeUp::on_step() {
    // A quarter pixel a frame over 60 frames lifts the text 15 px.
    y = y - kRise;
    animate = std::min(1.0, animate + 0.02);
}

void objLifeUp::on_timer(int n) {
    if (n == 0) destroy();
}

void objLifeUp::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    r.set_font(&font_small(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.set_colour(kWhite);
    // Rounded for drawing, since y moves in quarter pixels.
    const double dx = std::round(double(x)), dy = std::round(double(y));
    if (animate < 1) {
        r.set_shader(&g.shaFlash);
        r.set_alpha(1 - animate);
        r.draw_text(dx, dy, "Life Up!");
        r.reset_shader();
    } else {
        // The flash has faded after about 50 frames; the plain text then fades out over the last
        // eight, with 4 frames left giving 0.5.
        r.set_alpha(std::min(1.0, timer[0] / 8.0));
        r.draw_text(dx, dy, "Life Up!");
    }
    r.set_alpha(1);
    g.reset_draw_state();
}

}  // namespace zk

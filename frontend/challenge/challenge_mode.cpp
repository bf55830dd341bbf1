/*
 * Runs the Challenge menu: it builds the window and its buttons, starts a plain or a daily run,
 * and hands over to the leaderboard or back to the main menu. open_challenge_mode creates the
 * object, on_create lays out the buttons and keeps their ids, and each ButtonPressed message is
 * matched against those ids. Whether the Daily run is offered is settled once, at creation;
 * button_daily then carries that answer to the press handler and the drawing. The title helper is
 * shared with the leaderboard screen.
 */
#include "frontend/challenge/challenge_mode.h"

#include <cmath>

#include "core/floors/floor_registry.h"
#include "core/game_flow/daily_run.h"
#include "core/game_flow/game_flow.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "core/services.h"
#include "frontend/challenge/leaderboard_screen.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/menu/screens.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

ZK_KIND_ROOT(objChallengeMode);

void objChallengeMode::describe(KindSetup<objChallengeMode>& k) {
    k.answer<ButtonPressed>(&objChallengeMode::on_button_pressed);
}

void objChallengeMode::on_create() {
    Game& g = game_of(*this);
    World& w = *world;
    // Floored so that a view of odd width or height still gives a whole-pixel centre.
    const double cx = std::floor(w.view.width / 2.0), cy = std::floor(w.view.height / 2.0);
    // The Daily run: a second button under Start Game, the window one
    // button taller and still centred, when the online board is there and
    // the platform knows the day.
    const std::string today = g.platform.utc_date();
    const bool daily = !ui_is_phone(g.global) && leaderboard_online(g) && utc_day_valid(today);
    // With the Daily run the window grows by 138 - 96 = 42 px and its top moves up by 21. The
    // Daily button then takes the place at 50, Leaderboard moves from 50 to 92 and Back from 102
    // to 144.
    const double extra = daily ? kHeightDaily - kHeight : 0;
    draw_begin_x = cx - kWidth / 2;
    draw_begin_y = cy - 57 - std::floor(extra / 2);
    const objLanguage* t = language_table(g);
    const Sprite* icons = g.sprites.find("sprUIIngameIcons");
    auto text = [&](const std::string objLanguage::*field, const char* fallback) {
        return t ? t->*field : std::string(fallback);
    };
    button_start = button_native_create(
                       *this, true, draw_begin_x + 8, draw_begin_y + 8, kButtonWidth, kButtonHeight,
                       text(&objLanguage::text_challenge_start, "Start Game"), icons, kStartIcon)
                       ->id;
    if (daily) {
        // The day is kept from here, so a press after midnight still asks for the day that was
        // offered.
        daily_day = today;
        button_daily =
            button_native_create(*this, true, draw_begin_x + 8, draw_begin_y + 50, kButtonWidth,
                                 kButtonHeight,
                                 t ? objLanguage::element(t->text_challenge_daily, 0) : "Daily run",
                                 g.sprites.find("sprUIDailyIcon"), 0)
                ->id;
    }
    button_leaderboard =
        button_native_create(
            *this, true, draw_begin_x + 8, draw_begin_y + 50 + extra, kButtonWidth, kButtonHeight,
            text(&objLanguage::text_challenge_leaderboard, "Leaderboard"), icons, kLeaderboardIcon)
            ->id;
    button_back = button_create<objBackButton>(*this, true, cx - kBackWidth / 2,
                                               draw_begin_y + 102 + extra, kBackWidth, kBackHeight,
                                               text(&objLanguage::text_back, "Back"), nullptr, 0)
                      ->id;
    // Phones get no hover focus. The chain names only buttons that were made, so button_daily
    // stays out of it while it is kNoone.
    if (!ui_is_phone(g.global)) {
        if (daily)
            button_navigate_set_vertical(
                w, {button_start, button_daily, button_leaderboard, button_back});
        else
            button_navigate_set_vertical(w, {button_start, button_leaderboard, button_back});
        button_navigate_set_hovered(w, button_start);
    }
}

void objChallengeMode::focus(bool leaderboard) {
    if (ui_is_phone(global_of(*this))) return;
    button_navigate_set_hovered(*world, leaderboard ? button_leaderboard : button_start);
}

void objChallengeMode::on_destroy() {
    button_child_cleanup(*world, *this);
}

void objChallengeMode::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    // Once a run is chosen, further presses are only recorded: a second one must not start another
    // run or open a screen while the room is about to change.
    if (started) return;
    Game& g = game_of(*this);
    World& w = *world;
    const int at = depth;
    if (last_button == button_start) {
        // No story slot takes part; the menu comes back at the title.
        started = 1;
        g.global.save_current = -1;
        g.global.last_menu_state = 0;
        game_set_floor(g.global, kChallengeFloor);
        game_start(g);
    } else if (last_button == button_daily && button_daily != kNoone) {
        // The same run on the day's tower, posted to the day's board.
        started = 1;
        g.global.save_current = -1;
        g.global.last_menu_state = 0;
        // When the daily run does not start, the flag is cleared again so that the menu's buttons
        // go on answering.
        if (!challenge_daily_start(g, daily_day)) started = 0;
    } else if (last_button == button_leaderboard) {
        if (ui_is_phone(g.global)) {
            leaderboard_show(g);
            return;
        }
        // The depth was copied before destroy() so that the next screen can open at the same one;
        // the Back branch does likewise.
        button_child_cleanup(w, *this);
        destroy();
        open_leaderboard(w, at);
    } else if (last_button == button_back) {
        button_child_cleanup(w, *this);
        destroy();
        open_main_menu(w, at, MainMenuFocus::ChallengeMode);
    }
}

double challenge_draw_title(Game& g, Renderer& r, double x, double y, const std::string& text,
                            Colour c) {
    const objLanguage* t = language_table(g);
    const Font* font = t ? g.font(t->font) : nullptr;
    r.set_font(font ? font : &font_small(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.set_colour(c);
    draw_text_shadowed(g, r, x, y, text);
    // Measured while the title's font is still set, before the draw state is reset. A caller has
    // to set its own font, colour and alignment after this call.
    const double w = r.string_width(text);
    r.set_colour(kWhite);
    g.reset_draw_state();
    return w;
}

void objChallengeMode::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const objLanguage* t = language_table(g);
    challenge_draw_title(g, r, v.x + std::floor(v.width / 2.0), v.y + draw_begin_y - 12,
                         t ? t->text_challenge_mode : "Challenge mode");
    // The offsets are in view pixels, so the view's position is added to follow a moved view. The
    // height goes by button_daily, which keeps the panel in step with the layout made in
    // on_create.
    if (const Sprite* panel = g.sprites.find("sprWindowPanel"))
        draw_sprite_panel(r, *panel, 0, v.x + draw_begin_x, v.y + draw_begin_y, kWidth,
                          button_daily != kNoone ? kHeightDaily : kHeight);
    draw_guide_line(g, r);
    g.reset_draw_state();
}

// [SECTION] Opening the menu

InstanceId open_challenge_mode(World& w, int depth, bool focus_leaderboard) {
    auto* m = w.create<objChallengeMode>(0, 0);
    if (!m) return kNoone;
    // The buttons were made one above the screen's creation depth; they
    // move with it.
    const int made_at = m->depth;
    // Both moves keep the gap between screen and button: a screen made at depth 0 with a button at
    // -1, moved to 50, leaves the button at 49. The parent test spares the buttons of other
    // screens.
    m->depth = depth;
    w.with<objImageButton>([&](objImageButton& b) {
        if (b.parent == m->id) b.depth = b.depth - made_at + depth;
    });
    // on_create has already put the hover on Start Game; this moves it to Leaderboard when the
    // player returns from that screen.
    m->focus(focus_leaderboard);
    return m->id;
}

}  // namespace zk

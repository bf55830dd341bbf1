/*
 * Builds a column of option buttons over a Back button and turns each press into a change of the
 * preferences. A press reaches on_button_pressed, which steps or toggles one value, saves the
 * preferences and rewrites the captions from them, so the buttons hold no state of their own. The
 * assist_next_ functions decide the step and bring stored values outside their range back into it.
 * Opening creates the page first and then moves it, with its buttons, to the caller's depth.
 */
#include "frontend/settings/assist_page.h"

#include <algorithm>
#include <cmath>

#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/settings/settings.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

ZK_KIND_ROOT(objSettingsAssist);

namespace {

// An id that finds no live common button is passed over without effect.
void set_caption(World& w, int id, const std::string& caption) {
    if (auto* b = w.find_as<objCommonButton>(id)) b->caption = caption;
}

// The world's owner has to be the Game, as the cast is not checked. Phones get no focus.
void focus(World& w, InstanceId id) {
    const Game& g = *static_cast<const Game*>(w.owner);
    if (!ui_is_phone(g.global) && id != kNoone) button_navigate_set_hovered(w, id);
}

// A screen made at `depth`: it and its buttons (one layer above) go there.
void move_to_depth(World& w, Instance& screen, int depth) {
    screen.depth = depth;
    // Buttons are found by their parent id, so this has to run after the screen has created them;
    // one made later would keep its own depth.
    for (const auto& i : w.all_instances())
        if (i->alive() && i->is<objImageButton>())
            if (static_cast<objImageButton&>(*i).parent == screen.id) i->depth = depth - 1;
}

}  // namespace

// 100 gives 90 and 60 gives 50; from 50 the next would be 40, below the minimum, so it wraps to
// 100. A stored 130 would give 120, above the maximum, and also lands on 100.
int assist_next_speed(int percent) {
    const int next = percent - RunAssist::kSpeedStep;
    return next < RunAssist::kSpeedMin || next > RunAssist::kSpeedMax ? RunAssist::kSpeedMax : next;
}

// Goes 0, 1, 2 and back to 0; a negative or too large stored value also restarts at 0.
int assist_next_extra_hp(int hp) {
    return hp >= 0 && hp < RunAssist::kExtraHpMax ? hp + 1 : 0;
}

// An odd stored value still reaches the end: 3 gives 1, then 1 - 2 is raised to 0, and 0 starts
// again at 10. Values outside 0 to 10 go to 10 too.
int assist_next_shake(int tenths) {
    if (tenths <= 0 || tenths > 10) return 10;
    return std::max(0, tenths - 2);
}

void objSettingsAssist::describe(KindSetup<objSettingsAssist>& k) {
    k.answer<ButtonPressed>(&objSettingsAssist::on_button_pressed);
}

// 31 * 7 + 12 = 229 px. kOptions must match the number of option() calls in on_create, or the
// buttons overrun the panel.
double objSettingsAssist::window_height() const {
    return kButtonStep * kOptions + 12;
}

double objSettingsAssist::window_left() const {
    return std::floor(world->view.width / 2.0) - kWindowWidth / 2;
}

// In a view 360 px high this is 180 - 114.5 - 9 = 56.5, floored to 56. The window then ends at 285
// and Back stands below it, from 291 to 321.
double objSettingsAssist::window_top() const {
    return std::floor(world->view.height / 2.0 - window_height() / 2 - 9);
}

void objSettingsAssist::on_create() {
    Instance::on_create();
    World& w = *world;
    const double cx = std::floor(w.view.width / 2.0);
    double y = window_top() + 8;
    // Each call places one button and moves y down a step, so the order of the calls is the order
    // on screen. The captions start empty and are filled at the end of on_create, once all the ids
    // are set.
    auto option = [&]() {
        const int id = button_native_create(*this, true, cx - kButtonWidth / 2, y, kButtonWidth,
                                            kButtonHeight, "")
                           ->id;
        y += kButtonStep;
        return id;
    };
    button_speed = option();
    button_extra_hp = option();
    button_invincible = option();
    button_arc = option();
    button_shake = option();
    button_flashes = option();
    button_large = option();
    button_back = button_create<objBackButton>(*this, true, cx - kBackWidth / 2,
                                               window_top() + window_height() + 6, kBackWidth,
                                               kBackHeight, "", nullptr, 0)
                      ->id;
    // The list gives the order in which the focus moves, so it has to follow the order on screen.
    button_navigate_set_vertical(w, {button_speed, button_extra_hp, button_invincible, button_arc,
                                     button_shake, button_flashes, button_large, button_back});
    focus(w, button_speed);
    assist_refresh_captions();
}

void objSettingsAssist::on_destroy() {
    button_child_cleanup(*world, *this);
}

void objSettingsAssist::assist_refresh_captions() {
    Game& g = game_of(*this);
    World& w = *world;
    const objLanguage* t = language_table(g);
    // Without a language table the captions stay as they are, which is empty on a new page.
    if (!t) return;
    const Preferences& p = g.preferences;
    auto text = [&](int i) { return objLanguage::element(t->text_assist, i); };
    auto on_off = [&](int v) { return v ? t->text_setting_music_on : t->text_setting_music_off; };
    set_caption(w, button_speed, string_variable(text(kTextSpeed), p.game_speed));
    set_caption(
        w, button_extra_hp,
        string_variable(text(kTextExtraHp), p.extra_hp > 0 ? "+" + std::to_string(p.extra_hp)
                                                           : t->text_setting_music_off));
    set_caption(w, button_invincible, string_variable(text(kTextInvincible), on_off(p.invincible)));
    set_caption(w, button_arc, string_variable(text(kTextArc), on_off(p.arc_preview)));
    // Shake is kept in tenths and shown in percent: 8 reads as 80.
    set_caption(w, button_shake, string_variable(text(kTextShake), p.shake * 10));
    set_caption(w, button_flashes, string_variable(text(kTextFlashes), on_off(p.reduced_flashes)));
    set_caption(w, button_large, string_variable(text(kTextLarge), on_off(p.large_captions)));
    set_caption(w, button_back, t->text_back);
}

void objSettingsAssist::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    // Once Back has destroyed the page, a further press must not change or save anything.
    if (!alive()) return;
    Game& g = game_of(*this);
    World& w = *world;
    Preferences& p = g.preferences;
    if (last_button == button_back) {
        // The depth is copied before destroy(), so the Options page can return to the same layer
        // without reading this instance again.
        const int d = depth;
        destroy();
        settings_options_return_from_assist(w, d);
        return;
    }
    if (last_button == button_speed) {
        p.game_speed = assist_next_speed(p.game_speed);
        // Speed is the one value here that is also handed to the platform; the others are just
        // stored in the preferences.
        g.platform.set_game_speed(p.game_speed);
    } else if (last_button == button_extra_hp) {
        p.extra_hp = assist_next_extra_hp(p.extra_hp);
    } else if (last_button == button_invincible) {
        p.invincible = p.invincible ? 0 : 1;
    } else if (last_button == button_arc) {
        p.arc_preview = p.arc_preview ? 0 : 1;
    } else if (last_button == button_shake) {
        p.shake = assist_next_shake(p.shake);
    } else if (last_button == button_flashes) {
        p.reduced_flashes = p.reduced_flashes ? 0 : 1;
    } else if (last_button == button_large) {
        p.large_captions = p.large_captions ? 0 : 1;
    } else {
        // A button that is not one of the page's own leaves before the save.
        return;
    }
    g.save_preferences();
    assist_refresh_captions();
}

void objSettingsAssist::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_colour(kWhite);
    r.set_alpha(1);
    if (const Sprite* window = g.sprites.find("sprWindowPanel"))
        draw_sprite_panel(r, *window, 0, v.x + window_left(), v.y + window_top(), kWindowWidth,
                          window_height());
    // The title: centred over the window in the language's font, shadowed.
    const objLanguage* t = language_table(g);
    // Alignment is put back after the title, and colour and alpha at the end. The font is not
    // restored to the caller's: the small font is left set.
    const HAlign h = r.halign();
    const VAlign va = r.valign();
    r.set_font(&language_font(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    draw_text_shadowed(g, r, v.x + std::floor(v.width / 2.0), v.y + window_top() - 12,
                       t ? objLanguage::element(t->text_assist, kTextTitle) : std::string());
    r.set_font(&font_small(g));
    r.set_halign(h);
    r.set_valign(va);
    draw_guide_line(g, r);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

// The move comes after create(), when the buttons from on_create exist and can be shifted along
// with the page. Gives kNoone if no page was made.
InstanceId assist_page_open(World& w, int depth) {
    objSettingsAssist* s = w.create<objSettingsAssist>(0, 0);
    if (!s) return kNoone;
    move_to_depth(w, *s, depth);
    return s->id;
}

}  // namespace zk

/*
 * Keeps a run's score and combo bonus, and draws them with a short rising text for each combo
 * strike. A strike pays points and restarts the combo's hold; the step counts the hold down, then
 * wears the bonus away, while the shown score runs after the real one. Score, bonus and best bonus
 * live in the globals' variable store, and the counter holds only their slots, with -1 for none.
 * What it must know of the room comes through the functions in g_sight.
 */
#include "core/game_flow/score_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/game.h"
#include "core/localisation/fonts.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "state/protected/variables.h"

namespace zk {

ZK_KIND_ROOT(objUIScoreCounter);
ZK_KIND_ROOT(objUIScoreText);

namespace {

// Each function may be unset: then no core counts as lit, the counter stays hidden, and play never
// counts as paused.
ScoreCounterSight g_sight;

}  // namespace

// Each step is smaller than the distance that selects it, so the target is never overshot. From 0
// to 120 it goes 79, 88, 97, 106, 115, then by ones.
int follow_integer(int current, int target) {
    const int d = std::abs(target - current);
    const int s = target > current ? 1 : -1;
    if (d >= 10000) return current + 3579 * s;
    if (d >= 1000) return current + 579 * s;
    if (d >= 100) return current + 79 * s;
    if (d >= 10) return current + 9 * s;
    if (d >= 1) return current + s;
    return target;
}

std::string string_padding(std::string_view text, int width, std::string_view pad) {
    std::string out;
    // Adds one pad per missing character, so "7" at width 3 with "0" gives "007"; longer text is
    // not cut.
    for (int i = int(text.size()); i < width; ++i)
        out += pad;
    out += text;
    return out;
}

void score_counter_set_sight(const ScoreCounterSight& sight) {
    g_sight = sight;
}

// [SECTION] The counter

void objUIScoreCounter::on_create() {
    Instance::on_create();
    persistent = true;
    visible = false;
    depth = -90;
    Game& g = game_of(*this);
    total_score = variable_create(g.global, world->rng, 0);
    bonus = variable_create(g.global, world->rng, 0);
    max_bonus = variable_create(g.global, world->rng, 0);
}

void objUIScoreCounter::on_destroy() {
    Globals& g = global_of(*this);
    for (int* slot : {&total_score, &bonus, &max_bonus}) {
        // A slot is released only while the store still holds it. The -1 afterwards makes later
        // reads give 0 and later writes do nothing.
        if (*slot >= 0 && g.variables.is_live(*slot)) variable_destroy(g, *slot);
        *slot = -1;
    }
}

int objUIScoreCounter::score() const {
    return total_score >= 0 ? variable_get(global_of(*this), total_score) : 0;
}
int objUIScoreCounter::bonus_value() const {
    return bonus >= 0 ? variable_get(global_of(*this), bonus) : 0;
}
int objUIScoreCounter::max_bonus_value() const {
    return max_bonus >= 0 ? variable_get(global_of(*this), max_bonus) : 0;
}

void objUIScoreCounter::set_slot(int slot, int value) {
    if (slot >= 0) variable_set(global_of(*this), world->rng, slot, value);
}

// The first strike pays kStrikePoints alone and opens the combo. Later ones raise the bonus by
// kComboStep first, then pay the points plus the whole bonus, so without decay the second adds one
// step and the third two.
void objUIScoreCounter::report_strike(double cx, double cy) {
    last_x = cx;
    last_y = cy;
    if (bonus_enabled) {
        const int b = bonus_value() + kComboStep;
        set_slot(bonus, b);
        if (b > max_bonus_value()) set_slot(max_bonus, b);
        set_slot(total_score, score() + kStrikePoints + b);
        auto* text = world->create<objUIScoreText>(last_x, last_y - 8);
        text->depth = -84;
        text->caption = "+" + std::to_string(b);
    } else {
        set_slot(total_score, score() + kStrikePoints);
        bonus_enabled = 1;
    }
    combo_frame = kComboHold;
    combo_decrease = 0;
}

// A hit does not wipe the bonus: it ends the hold and runs a step at once, which takes the first
// point off immediately.
void objUIScoreCounter::report_hit() {
    combo_frame = 0;
    combo_decrease = 0;
    on_step();
}

void objUIScoreCounter::on_step() {
    if (bonus_enabled) {
        const bool lit = g_sight.lit_cores && g_sight.lit_cores(*world) > 0;
        // With every core struck the combo is held.
        if (lit) --combo_frame;
        // The decay counter moves only once the hold is over. It starts at 0 after a strike, so
        // the first point goes at once and the next ones every kComboDecay steps.
        if (combo_frame <= 0 && --combo_decrease <= 0) {
            combo_decrease = kComboDecay;
            const int b = bonus_value() - 1;
            if (b <= 0) {
                set_slot(bonus, 0);
                bonus_enabled = 0;
            } else {
                set_slot(bonus, b);
            }
        }
    }
    // Outside the combo test, so the shown score still catches up when no combo runs.
    display_score = follow_integer(display_score, score());
}

void objUIScoreCounter::on_room_start() {
    visible = g_sight.hero_present && g_sight.hero_present(*world);
    // The combo does not carry into a new room; the total and the best bonus do.
    set_slot(bonus, 0);
    bonus_enabled = 0;
    combo_frame = 0;
}

void objUIScoreCounter::on_draw(Renderer& r) {
    if (g_sight.paused && g_sight.paused(*world)) return;
    Game& g = game_of(*this);
    const View& v = world->view;
    const double x = v.x + 10 + g.global.screen_padding_left;
    const double y = v.y + 10 + g.global.screen_padding_top + kBelowHud;
    r.set_font(&font_small(g));
    r.set_halign(HAlign::Left);
    r.set_valign(VAlign::Top);
    const std::string shown = std::to_string(display_score);
    r.set_colour(kWhite);
    r.draw_text(x, y, shown);
    const int b = bonus_value();
    // Just after the opening strike the combo is on with a bonus of 0, and nothing is drawn for
    // it.
    if (bonus_enabled && b >= 1) {
        r.set_colour(kYellow);
        r.draw_text(x + r.string_width(shown), y, "+" + std::to_string(b));
    }
    g.reset_draw_state();
}

// [SECTION] The combo text

void objUIScoreText::on_create() {
    // An older text stops flashing and goes soon.
    world->with<objUIScoreText>([this](objUIScoreText& t) {
        // The walk also reaches the text being created, which must keep its own flash and full
        // life.
        if (&t == this) return;
        t.animate = 1;
        // Only ever shortens: a text with less than kCut left keeps its earlier end.
        if (t.timer[0] > kCut) t.timer[0] = kCut;
    });
    animate = 0;
    timer[0] = kLife;
}

void objUIScoreText::on_step() {
    y = y - 0.25;
    // The flash lasts about 50 steps, in which the text rises some 12 pixels.
    animate = std::min(1.0, animate + 0.02);
}

void objUIScoreText::on_timer(int n) {
    if (n == 0) destroy();
}

void objUIScoreText::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    r.set_font(&font_small(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.set_colour(kWhite);
    const double dx = std::round(double(x)), dy = std::round(double(y));
    if (animate < 1) {
        r.set_shader(&g.shaFlash);
        r.set_alpha(1 - animate);
        r.draw_text(dx, dy, caption);
        r.reset_shader();
    } else {
        // Stays opaque until kCut frames are left, then fades evenly: at half of kCut the alpha is
        // 0.5.
        r.set_alpha(std::min(1.0, timer[0] / double(kCut)));
        r.draw_text(dx, dy, caption);
    }
    r.set_alpha(1);
    g.reset_draw_state();
}

}  // namespace zk

/*
 * Ends a Challenge run on a result screen. Creation fixes the three totals, enters the score in
 * the local table, saves the profile and posts the result; the steps after that only move the
 * numbers on show. Each step works on the first unfinished row, waiting out its delay and then
 * counting its value up. A press skips ahead or, once all rows are done, hands over to the popup.
 * At start-up the score counter is also given the functions through which it sees the room.
 */
#include "frontend/results/challenge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/audio/audio.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/game_flow/score_counter.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "core/messages.h"
#include "core/services.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "frontend/draw/assist_mark.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"
#include "play/hud/hud.h"
#include "play/results/game_over.h"
#include "player/player.h"
#include "stage/cores.h"

namespace zk {

ZK_KIND_ROOT(objGameOverChallenge);
ZK_KIND_PLAYS(objGameOverChallenge, RoleGameOverChallenge);

namespace {

constexpr int kTableSize = 10;

// The score counter sees the room through these.
int lit_cores(World& w) {
    return cores_lit(w, kind_of<objCoreP>());
}
bool hero_present(World& w) {
    return w.exists(kind_of<objPlayer>());
}
bool paused(World& w) {
    const Kind* k = role_kind<RolePauseScreen>();
    return k && w.exists(k);
}
// The initialiser makes the call while the program's statics are set up; the bool only carries it.
[[maybe_unused]] const bool sight_installed = [] {
    score_counter_set_sight({&lit_cores, &hero_present, &paused});
    return true;
}();

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long days_from_civil(int y, int m, int d) {
    // The year is counted from March, so a leap day falls at its end; January and February belong
    // to the year before. 1970-01-01 becomes year 1969, day 306, and the sum 719468 - 719468 gives
    // 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468;
}

}  // namespace

// The whole part is the day, the fraction the time: 1970-01-02 06:00 gives 25570.25. Text that
// does not parse or is out of range gives 0.
double ole_date_from_local(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi) != 5) return 0;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59) return 0;
    // 1899-12-30 is day 0; 1970-01-01 is day 25569.
    return double(days_from_civil(y, mo, d) + 25569) + (h * 60 + mi) / 1440.0;
}

bool local_scores_insert(Globals& g, int score, double date) {
    // Cut to the shortest of the three, so point and date at one index belong together.
    const int count =
        std::min({g.local_scores, int(g.local_score_point.size()), int(g.local_score_date.size())});
    g.local_score_point.resize(size_t(count));
    g.local_score_date.resize(size_t(count));
    int at = count;
    for (int i = 0; i < count; ++i) {
        // Strictly less, so a new score goes behind equal ones: 500 into 900, 500, 300 lands at
        // index 2.
        if (g.local_score_point[size_t(i)] < score) {
            at = i;
            break;
        }
    }
    g.local_score_point.insert(g.local_score_point.begin() + at, score);
    g.local_score_date.insert(g.local_score_date.begin() + at, date);
    g.local_scores = std::min(count + 1, kTableSize);
    g.local_score_point.resize(size_t(g.local_scores));
    g.local_score_date.resize(size_t(g.local_scores));
    // A score below a full table is inserted at index 10, cut off again by the resize, and
    // reported as false.
    return at < kTableSize;
}

void objGameOverChallenge::on_create() {
    Game& g = game_of(*this);
    World& w = *world;
    depth = -90;
    game_over(g);
    total.assign(kRows, 0);
    // The counter is read before it is destroyed; without one both rows stay 0.
    if (auto* counter = w.first<objUIScoreCounter>()) {
        total[0] = counter->score();
        const double best = counter->max_bonus_value();
        // The square is rounded up: 2.5 gives 6.25, so 7.
        total[1] = int(std::ceil(best * best));
        w.destroy_all(kind_of<objUIScoreCounter>());
    }
    total[2] = g.global.floor_current_number * kDoorBonus;
    // Recorded from the totals before any counting starts, so skipping the count changes nothing
    // that is stored.
    local_scores_insert(g.global, result(), ole_date_from_local(g.platform.local_datetime()));
    g.save_profile();
    leaderboard_post(g, result());
    display.assign(kRows, 0);
    delay.assign(kRows, kDelay);
    ignore_input = kIgnoreInput;
    is_beeping = 0;
    draw_x = w.view.width / 2.0;
}

void objGameOverChallenge::on_destroy() {
    // The screen can go while the tick still sounds.
    set_beep(false);
}

// Derived from delay and display instead of stored, so a skipped row moves the screen on by
// itself. A row with total 0 is done as soon as its delay ends; kRows means all are done.
int objGameOverChallenge::current_row() const {
    for (int i = 0; i < kRows; ++i)
        if (delay[size_t(i)] > 0 || display[size_t(i)] != total[size_t(i)]) return i;
    return kRows;
}

void objGameOverChallenge::set_beep(bool on) {
    // Called on every step, so the sound is touched only when the state changes.
    if (on == bool(is_beeping)) return;
    Game& g = game_of(*this);
    is_beeping = on;
    if (on)
        audio_play_sound(g, "sndTick", 0, true);
    else
        audio_stop_sound(g, "sndTick");
}

void objGameOverChallenge::confirm() {
    const int row = current_row();
    if (row < kRows) {
        // One press does one thing: it ends the wait of the current row, or completes a row
        // already counting. At a delay of exactly 1 it does nothing, as the next step ends the
        // wait anyway.
        if (delay[size_t(row)] > 1)
            delay[size_t(row)] = 0;
        else if (delay[size_t(row)] <= 0)
            display[size_t(row)] = total[size_t(row)];
        return;
    }
    if (ignore_input > 0) return;
    Game& g = game_of(*this);
    audio_play_sound(g, "sndConfirm");
    if (const Kind* popup = role_kind<RoleGameOverPopup>()) {
        if (Instance* p = world->create_kind(popup, 0, 0)) p->depth = depth;
    }
    destroy();
}

void objGameOverChallenge::on_step() {
    const int row = current_row();
    bool tick = false;
    if (row < kRows) {
        int& d = delay[size_t(row)];
        if (d > 0) {
            --d;
            // The tick starts one step before the delay runs out.
            tick = d < 2;
        } else {
            display[size_t(row)] = follow_integer(display[size_t(row)], total[size_t(row)]);
            tick = true;
        }
    } else if (ignore_input > 0) {
        --ignore_input;
    }
    // The row is looked up again because this step may have finished the last one, and the tick
    // must then stop at once.
    set_beep(tick && current_row() < kRows);
    const InputState& in = world->input;
    const Globals& gl = global_of(*this);
    bool pressed = in.key_pressed(Key::Enter) || in.key_pressed(Key::Backspace);
    if (gl.runtime_type == kRuntimeSwitch)
        pressed = pressed || in.key_pressed(Key::Z) || in.key_pressed(Key::X);
    if (ui_is_phone(gl)) {
        // Only a touch that was up in the previous frame counts, so a held finger does not skip
        // row after row.
        for (int i = 0; i < kMaxTouches; ++i)
            pressed = pressed || (in.current().touches[size_t(i)].down &&
                                  !in.previous().touches[size_t(i)].down);
    }
    if (pressed) confirm();
}

void objGameOverChallenge::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const double cx = v.x + draw_x, cy = v.y + v.height / 2.0;
    draw_ground(g, r);
    r.set_font(&font_small(g));
    r.set_valign(VAlign::Top);
    r.set_halign(HAlign::Centre);
    r.set_colour(kYellow);
    r.draw_text(cx, cy - 41, "Final Result");
    r.set_colour(kWhite);
    // A run played with help says so over its result.
    draw_run_assist_mark(g, r, cx, cy - 58);
    const double y0 = cy - 17;
    const char* labels[kRows] = {"Score", "Max combo bonus", "Floor bonus"};
    for (int i = 0; i < kRows; ++i) {
        if (delay[size_t(i)] > 0) continue;
        r.set_halign(HAlign::Left);
        r.draw_text(cx - 80, y0 + 16 * i, labels[i]);
        r.set_halign(HAlign::Right);
        r.draw_text(cx + 81, y0 + 16 * i, std::to_string(display[size_t(i)]));
    }
    r.set_halign(HAlign::Left);
    r.draw_text(cx - 80, y0 + 58, "Total score");
    r.set_halign(HAlign::Right);
    // Sums the numbers on show, so the total climbs along with the rows.
    r.draw_text(cx + 81, y0 + 58, std::to_string(display[0] + display[1] + display[2]));
    r.set_halign(HAlign::Left);
    draw_line_horizontal_shadowed(g, r, cx - 80, y0 + 44, 160);
    // Held left Shift: two guide lines, 50 px above and below the centre,
    // to line the rows up against.
    if (world->input.key_down(Key::Shift)) {
        r.set_colour(Colour(64, 64, 64));
        for (double gy : {cy - kGuideLineOffset, cy + kGuideLineOffset})
            r.draw_rectangle(cx - 80, gy, cx - 80 + kGuideLineLength - 1, gy, false);
        r.set_colour(kWhite);
    }
    if (!ui_is_phone(g.global)) {
        const objLanguage* t = language_table(g);
        r.set_halign(HAlign::Centre);
        draw_input_guide(g, r, cx, v.y + v.height - 10 - g.global.screen_padding_bottom - 16,
                         {{input_guide_confirm_glyph(g.global),
                           t ? std::string_view(t->text_accept) : "Select"}});
    }
    g.reset_draw_state();
}

}  // namespace zk

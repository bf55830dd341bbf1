/*
 * Shows the score tables as pages that the player turns with Left and Right and scrolls with Up
 * and Down. Page 0 is filled from the local scores at creation; the later pages are requested then
 * and filled as answers arrive. Each page has its own rows, count, request number and status under
 * the same index: on_step polls for answers, fill_page stores them, and on_draw picks rows or a
 * message by the status. Leaving the screen cancels what is still pending and reopens the
 * Challenge menu.
 */
#include "frontend/challenge/leaderboard_screen.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/game_flow/score_counter.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "engine/render/utf8.h"
#include "frontend/challenge/challenge_mode.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/menu/screens.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

ZK_KIND_ROOT(objLeaderboard);

// [SECTION] Dates and names

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil_from_days(long long z, long long& y, int& m, int& d) {
    // Moves the start to 1 March of year 0. Counting years from March puts the leap day last, so
    // the month lengths before it never shift.
    z += 719468;
    // An era is 400 years, or 146097 days. The adjustment for negative z makes the division round
    // down, which keeps doe in 0..146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, giving a year of 0..399 within the era. The
    // last term stops day 146096 from counting as year 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month 0 is March and 11 is February. For 1970-01-01, doy is 306, so mp is 1532 / 153 = 10
    // and d is 306 - 306 + 1 = 1; the next lines turn 10 into January and 1969 into 1970.
    const long long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    if (m <= 2) ++y;
}

std::string two(long long v) {
    return string_padding(std::to_string(v), 2, "0");
}

}  // namespace

std::string leaderboard_date_text(double ole) {
    // A saved date is read from a file: keep it to the years a date can
    // name instead of overflowing.
    if (!std::isfinite(ole)) ole = 0;
    // The limits are the years 100 to 9999. The upper one ends in .99999, which is 86399.136
    // seconds, so the rounding below stops at 23:59:59 and cannot spill into year 10000. NaN had
    // to go first, since clamp would let it through.
    ole = std::clamp(ole, -657434.0, 2958465.99999);
    // Whole seconds, rounded, so 09:05:00 stored as 0.3784722... reads back.
    long long seconds = std::llround(ole * 86400.0);
    long long days = seconds / 86400, rest = seconds % 86400;
    // Division cuts towards zero, so a time before the base date leaves a negative rest. Borrowing
    // a day brings it into 0..86399: -21600 seconds becomes day -1 and 64800.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    long long y;
    int m, d;
    civil_from_days(days - 25569, y, m, d);  // 1899-12-30 is 25569 days before 1970
    return std::to_string(y) + "-" + two(m) + "-" + two(d) + " " + two(rest / 3600) + ":" +
           two(rest / 60 % 60) + ":" + two(rest % 60);
}

// Makes a downloaded name drawable in the small font: it is cut by code points, each character the
// font lacks becomes '?', and then the end is trimmed until rank, name and score together are
// narrower than width.
std::string leaderboard_clean_name(Game& g, const std::string& rank, const std::string& name,
                                   const std::string& score, double width) {
    std::u32string chars = utf8_decode(name);
    if (chars.size() > size_t(objLeaderboard::kNameLength))
        chars.resize(size_t(objLeaderboard::kNameLength));
    const std::string& includes = g.global.font_small_includes;
    std::string out;
    // The test for c < 128 must come before the narrowing to char; otherwise U+0141 would shrink
    // to 0x41 and pass for an 'A'. Malformed bytes arrive as U+FFFD and so become '?' too.
    for (char32_t c : chars)
        out += c < 128 && includes.find(char(c)) != std::string::npos ? char(c) : '?';
    // Every character is one byte now.
    const Font& font = font_small(g);
    // Only the name gives way. If rank and score alone fill the width, the loop ends with an empty
    // name.
    while (!out.empty() && font.line_width(rank + out + score) >= width)
        out.pop_back();
    return out;
}

// [SECTION] The screen

void objLeaderboard::describe(KindSetup<objLeaderboard>& k) {
    k.answer<ButtonPressed>(&objLeaderboard::on_button_pressed);
}

void objLeaderboard::on_create() {
    Game& g = game_of(*this);
    World& w = *world;
    const Globals& G = g.global;
    const double cx = std::floor(w.view.width / 2.0), cy = std::floor(w.view.height / 2.0);
    draw_begin_x = cx - kWidth / 2;
    draw_begin_y = cy - 108;
    const objLanguage* t = language_table(g);
    button_back =
        button_create<objBackButton>(*this, true, cx - kBackWidth / 2, draw_begin_y + 204,
                                     kBackWidth, kBackHeight, t ? t->text_back : "Back", nullptr, 0)
            ->id;
    if (!ui_is_phone(G)) button_navigate_set_hovered(w, button_back);

    type = 0;
    pages = kPages;
    if (!ui_is_switch(G) && leaderboard_online(g)) {
        pages = kMaxPages;
        // The extra page needs an entry in each of these lists before anything indexes them by
        // page. The new entries start with no request (-1), status kReady, and zero for count and
        // mode.
        for (auto* v : {&count, &request, &request_status, &request_mode})
            v->resize(size_t(pages), v == &request ? -1 : v == &request_status ? kReady : 0);
    }
    reset_page_view();
    // Page 0: the local table, best first, each run by its date.
    std::vector<LeaderboardEntry> local;
    // The smallest of the stored count and the two list lengths, so a count that disagrees with
    // the lists cannot read past either.
    const int n = std::min<int>(
        G.local_scores, int(std::min(G.local_score_point.size(), G.local_score_date.size())));
    ranking[0].clear();
    for (int i = 0; i < n; ++i)
        ranking[0].push_back({std::to_string(i + 1), leaderboard_date_text(G.local_score_date[i]),
                              std::to_string(G.local_score_point[i])});
    count[0] = int(ranking[0].size());
    ask_online_pages();
}

// Sends one request for each page after the local one and records what take_answers needs to
// recognise the reply.
void objLeaderboard::ask_online_pages() {
    Game& g = game_of(*this);
    static constexpr LeaderboardList kLists[] = {
        LeaderboardList::Top, LeaderboardList::AroundPlayer, LeaderboardList::Friends};
    if (ui_is_switch(g.global)) {
        // The console asks for the network first, then for a user.
        if (!leaderboard_network_connected(g)) {
            // Without a network nothing is sent, and the pages show the failure at once instead of
            // waiting. kPages is the full number here because the daily page is not added on the
            // console.
            for (int p = 1; p < kPages; ++p)
                request_status[p] = kFailed;
            return;
        }
        if (g.global.user_index == -1) switch_leaderboard_initialize(g);
    }
    for (int p = 1; p < pages; ++p) {
        // kLists covers pages 1 to 3 as entries 0 to 2; the daily page has no entry there and must
        // be picked out before the index is used.
        request[p] =
            leaderboard_download(g, p == kDailyPage ? LeaderboardList::DailyTop : kLists[p - 1]);
        request_mode[p] = ui_is_switch(g.global) ? (p == 1 ? 2 : p == 2 ? 1 : 3) : 0;
        // A negative request number means nothing was sent, so the page fails now rather than
        // staying in the retrieving state.
        request_status[p] = request[p] < 0 ? kFailed : kRetrieving;
    }
}

// Replaces a page's rows and marks it ready. Names are cleaned here once, not at every draw, and
// the rank is the one the board sent, not the position in the list.
void objLeaderboard::fill_page(int page, const std::vector<LeaderboardEntry>& rows) {
    Game& g = game_of(*this);
    ranking[size_t(page)].clear();
    for (const LeaderboardEntry& e : rows) {
        const std::string rank = std::to_string(e.rank), score = std::to_string(e.score);
        ranking[size_t(page)].push_back(
            {rank, leaderboard_clean_name(g, rank, e.name, score, kRowsWidth), score});
    }
    count[size_t(page)] = int(rows.size());
    request_status[size_t(page)] = kReady;
}

void objLeaderboard::take_answers() {
    Game& g = game_of(*this);
    const bool console = ui_is_switch(g.global);
    for (const LeaderboardAnswer& a : leaderboard_answers(g)) {
        for (int p = 1; p < pages; ++p) {
            // A page takes an answer only while it waits for one, so a late or repeated answer
            // cannot overwrite a page that is ready or failed. Each answer settles at most one
            // page.
            if (request_status[p] != kRetrieving) continue;
            // The console's answers name the rank mode they were asked with;
            // an answer asked for by an earlier screen never matches.
            if (console ? (a.rank_mode != request_mode[p] || a.request < request[1])
                        : a.request != request[p])
                continue;
            if (console && a.error != 0) {
                error_display_show(g, a.error);
                g.log("error (" + std::to_string(a.error) + " " + error_info(g, a.error) +
                      ") in event - " + std::to_string(a.event));
                // The system's display has told the player; the page does
                // not wait for an answer that will never come.
                request_status[p] = kFailed;
                break;
            }
            // Decoded into a separate list first, so entries that cannot be read never reach the
            // page's rows.
            std::vector<LeaderboardEntry> rows;
            if (leaderboard_decode_entries(a.entries, rows))
                fill_page(p, rows);
            else
                request_status[p] = kFailed;
            break;
        }
    }
}

// Called at creation and at each page turn: the list starts at its top, and the arrows start
// visible with a fresh blink period.
void objLeaderboard::reset_page_view() {
    cursor_on = 1;
    scroll = 0;
    timer_start(0, kBlinkFirst);
}

void objLeaderboard::on_timer(int n) {
    if (n != 0) return;
    cursor_on = 1 - cursor_on;
    // The timer is started again on each firing to keep the blink going; the first period has its
    // own length.
    timer_start(0, kBlinkEvery);
}

void objLeaderboard::on_step() {
    Game& g = game_of(*this);
    // Answers are taken before the keys are read, so the scroll limit below already knows the new
    // row count.
    take_answers();
    const InputState& in = world->input;
    if (ui_key_pressed(in, Key::Right) && type < pages - 1) {
        ++type;
        audio_play_sound(g, "sndNavigate");
        reset_page_view();
    } else if (ui_key_pressed(in, Key::Left) && type > 0) {
        --type;
        audio_play_sound(g, "sndNavigate");
        reset_page_view();
    }
    // Scrolling stops when the last row reaches the bottom of the window; a page with kRows
    // entries or fewer does not scroll at all.
    if (ui_key_pressed(in, Key::Up) && scroll > 0) {
        --scroll;
        audio_play_sound(g, "sndNavigate");
    } else if (ui_key_pressed(in, Key::Down) && scroll < count[size_t(type)] - kRows) {
        ++scroll;
        audio_play_sound(g, "sndNavigate");
    }
}

void objLeaderboard::on_destroy() {
    button_child_cleanup(*world, *this);
    // What has not come is of no use to anyone now.
    leaderboard_cancel(game_of(*this));
}

void objLeaderboard::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    if (last_button == button_back) go_back();
}

void objLeaderboard::go_back() {
    World& w = *world;
    // The depth is read before destroy(), and the true passed below puts the focus back on the
    // Leaderboard button.
    const int at = depth;
    button_child_cleanup(w, *this);
    destroy();
    open_challenge_mode(w, at, true);
}

// Gives a page's rows as plain text, "rank name score"; a page number out of range gives an empty
// list.
std::vector<std::string> objLeaderboard::page_text(int page) const {
    std::vector<std::string> out;
    if (page < 0 || page >= pages) return out;
    for (const Row& r : ranking[size_t(page)])
        out.push_back(r.rank + " " + r.name + " " + r.score);
    return out;
}

void objLeaderboard::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const objLanguage* t = language_table(g);
    const double cx = v.x + std::floor(v.width / 2.0);
    const double left = v.x + draw_begin_x, top = v.y + draw_begin_y;

    // The window's ground first; the rows go over it and the frame over them.
    if (const Sprite* panel = g.sprites.find("sprWindowPanel"))
        draw_sprite_panel(r, *panel, 0, left, top, kWidth, kHeight);

    const std::string title = !t ? std::string()
                              : type == kDailyPage
                                  ? objLanguage::element(t->text_challenge_daily, 1)
                                  : objLanguage::element(t->text_challenge_leaderboard_name, type);
    // The title's width places the arrows: 100 px wide puts them 59 px either side of the centre.
    // Each is drawn only if there is a page in that direction.
    const double w = challenge_draw_title(g, r, cx, top - 12, title);
    if (cursor_on) {
        if (const Sprite* arrows = g.sprites.find("sprWindowTitleCursor")) {
            if (type > 0) r.draw_sprite(*arrows, 0, std::round(cx - w / 2 - 9), top - 12);
            if (type < pages - 1) r.draw_sprite(*arrows, 1, std::round(cx + w / 2 + 9), top - 12);
        }
    }

    const int status = request_status[size_t(type)];
    if (status == kRetrieving) {
        challenge_draw_title(g, r, cx, top + 99,
                             t ? t->text_challenge_leaderboard_requesting : "Retrieving Data...");
    } else if (status == kFailed) {
        challenge_draw_title(g, r, cx, top + 99,
                             t ? t->text_challenge_leaderboard_failed : "Retriving Failed...",
                             kFailedColour);
    } else {
        const Font& small = font_small(g);
        // The font, colour and alignment are set here because drawing the title has reset the draw
        // state.
        r.set_font(&small);
        r.set_colour(kWhite);
        r.set_valign(VAlign::Top);
        const auto& rows = ranking[size_t(type)];
        // Draws at most kRows rows from scroll on, 18 px apart, and fewer when the list ends
        // first.
        for (int i = 0; i < kRows && scroll + i < int(rows.size()); ++i) {
            const Row& row = rows[size_t(scroll + i)];
            const double y = top + 18 + 18 * i;
            r.set_halign(HAlign::Left);
            r.draw_text(left + 12, y, row.rank);
            // The name follows the rank's own width plus 8 px, so a longer rank pushes it right
            // instead of running into it.
            r.draw_text(left + 12 + small.line_width(row.rank) + 8, y, row.name);
            r.set_halign(HAlign::Right);
            r.draw_text(left + kWidth - 12, y, row.score);
        }
        g.reset_draw_state();
    }

    if (const Sprite* frame = g.sprites.find("sprWindowFrame"))
        draw_sprite_panel(r, *frame, 0, left, top, kWidth, kHeight);
    draw_guide_line(g, r);
    g.reset_draw_state();
}

InstanceId open_leaderboard(World& w, int depth) {
    auto* s = w.create<objLeaderboard>(0, 0);
    if (!s) return kNoone;
    const int made_at = s->depth;
    s->depth = depth;
    // The buttons were placed relative to the depth the screen was created at, so they are shifted
    // by the same amount as the screen and stay in front of or behind it as before.
    w.with<objImageButton>([&](objImageButton& b) {
        if (b.parent == s->id) b.depth = b.depth - made_at + depth;
    });
    return s->id;
}

}  // namespace zk

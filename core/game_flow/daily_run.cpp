/*
 * Turns a day's text into a generator seed, a board name and a started run. The validity test, the
 * day before and the run's preparation all read the date through read_day, so they accept the same
 * dates; the seed and board functions use the text unchecked. A start prepares first, then selects
 * the floor, and calls game_start last because that begins the recording and draws the rooms.
 */
#include "core/game_flow/daily_run.h"

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "core/replay/recorder.h"
#include "core/replay/replay.h"

namespace zk {

namespace {

constexpr int kChallengeFloor = 2;

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Reads "YYYY-MM-DD"; false for anything else.
bool read_day(std::string_view s, int& y, int& m, int& d) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    // Takes digits only, so a sign or a space inside a field is refused.
    auto number = [&](size_t from, size_t n, int& out) {
        out = 0;
        for (size_t i = from; i < from + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d)) return false;
    // The month's range is tested before days_in_month uses it as an index, so the order of these
    // tests matters.
    return y >= 1970 && m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, m);
}

std::string two(int v) {
    return std::string(1, char('0' + v / 10)) + char('0' + v % 10);
}

}  // namespace

uint64_t challenge_daily_seed(std::string_view day) {
    // The low bit is forced on, so hashes ending in 6 and 7 give the same odd seed. Changing the
    // text in front of the day changes every day's tower.
    return (replay_hash("zarkenly daily tower " + std::string(day)) & 0x7fffffffffffULL) | 1;
}

bool utc_day_valid(std::string_view day) {
    int y, m, d;
    return read_day(day, y, m, d);
}

std::string utc_day_before(std::string_view day) {
    int y, m, d;
    if (!read_day(day, y, m, d) || (y == 1970 && m == 1 && d == 1)) return {};
    // Borrows from the month, then the year: 2026-01-01 goes to day 0, month 0, then 2025-12-31.
    // The month is settled before its length is looked up.
    if (--d == 0) {
        if (--m == 0) {
            m = 12;
            --y;
        }
        d = days_in_month(y, m);
    }
    return std::to_string(y) + "-" + two(m) + "-" + two(d);
}

std::string challenge_daily_board(std::string_view day) {
    return "daily-" + std::string(day);
}

bool challenge_daily_prepare(Game& g, std::string_view day) {
    if (!utc_day_valid(day)) {
        g.log("daily run: \"" + std::string(day) + "\" is not a day; nothing started");
        return false;
    }
    const uint64_t seed = challenge_daily_seed(day);
    // Seeded before game_start draws anything, so the recorded run starts
    // from the day's generator, and its header says which day's it is.
    g.world.rng.seed_with(seed);
    replay_recorder(g).seed_next_run(seed);
    g.log("daily run: the tower of " + std::string(day) + " (seed " + std::to_string(seed) + ")");
    return true;
}

bool challenge_daily_start(Game& g, std::string_view day) {
    if (!challenge_daily_prepare(g, day)) return false;
    game_set_floor(g.global, kChallengeFloor);
    game_start(g);
    return true;
}

}  // namespace zk

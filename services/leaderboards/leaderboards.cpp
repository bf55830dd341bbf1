#include "services/leaderboards/leaderboards.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/game.h"
#include "services/leaderboards/switch_listener.h"

namespace zk {

// [SECTION] Answers on a fixed frame

ZK_KIND_ROOT(objLeaderboardMailbox);

void objLeaderboardMailbox::on_create() {
    persistent = true;
    visible = false;
}

namespace {
objLeaderboardMailbox& mailbox(Game& g) {
    if (auto* m = g.world.first<objLeaderboardMailbox>()) return *m;
    return *g.world.create<objLeaderboardMailbox>(0, 0);
}
}  // namespace

int LeaderboardProvider::next_request(Game& g) {
    return mailbox(g).next_request++;
}

void LeaderboardProvider::answer_later(Game& g, LeaderboardAnswer a) {
    objLeaderboardMailbox& m = mailbox(g);
    m.due.push_back(int(g.frames_run()) + kAnswerFrames);
    m.request.push_back(a.request);
    m.event.push_back(a.event);
    m.error.push_back(a.error);
    m.rank_mode.push_back(a.rank_mode);
    m.entries.push_back(std::move(a.entries));
}

void LeaderboardProvider::answer_now(Game& g, LeaderboardAnswer a) {
    answer_later(g, std::move(a));
    mailbox(g).due.back() = int(g.frames_run());
}

void LeaderboardProvider::cancel(Game& g) {
    if (auto* m = g.world.first<objLeaderboardMailbox>()) m->destroy();
}

std::vector<LeaderboardAnswer> LeaderboardProvider::take_answers(Game& g) {
    std::vector<LeaderboardAnswer> due;
    auto* m = g.world.first<objLeaderboardMailbox>();
    if (!m) return due;
    // In the order they were asked for: every answer waits the same time.
    size_t n = 0;
    while (n < m->due.size() && m->due[n] <= int(g.frames_run())) {
        due.push_back({m->request[n], m->event[n], m->error[n], m->rank_mode[n], m->entries[n]});
        ++n;
    }
    const auto cut = [n](auto& v) { v.erase(v.begin(), v.begin() + long(n)); };
    cut(m->due);
    cut(m->request);
    cut(m->event);
    cut(m->error);
    cut(m->rank_mode);
    cut(m->entries);
    return due;
}

// [SECTION] The local table as a board

std::vector<LeaderboardEntry> leaderboard_local_rows(const Globals& g, LeaderboardList list,
                                                     const std::string& player_name) {
    const int n = std::min<int>(g.local_scores, int(g.local_score_point.size()));
    int first = 0, last = -1;  // indices into the table, inclusive
    switch (list) {
        case LeaderboardList::Top:
            last = std::min(n, LeaderboardProvider::kTopCount) - 1;
            break;
        case LeaderboardList::AroundPlayer:
            // His best is rank 1: nothing stands above it.
            first = std::max(0, 0 - LeaderboardProvider::kAbove);
            last = std::min(n - 1, 0 + LeaderboardProvider::kBelow);
            break;
        case LeaderboardList::Friends:
            // No friends on a local board: his own best alone.
            last = std::min(n, 1) - 1;
            break;
        case LeaderboardList::DailyTop:
            break;  // the day's board is kept only by our online service
    }
    std::vector<LeaderboardEntry> rows;
    for (int i = first; i <= last; ++i)
        rows.push_back({i + 1, player_name, g.local_score_point[size_t(i)]});
    return rows;
}

void LocalLeaderboard::post(Game& g, int score) {
    // The local table already holds the run; the board is that table.
    g.log("leaderboard: Challenge score " + std::to_string(score) + " posted to " + kBoard +
          (unavailable_ ? " failed (the board is unavailable)" : " (the local board)"));
}

int LocalLeaderboard::download(Game& g, LeaderboardList list) {
    // The Daily run's boards are the online service's alone.
    if (list == LeaderboardList::DailyTop) return -1;
    LeaderboardAnswer a;
    a.request = next_request(g);
    // An unavailable service answers, late, with something that is not a
    // list of entries: the screen's failure path, exactly as a real one.
    a.entries =
        unavailable_
            ? R"({"error":"the board is unavailable"})"
            : leaderboard_encode_entries(leaderboard_local_rows(g.global, list, player_name_));
    const int id = a.request;
    answer_later(g, std::move(a));
    return id;
}

// [SECTION] Phones

void PhoneLeaderboard::post(Game& g, int score) {
    g.log("leaderboard: Challenge score " + std::to_string(score) + " posted to " + kBoard);
}

void PhoneLeaderboard::show(Game& g) {
    g.log(std::string("leaderboard: the platform's display of ") + kBoard + " shown");
}

// [SECTION] The console

int console_rank_mode(LeaderboardList list) {
    switch (list) {
        case LeaderboardList::Top:
            return 2;
        case LeaderboardList::AroundPlayer:
            return 1;
        case LeaderboardList::Friends:
            return 3;
        case LeaderboardList::DailyTop:
            break;  // the consoles' services have no day's board
    }
    return 0;
}

namespace {
LeaderboardList list_of_rank_mode(int mode) {
    return mode == 2   ? LeaderboardList::Top
           : mode == 1 ? LeaderboardList::AroundPlayer
                       : LeaderboardList::Friends;
}
}  // namespace

std::string ConsoleLeaderboard::error_info(int code) {
    // The console writes a code as its module and its description.
    char buf[48];
    std::snprintf(buf, sizeof buf, "2%03d - %04d", (code / 10000) % 1000, code % 10000);
    return buf;
}

void ConsoleLeaderboard::initialize(Game& g) {
    Globals& G = g.global;
    g.log("initialising leaderboards....");
    if (!console.network_connected) {
        G.user_index = -1;
        g.log("switch_login_failed : NETWORK ERROR");
        return;
    }
    // The first account already selected on the console.
    G.user_index = -1;
    for (size_t i = 0; i < console.accounts.size(); ++i)
        if (console.accounts[i].open) {
            G.user_index = int(i);
            break;
        }
    if (G.user_index >= 0 && console.online_login_succeeds)
        gameserver_login(g);
    else
        g.log("switch_login_failed");
}

void ConsoleLeaderboard::post_common_data(Game& g, bool with_record) {
    const int u = g.global.user_index;
    std::string data =
        u >= 0 && u < int(console.accounts.size()) ? console.accounts[size_t(u)].nickname : "";
    if (with_record) {
        // The record as the service stores it: the text and its zero, then
        // the integer's four bytes, lowest first.
        data += '|';
        data += record_text;
        data += '\0';
        for (int b = 0; b < 4; ++b)
            data += char((uint32_t(record_value) >> (8 * b)) & 0xff);
    }
    console.common_data.push_back(std::move(data));
}

void ConsoleLeaderboard::gameserver_login(Game& g) {
    const int u = g.global.user_index;
    // The key goes to the server only; it is never written to the log.
    const int result = console.gameserver_result;
    g.log("user_index " + std::to_string(u));
    post_common_data(g, false);
    if (result != 0) {
        g.log("login failed - " + std::to_string(result));
        return;
    }
    SocialEvent e;
    e.code = kServerEvent;
    e.status = "user_logged_in";
    e.user_index = u;
    e.user_id =
        u >= 0 && u < int(console.accounts.size()) ? console.accounts[size_t(u)].user_id : "";
    objSwitchLeaderboard& l = switch_listener(g);
    l.event_due.push_back(int(g.frames_run()) + kAnswerFrames);
    l.event_code.push_back(e.code);
    l.event_error.push_back(e.error);
    l.event_user_index.push_back(e.user_index);
    l.event_status.push_back(e.status);
    l.event_user_id.push_back(e.user_id);
}

void ConsoleLeaderboard::post(Game& g, int score) {
    const int u = g.global.user_index;
    // Made with whatever user is set; the service refuses it without one.
    if (!console.network_connected || u < 0) {
        g.log("leaderboard: Challenge score " + std::to_string(score) + " posted to board " +
              std::to_string(kBoard) + " for user " + std::to_string(u) +
              " failed (not logged in)");
        return;
    }
    g.log("leaderboard: Challenge score " + std::to_string(score) + " posted to board " +
          std::to_string(kBoard) + " for user " + std::to_string(u));
}

int ConsoleLeaderboard::download(Game& g, LeaderboardList list) {
    if (!console.network_connected || list == LeaderboardList::DailyTop) return -1;
    LeaderboardAnswer a;
    a.request = next_request(g);
    a.event = kScoreEvent;
    a.rank_mode = console_rank_mode(list);
    a.error = g.global.user_index < 0 ? 0x2306 : console.score_error;
    if (a.error == 0) {
        const int u = g.global.user_index;
        const std::string name = console.accounts[size_t(u)].nickname;
        std::vector<LeaderboardEntry> rows =
            leaderboard_local_rows(g.global, list_of_rank_mode(a.rank_mode), name);
        if (int(rows.size()) > kEntries) rows.resize(size_t(kEntries));
        a.entries = leaderboard_encode_entries(rows);
    }
    const int id = a.request;
    answer_later(g, std::move(a));
    return id;
}

}  // namespace zk

#include "core/services.h"

#include "core/game.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace zk {

namespace {
// A game made without the services layer (a test that links only part of
// the game) says what it would have reported, and play goes on.
ServiceSeam* seam_or_log(Game& g, const char* what) {
    if (!g.services) g.log(std::string("no services layer: ") + what + " not reported");
    return g.services;
}
}  // namespace

void achievement_set(Game& g, Progress kind, int value) {
    if (ServiceSeam* s = seam_or_log(g, "achievement")) s->achievement_set(g, kind, value);
}

void switch_vibration_start(Game& g, Rumble pattern) {
    if (ServiceSeam* s = seam_or_log(g, "rumble")) s->vibration_start(g, pattern);
}

void services_sign_in(Game& g) {
    if (ServiceSeam* s = seam_or_log(g, "sign-in")) s->sign_in(g);
}

void services_initialize_console(Game& g) {
    if (ServiceSeam* s = seam_or_log(g, "console services")) s->initialize_console(g);
}

void leaderboard_post(Game& g, int score) {
    if (ServiceSeam* s = seam_or_log(g, "leaderboard score")) s->leaderboard_post(g, score);
}

int leaderboard_download(Game& g, LeaderboardList list) {
    if (ServiceSeam* s = seam_or_log(g, "leaderboard download"))
        return s->leaderboard_download(g, list);
    return -1;
}

std::vector<LeaderboardAnswer> leaderboard_answers(Game& g) {
    // Asked every frame by a waiting screen: no log line for a missing layer.
    return g.services ? g.services->leaderboard_answers(g) : std::vector<LeaderboardAnswer>{};
}

void leaderboard_show(Game& g) {
    if (ServiceSeam* s = seam_or_log(g, "leaderboard display")) s->leaderboard_show(g);
}

bool leaderboard_network_connected(Game& g) {
    return g.services && g.services->leaderboard_network_connected(g);
}

void switch_leaderboard_initialize(Game& g) {
    if (ServiceSeam* s = seam_or_log(g, "leaderboard log-in")) s->leaderboard_initialize(g);
}

void error_display_show(Game& g, int code) {
    if (ServiceSeam* s = seam_or_log(g, "error display")) s->error_display_show(g, code);
}

std::string error_info(Game& g, int code) {
    return g.services ? g.services->error_info(g, code) : std::string();
}

bool leaderboard_online(Game& g) {
    return g.services && g.services->leaderboard_online(g);
}

void leaderboard_cancel(Game& g) {
    if (g.services) g.services->leaderboard_cancel(g);
}

bool leaderboard_decode_entries(const std::string& text, std::vector<LeaderboardEntry>& out) {
    out.clear();
    // The text comes from a service: anything that is not exactly a list of
    // records is a failed download, never a crash.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return false;
    std::vector<LeaderboardEntry> rows;
    for (const nlohmann::json& e : j) {
        if (!e.is_object()) return false;
        const auto rank = e.find("rank"), name = e.find("name"), score = e.find("score");
        if (rank == e.end() || name == e.end() || score == e.end()) return false;
        if (!rank->is_number_integer() || !name->is_string() || !score->is_number_integer())
            return false;
        const auto r = rank->get<long long>(), s = score->get<long long>();
        if (r < INT32_MIN || r > INT32_MAX || s < INT32_MIN || s > INT32_MAX) return false;
        rows.push_back({int(r), name->get<std::string>(), int(s)});
    }
    out = std::move(rows);
    return true;
}

std::string leaderboard_encode_entries(const std::vector<LeaderboardEntry>& rows) {
    nlohmann::json j = nlohmann::json::array();
    for (const LeaderboardEntry& e : rows)
        j.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}});
    // Replaced, not thrown on: a name from a service may not be UTF-8.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zk

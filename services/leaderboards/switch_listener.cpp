/*
 * Takes social events that have come due off a queue held in parallel arrays, logs each one, and
 * acts on those from the game server. Each step copies the due events out and removes them before
 * handling any. Errors are shown to the player, while log-ins and log-outs go through to the
 * console board. switch_listener only finds or makes the instance; switch_listener_ensure also
 * starts the log-in.
 */
#include "services/leaderboards/switch_listener.h"

#include <nlohmann/json.hpp>

#include "core/game.h"
#include "services/leaderboards/leaderboards.h"

namespace zk {

ZK_KIND_ROOT(objSwitchLeaderboard);

void objSwitchLeaderboard::on_create() {
    persistent = true;
    visible = false;
}

void objSwitchLeaderboard::on_begin_step() {
    Game& g = game_of(*this);
    ConsoleLeaderboard* c = leaderboard_console(g);
    if (!c || g.global.runtime_type != kRuntimeSwitch) return;
    std::vector<SocialEvent> due;
    size_t n = 0;
    // Stops at the first event still ahead, so the arrays must stay in order of due frame: with 5,
    // 9, 7 at frame 7, only the 5 is taken.
    while (n < event_due.size() && event_due[n] <= int(g.frames_run())) {
        due.push_back({event_code[n], event_error[n], event_status[n], event_user_index[n],
                       event_user_id[n]});
        ++n;
    }
    // The same n comes off all six arrays, so one index keeps meaning one event; a new per-event
    // array needs its own cut here.
    const auto cut = [n](auto& v) { v.erase(v.begin(), v.begin() + long(n)); };
    cut(event_due);
    cut(event_code);
    cut(event_error);
    cut(event_user_index);
    cut(event_status);
    cut(event_user_id);
    for (const SocialEvent& e : due) {
        nlohmann::json j = {{"code", e.code},
                            {"error", e.error},
                            {"status", e.status},
                            {"user_index", e.user_index},
                            {"user_id", e.user_id}};
        g.log("social event: " + j.dump());
        if (e.code != ConsoleLeaderboard::kServerEvent) continue;
        g.log("game server event");
        const std::string who = e.user_id + " (" + std::to_string(e.user_index) + ")";
        // A non-zero error wins over the status, so a failed log-in posts no data.
        if (e.error != 0) {
            error_display_show(g, e.error);
            g.log("error (" + std::to_string(e.error) + " " +
                  ConsoleLeaderboard::error_info(e.error) + ") in event - " + e.status +
                  " for user: " + e.user_id + "(" + std::to_string(e.user_index) + ")");
        } else if (e.status == "user_logged_in") {
            g.log("user logged in: " + who);
            c->post_common_data(g, true);
        } else if (e.status == "user_logged_out") {
            g.log("user logged out: " + who);
            // Nothing in the game reads the record back: any of the six
            // texts and any number serve.
            c->record_text = std::to_string(world->rng.irandom_range(0, 5));
            c->record_value = int32_t(world->rng.irandom_range(0, 9999));
        }
    }
}

objSwitchLeaderboard& switch_listener(Game& g) {
    if (auto* l = g.world.first<objSwitchLeaderboard>()) return *l;
    return *g.world.create<objSwitchLeaderboard>(0, 0);
}

void switch_listener_ensure(Game& g) {
    // A listener already made through switch_listener ends this here, with no log-in started.
    if (g.world.count<objSwitchLeaderboard>() > 0) return;
    switch_listener(g);
    // The listener exists before any answer of the log-in can come.
    if (g.global.runtime_type == kRuntimeSwitch) switch_leaderboard_initialize(g);
}

}  // namespace zk

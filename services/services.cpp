// The services layer: answers gameplay's reports through the platform's
// achievement, statistics, leaderboard and rumble providers, and starts the
// console's services at boot. Installed into every Game, each with
// providers of its own (the local store, the boards' pending answers).
#include <map>
#include <memory>

#include "core/game.h"
#include "core/services.h"
#include "services/achievements/achievements.h"
#include "services/leaderboards/leaderboards.h"
#include "services/leaderboards/online.h"
#include "services/leaderboards/switch_listener.h"
#include "services/rumble/rumble.h"
#include "services/rumble/switch_vibration.h"
#include "services/settings.h"

namespace zk {

namespace {

class PlatformServices final : public ServiceSeam {
  public:
    DesktopAchievements desktop_achievements;
    PlatformAchievements phone_achievements;
    LocalLeaderboard local_board;
    PhoneLeaderboard phone_board;
    ConsoleLeaderboard console_board;
    std::vector<VibrationPattern> vibration_patterns;  // the console's, by handle

    // The settings file is read the first time a board is used, when the
    // save area is there to read it from.
    // The desktop's own online board, when one is set up.
    std::unique_ptr<OnlineLeaderboard> online_board;
    std::string player_name = "Player";

    void settings_once(Game& g) {
        if (settings_read_) return;
        settings_read_ = true;
        const ServiceSettings s = ServiceSettings::load(g);
        if (s.leaderboard_unavailable) local_board.set_unavailable(true);
        local_board.set_player_name(s.player_name);
        player_name = s.player_name;
        console_board.gameserver_id = s.gameserver_id;
        console_board.gameserver_access_key = s.gameserver_access_key;
        if (!s.leaderboard_address.empty() && !online_board) {
            std::string error;
            if (!use_service(g, s.leaderboard_address, error)) g.log("leaderboard: " + error);
        }
    }

    bool use_service(Game& g, const std::string& address, std::string& error) {
        if (!ServiceSettings::valid_address(address)) {
            error = "\"" + address + "\" is no service address (http://HOST:PORT)";
            return false;
        }
        const LeaderboardTransportFactory make = leaderboard_transport_factory();
        if (!make) {
            error = "this build has no network client; the local board answers";
            return false;
        }
        use_transport(g, make(address));
        return true;
    }

    void use_transport(Game& g, std::unique_ptr<LeaderboardTransport> t) {
        settings_read_ = true;
        const std::string where = t->address();
        online_board = std::make_unique<OnlineLeaderboard>(std::move(t), player_name);
        g.log("leaderboard: the online board is " + where + ", as " + player_name);
    }

    LeaderboardProvider* board(Game& g) {
        settings_once(g);
        switch (g.global.runtime_type) {
            case kRuntimeDesktop:
                if (online_board) return online_board.get();
                return &local_board;
            case kRuntimePhone:
                return &phone_board;
            case kRuntimeSwitch:
                return &console_board;
            default:
                return nullptr;
        }
    }

    void achievement_set(Game& g, Progress kind, int value) override {
        achievement_report(g, kind, value);
    }

    void vibration_start(Game& g, Rumble pattern) override {
        if (rumble_start(g, pattern)) return;  // our own patterns (services/rumble)
        // The console's pattern files, one emitter per controller.
        switch_vibration_emit(g, pattern);
    }

    void sign_in(Game& g) override { g.platform.achievements_sign_in(); }

    void initialize_console(Game& g) override {
        settings_once(g);
        // The listener's creation logs the user in (switch_leaderboard_initialize).
        switch_listener_ensure(g);
        switch_vibration_initialize(g);
    }

    void leaderboard_post(Game& g, int score) override {
        if (LeaderboardProvider* b = board(g))
            b->post(g, score);
        else
            g.log("leaderboard: Challenge score " + std::to_string(score) +
                  " not posted (no board)");
    }

    int leaderboard_download(Game& g, LeaderboardList list) override {
        LeaderboardProvider* b = board(g);
        return b ? b->download(g, list) : -1;
    }

    std::vector<LeaderboardAnswer> leaderboard_answers(Game& g) override {
        LeaderboardProvider* b = board(g);
        return b ? b->take_answers(g) : std::vector<LeaderboardAnswer>{};
    }

    void leaderboard_show(Game& g) override {
        if (LeaderboardProvider* b = board(g)) b->show(g);
    }

    bool leaderboard_network_connected(Game& g) override {
        LeaderboardProvider* b = board(g);
        return b && b->network_connected(g);
    }

    void leaderboard_initialize(Game& g) override {
        if (LeaderboardProvider* b = board(g)) b->initialize(g);
    }

    void frame_started(Game& g) override {
        // From the end of boot on, when the save area is read: runs left
        // in the queue by an earlier session go out without waiting for
        // the player to open a board.
        if (!g.booted()) return;
        settings_once(g);
        if (online_board && g.global.runtime_type == kRuntimeDesktop)
            online_board->frame_started(g);
    }

    bool leaderboard_online(Game& g) override {
        settings_once(g);
        return online_board && g.global.runtime_type == kRuntimeDesktop;
    }

    void leaderboard_cancel(Game& g) override {
        if (LeaderboardProvider* b = board(g)) b->cancel(g);
    }

    void error_display_show(Game& g, int code) override {
        if (g.global.runtime_type != kRuntimeSwitch) return;
        console_board.console.error_displays.push_back(code);
        g.log("error display: " + ConsoleLeaderboard::error_info(code));
    }

    std::string error_info(Game& g, int code) override {
        return g.global.runtime_type == kRuntimeSwitch ? ConsoleLeaderboard::error_info(code)
                                                       : std::string();
    }

  private:
    bool settings_read_ = false;
};

// One set of providers per game. A game's entry is made when the game is
// (a later game at the same address gets a fresh one); the few that
// outlive their games in a test binary hold nothing but small tables.
std::map<const Game*, std::unique_ptr<PlatformServices>>& services_of_games() {
    static std::map<const Game*, std::unique_ptr<PlatformServices>> all;
    return all;
}

PlatformServices* services_of(Game& g) {
    auto& all = services_of_games();
    auto it = all.find(&g);
    // A game whose seam was replaced (a test's own) has no providers here.
    if (it == all.end() || g.services != it->second.get()) return nullptr;
    return it->second.get();
}

void install_services(Game& g) {
    auto& slot = services_of_games()[&g];
    slot = std::make_unique<PlatformServices>();
    g.services = slot.get();
}

}  // namespace

ZK_GAME_PLUGIN(services, install_services);

AchievementProvider* achievement_provider(Game& g) {
    PlatformServices* s = services_of(g);
    if (!s) return nullptr;
    switch (g.global.runtime_type) {
        case kRuntimeDesktop:
            return &s->desktop_achievements;
        case kRuntimePhone:
            return &s->phone_achievements;
        default:
            return nullptr;
    }
}

DesktopAchievements* achievement_desktop(Game& g) {
    PlatformServices* s = services_of(g);
    return s ? &s->desktop_achievements : nullptr;
}

std::vector<VibrationPattern>* switch_vibration_bank(Game& g) {
    PlatformServices* s = services_of(g);
    return s ? &s->vibration_patterns : nullptr;
}

LeaderboardProvider* leaderboard_provider(Game& g) {
    PlatformServices* s = services_of(g);
    return s ? s->board(g) : nullptr;
}

LocalLeaderboard* leaderboard_local(Game& g) {
    PlatformServices* s = services_of(g);
    if (!s) return nullptr;
    s->settings_once(g);
    return &s->local_board;
}

OnlineLeaderboard* leaderboard_online_board(Game& g) {
    PlatformServices* s = services_of(g);
    if (!s) return nullptr;
    s->settings_once(g);
    return s->online_board.get();
}

bool leaderboard_use_service(Game& g, const std::string& address, std::string& error) {
    PlatformServices* s = services_of(g);
    if (!s) {
        error = "this game has no services layer";
        return false;
    }
    s->settings_once(g);
    return s->use_service(g, address, error);
}

void leaderboard_use_transport(Game& g, std::unique_ptr<LeaderboardTransport> transport) {
    if (PlatformServices* s = services_of(g)) {
        s->settings_once(g);
        s->use_transport(g, std::move(transport));
    }
}

ConsoleLeaderboard* leaderboard_console(Game& g) {
    PlatformServices* s = services_of(g);
    if (!s) return nullptr;
    s->settings_once(g);
    return &s->console_board;
}

}  // namespace zk

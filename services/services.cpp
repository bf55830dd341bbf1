// The services layer: answers gameplay's reports through the platform's
// achievement, statistics and rumble calls, and starts the console's
// services at boot. Installed into every Game.
#include "core/services.h"
#include "core/game.h"
#include "services/achievements/achievements.h"
#include "services/rumble/rumble.h"

namespace zk {

namespace {

class PlatformServices final : public ServiceSeam {
  public:
    void achievement_set(Game& g, Progress kind, int value) override {
        achievement_report(g, kind, value);
    }

    void vibration_start(Game& g, Rumble pattern) override {
        if (rumble_start(g, pattern)) return;  // our own patterns (services/rumble)
        if (g.global.runtime_type != kRuntimeSwitch) return;
        g.platform.rumble(int(pattern));
    }

    void sign_in(Game& g) override { g.platform.achievements_sign_in(); }

    void initialize_console(Game& g) override {
        g.log("initialising leaderboards....");
        // The network test, the account choice and the log-ins are the
        // console platform's calls; no platform of this build has them.
        g.log("Loading explosion.bnvib");
        // The pattern files are read through the console platform's rumble
        // calls; no platform of this build has them.
    }

    void leaderboard_post(Game& g, int score) override {
        // The boards are the store platforms' (Google Play, Game Center,
        // Steam's CHALLENGE_MODE, the console's board 100001); no platform
        // of this build has one, so the post is only noted.
        g.log("leaderboard: Challenge score " + std::to_string(score) + " not posted (no board)");
    }
};

void install_services(Game& g) {
    static PlatformServices services;  // stateless: one serves every game
    g.services = &services;
}

}  // namespace

ZK_GAME_PLUGIN(services, install_services);

}  // namespace zk

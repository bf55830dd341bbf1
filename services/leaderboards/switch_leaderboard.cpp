#include "services/leaderboards/switch_leaderboard.h"

namespace zk {

void switch_leaderboard_initialize(Game& g) {
    g.log("initialising leaderboards....");
    // The network test, the account choice and the log-ins are the Switch
    // platform's calls; no platform of this build has them.
}

}  // namespace zk

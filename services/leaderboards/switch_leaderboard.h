#pragma once
#include "core/game.h"

namespace zk {

// Boot on the Switch: picks the open user account and logs it in to the
// online service and the game server.
void switch_leaderboard_initialize(Game& g);

}  // namespace zk

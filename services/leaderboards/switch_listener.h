#pragma once
// objSwitchLeaderboard: on the console, the listener for the game server's
// log-in answers. Made once at boot (it lives through every room, since an
// answer can come at any time); making it logs the user in
// (switch_leaderboard_initialize). Each frame it reads the events that have
// arrived, writes each to the log, and answers a log-in with the user's
// data and a log-out by choosing the record for the next log-in.
#include <string>
#include <vector>

#include "engine/core/instance.h"

namespace zk {

class Game;

class objSwitchLeaderboard : public Instance {
    ZK_KIND_BODY(objSwitchLeaderboard)
  public:
    // The game server's events on their way, one element each, oldest
    // first: part of the game's state, as the boards' answers are.
    std::vector<int> event_due;  // the frame it arrives on
    std::vector<int> event_code, event_error, event_user_index;
    std::vector<std::string> event_status, event_user_id;

    void on_create() override;
    void on_begin_step() override;
    void on_draw(Renderer& r) override {}
    ZK_FIELDS(objSwitchLeaderboard, event_due, event_code, event_error, event_user_index,
              event_status, event_user_id);
};

// Makes the listener if there is none, then logs the user in
// (switch_leaderboard_initialize) as its making does.
void switch_listener_ensure(Game& g);
// The listener (made quietly if there is none), for the events to wait in.
objSwitchLeaderboard& switch_listener(Game& g);

}  // namespace zk

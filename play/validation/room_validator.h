#pragma once
// The room validator: proves that a room can be cleared, by searching over
// steering inputs with the real game code on the headless platform. A room
// passes when a route exists on which the hero strikes every plain core and
// takes the open door.
//
// The proof plays with the room's dangers live: the hero starts with Normal
// mode's hit points, missiles and hazards hurt him, and a route passes only
// if it takes fewer hits than he has hit points, so a careful player can
// always clear the room. Damage can be switched off (hit points are topped
// up every frame); the hits the route takes are still counted.
//
// The search is best-first over short held inputs (left, right or nothing for
// a few frames), restoring saved game states instead of replaying, and
// skipping states it has already seen (room_state_key: the hero's position
// and fall speed in coarse cells, which cores are struck, how many breakable
// walls are left, where moving cores are, whether the door is open, and
// whatever else a kind adds). With damage on, the hits taken and how long
// the hero is still invincible are part of a state too, and each hit weighs
// on its priority: the route with fewer hits is explored first, and a state
// is skipped only when one seen at the same key took no more hits and had
// no less invincibility left. The search steers by the strikes still to
// land (lit cores and the bosses' hit points). A room without a door (a
// story boss's arena) is won when every enemy has fallen and the hero has
// taken the orb the boss left; a doorless room without enemies, when every
// plain core is struck.
#include <string>
#include <vector>

#include "core/game.h"

namespace zk {

struct ValidatorOptions {
    // Frames an input is held before the next choice. At 2.5 px a frame, 6
    // frames make 15-px steps, which line up with every 5 px of the 20-px
    // grid over a few choices (8 frames would only ever give whole cells).
    int decision_frames = 6;
    int max_expansions = 40000;  // search budget per room
    int max_route_frames = 60 * 120;
    // Missiles and hazards hurt; false: hit points are topped up every frame.
    bool damage = true;
    int hit_points = 3;  // the hero's at the start (Normal mode's)
    // What one hit adds to a state's priority. A core still lit weighs 2000,
    // a pixel from the next target 1 and a frame 0.25: at 5000 a hit weighs
    // more than any progress short of striking three cores, so the states
    // with fewer hits are searched first (measured: the 2F arena's proof
    // takes 16000 nodes at 1000 and 6000 at 3000 or more).
    double hit_cost = 5000;
    // Frames the hero is left alone before the search takes over: the same
    // room met a little later against its dangers' rhythm (a room that only
    // clears on one timing is one a player misses).
    int start_delay = 0;
};

struct ValidationResult {
    std::string room;
    bool ok = false;
    std::string reason;    // why it failed
    int route_frames = 0;  // length of the route found
    int route_hits = 0;    // hits the hero takes along it (fewer than hit_points with damage on)
    double route_missiles = 0;  // enemy missiles in view on an average frame of the route
    int cores = 0;              // plain cores in the room at its start
    int expansions = 0;         // search nodes expanded
    // The route as an input script (FRAME KEY down|up lines), frames counted
    // from the room's first frame.
    std::string script;
};

// What tells this moment of the room's play from another for the search:
// the answers of every kind to StateKeyQuery (core/state_key.h), in creation
// order. Equal keys are one state.
std::vector<int> room_state_key(World& w);

// Boots the game (through the real boot rooms) so rooms can be entered.
bool validator_boot(Game& g, std::string& error);
// Validates the room at `room_index` of the order. The game must be booted.
ValidationResult validate_room(Game& g, int room_index, const ValidatorOptions& opts = {});
// Validates a room made by hand (tests, room files outside the order).
ValidationResult validate_room_def(Game& g, const RoomDef& def, const ValidatorOptions& opts = {});
// Searches a route from this moment of the room in play (a game entering
// it through its floor's flow), as the hero stands: no hit points reset, the
// room not restarted. The route's frames count from the next frame. The
// game is left as it was.
ValidationResult validate_current_room(Game& g, const ValidatorOptions& opts = {});

}  // namespace zk

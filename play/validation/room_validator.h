#pragma once
// The room validator: proves that a room can be cleared, by searching over
// steering inputs with the real game code on the headless platform. A room
// passes when a route exists on which the hero strikes every plain core and
// takes the open door. Damage can be switched off for the proof (hit points
// are topped up every frame); the hits the route takes are still counted.
//
// The search is best-first over short held inputs (left, right or nothing for
// a few frames), restoring saved game states instead of replaying, and
// skipping states it has already seen (room_state_key: the hero's position
// and fall speed in coarse cells, which cores are struck, how many breakable
// walls are left, where moving cores are, whether the door is open, and
// whatever else a kind adds). In a room without a
// door (a boss arena before its boss exists) the goal is every plain core
// struck.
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
    bool damage = false;  // false: hit points are topped up every frame
};

struct ValidationResult {
    std::string room;
    bool ok = false;
    std::string reason;    // why it failed
    int route_frames = 0;  // length of the route found
    int route_hits = 0;    // hits the hero takes along it
    int cores = 0;         // plain cores in the room at its start
    int expansions = 0;    // search nodes expanded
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

}  // namespace zk

#pragma once
// How hard and how pleasant the rooms of a floor are, measured on the routes
// the room validator finds (with damage on, and routes held as a player
// holds them rather than tapped): how long the route is, how many hits it
// takes, how many enemy missiles are in view and alive on an average frame,
// how much of the view is wall, how often a target is out of the view, and
// the share of the route's perturbed replays that still clear. A room's
// weight puts length, missiles and hits on one scale; a floor's difficulty
// is the mean weight of the rooms of its pool, so a floor of fifteen rooms
// and a floor of one compare alike.
//
// Stand-ins (rooms not designed yet, completed at loading) are measured and
// printed, but a floor's means are over its designed rooms only, and a
// floor with a stand-in in its pool is not `designed`.
#include <string>
#include <vector>

#include "play/validation/room_validator.h"

namespace zk {

struct RoomDifficulty {
    std::string room;
    bool ok = false;
    bool stand_in = false;      // completed at loading: not designed yet
    int frames = 0;             // the route's length
    int hits = 0;               // hits the route takes
    double missiles = 0;        // enemy missiles in view on an average frame of the route
    double missiles_alive = 0;  // enemy missiles in the room on an average frame
    double wall_share = 0;      // 0..1, the view's mean share of wall
    double target_off = 0;      // 0..1, frames with a target out of the view
    double forgiveness = -1;    // 0..1, perturbed replays that clear; -1 unmeasured
    int cores = 0;
    double weight = 0;
};

struct FloorDifficulty {
    int floor_id = 0;
    std::string caption;
    std::vector<RoomDifficulty> rooms;
    int designed_rooms = 0;  // rooms that are no stand-in
    bool designed = false;   // every room designed (and there is one)
    // Means over the designed rooms.
    double mean_frames = 0, mean_hits = 0, mean_missiles = 0, mean_missiles_alive = 0;
    double mean_wall = 0, mean_target_off = 0, mean_forgiveness = 0, mean_weight = 0;
};

// One room's weight: seconds of route per core to strike (how far apart the
// targets are and how long the hero must wait on the room's rhythm), the
// missiles in view on an average frame, five for every hit the best route
// cannot avoid, and two for a route that clears on no timing but its own (a
// room whose perturbed replays all still clear adds nothing).
double room_weight(const RoomDifficulty& r);

// The options the figures are measured with: the proof's, with routes held
// as a player holds them (each change of input weighs 20) and 32 perturbed
// replays per room.
ValidatorOptions difficulty_options();

// Validates every room of the pool (or room list) of each floor and
// measures it. The game must be booted (validator_boot).
std::vector<FloorDifficulty> floor_difficulty(Game& g, const std::vector<int>& floor_ids,
                                              const ValidatorOptions& opts = difficulty_options());

// Every floor's id, in registration order (the tower first).
std::vector<int> all_floor_ids(const Game& g);

// The table the room-difficulty tool prints: one line per room, then one
// per floor.
std::string difficulty_summary(const std::vector<FloorDifficulty>& floors);

}  // namespace zk

#pragma once
// How hard the rooms of a floor are, measured on the routes the room
// validator finds (with damage on): how long the route is, how many hits it
// takes, and how many enemy missiles are in view on an average frame of it.
// A room's weight puts the three on one scale; a floor's difficulty is the
// mean weight of the rooms of its pool, so a floor of fifteen rooms and a
// floor of one compare alike.
#include <string>
#include <vector>

#include "play/validation/room_validator.h"

namespace zk {

struct RoomDifficulty {
    std::string room;
    bool ok = false;
    int frames = 0;       // the route's length
    int hits = 0;         // hits the route takes
    double missiles = 0;  // enemy missiles in view on an average frame of the route
    int cores = 0;
    double weight = 0;
};

struct FloorDifficulty {
    int floor_id = 0;
    std::string caption;
    std::vector<RoomDifficulty> rooms;
    double mean_frames = 0, mean_hits = 0, mean_missiles = 0, mean_weight = 0;
};

// One room's weight: seconds of route per core to strike (how far apart the
// targets are and how long the hero must wait on the room's rhythm), the
// missiles in view on an average frame, and five for every hit the best route
// cannot avoid.
double room_weight(const RoomDifficulty& r);

// Validates every room of the pool (or room list) of each floor and
// measures it. The game must be booted (validator_boot).
std::vector<FloorDifficulty> floor_difficulty(Game& g, const std::vector<int>& floor_ids,
                                              const ValidatorOptions& opts = {});

// The table the room-difficulty tool prints: one line per room, then one
// per floor.
std::string difficulty_summary(const std::vector<FloorDifficulty>& floors);

}  // namespace zk

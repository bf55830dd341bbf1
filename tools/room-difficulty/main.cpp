// room-difficulty: the per-floor summary of how hard and how pleasant each
// floor's rooms are, on the validator's routes (damage on, routes held as a
// player holds them): per room the route's length, its hits, the enemy
// missiles in view and alive on an average frame, the view's wall share,
// how often a target is out of the view and the share of perturbed replays
// that still clear; then one line per floor, over its designed rooms.
//   room-difficulty [FLOOR_ID ...]     (default: every floor)
// Exits 1 if a room has no route, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "play/validation/difficulty.h"

int main(int argc, char** argv) {
    std::vector<int> ids;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long id = std::strtol(argv[i], &end, 10);
        if (!end || *end || id <= 0) {
            std::fprintf(stderr, "room-difficulty: '%s' is not a floor id\n", argv[i]);
            return 2;
        }
        ids.push_back(int(id));
    }
    zk::HeadlessConfig cfg;
    zk::HeadlessPlatform platform(cfg);
    zk::GameOptions gopts;
    gopts.seed = 1;
    zk::Game game(platform, gopts);
    std::string err;
    if (!zk::validator_boot(game, err)) {
        std::fprintf(stderr, "room-difficulty: %s\n", err.c_str());
        return 2;
    }
    if (ids.empty()) ids = zk::all_floor_ids(game);
    const std::vector<zk::FloorDifficulty> floors = zk::floor_difficulty(game, ids);
    std::fputs(zk::difficulty_summary(floors).c_str(), stdout);
    for (const zk::FloorDifficulty& f : floors)
        for (const zk::RoomDifficulty& r : f.rooms)
            if (!r.ok) return 1;
    return 0;
}

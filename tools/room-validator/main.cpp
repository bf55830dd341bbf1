// room-validator: proves rooms clearable by searching over steering inputs.
//   room-validator [--no-damage] [--budget N] [--delay N] [--trials N] [--change-cost C]
//                  [--script-dir DIR] [--file PATH ...] [ROOM ...]
// The proof plays with damage on: missiles and hazards hurt, and a room
// passes only on a route with fewer hits than Normal mode's hit points.
// --no-damage tops the hit points up every frame (the hits are still
// counted); --damage is the default and accepted for old scripts. --delay N
// leaves the hero alone for the room's first N frames before the search
// takes over: a room meant to forgive clears at several delays. --trials N
// plays the found route N times more with its held inputs a few frames
// early or late and reports the share that still clears (forgiveness);
// --change-cost C weighs each change of input (20: routes a player holds,
// as room-difficulty measures them). --file PATH proves a room file outside
// the order (a draft) as a room outside any floor.
// With no rooms it checks every room a floor names (its rooms or pool, and
// its boss room): one without a hero, or without a way to open its exit,
// fails.
// Prints one line per room; exits 1 if any room fails, 2 on bad arguments.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/headless/headless_platform.h"
#include "play/validation/room_validator.h"

int main(int argc, char** argv) {
    zk::ValidatorOptions opts;
    std::vector<std::string> names;
    std::vector<std::string> files;  // room files outside the order, as drafts
    std::string script_dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--damage") {
            opts.damage = true;
        } else if (a == "--no-damage") {
            opts.damage = false;
        } else if (a == "--delay" && i + 1 < argc) {
            opts.start_delay = std::atoi(argv[++i]);
        } else if (a == "--change-cost" && i + 1 < argc) {
            opts.change_cost = std::atof(argv[++i]);
        } else if (a == "--trials" && i + 1 < argc) {
            opts.forgiveness_trials = std::atoi(argv[++i]);
        } else if (a == "--budget" && i + 1 < argc) {
            opts.max_expansions = std::atoi(argv[++i]);
        } else if (a == "--script-dir" && i + 1 < argc) {
            script_dir = argv[++i];
        } else if (a == "--file" && i + 1 < argc) {
            files.push_back(argv[++i]);
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "room-validator: unknown option '%s'\n", a.c_str());
            return 2;
        } else {
            names.push_back(a);
        }
    }
    zk::HeadlessConfig cfg;
    zk::HeadlessPlatform platform(cfg);
    zk::GameOptions gopts;
    gopts.seed = 1;
    zk::Game game(platform, gopts);
    std::string err;
    if (!zk::validator_boot(game, err)) {
        std::fprintf(stderr, "room-validator: %s\n", err.c_str());
        return 2;
    }
    std::vector<int> rooms;
    std::vector<zk::RoomDef> drafts;
    for (const std::string& path : files) {
        std::vector<std::string> errors;
        zk::RoomDef d;
        if (!game.rooms->load_file(path, d, errors)) {
            std::fprintf(stderr, "room-validator: cannot read %s\n", path.c_str());
            return 2;
        }
        for (const std::string& e : errors)
            std::fprintf(stderr, "room-validator: %s: %s\n", path.c_str(), e.c_str());
        drafts.push_back(d);
    }
    if (names.empty() && !drafts.empty()) {
        // only the drafts
    } else if (names.empty()) {
        rooms = zk::floor_named_rooms(game.global);
    } else {
        for (auto& n : names) {
            int idx = game.room_index(n);
            if (idx < 0) {
                std::fprintf(stderr, "room-validator: no room named %s\n", n.c_str());
                return 2;
            }
            rooms.push_back(idx);
        }
    }
    int failed = 0;
    auto t0 = std::chrono::steady_clock::now();
    const size_t total = rooms.size() + drafts.size();
    for (size_t i = 0; i < total; ++i) {
        auto s = std::chrono::steady_clock::now();
        zk::ValidationResult v = i < rooms.size()
                                     ? zk::validate_room(game, rooms[i], opts)
                                     : zk::validate_room_def(game, drafts[i - rooms.size()], opts);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s).count();
        if (v.ok) {
            std::printf(
                "ok    %-16s %d cores, route %d frames, %d hits, wall %2.0f%%, targets off "
                "view %2.0f%%",
                v.room.c_str(), v.cores, v.route_frames, v.route_hits, 100 * v.wall_share,
                100 * v.target_off_share);
            if (v.forgiveness >= 0)
                std::printf(", forgiveness %3.0f%% of %d", 100 * v.forgiveness, v.trials);
            std::printf(", %d nodes, %.0f ms\n", v.expansions, ms);
            if (!script_dir.empty()) std::ofstream(script_dir + "/" + v.room + ".txt") << v.script;
        } else {
            ++failed;
            std::printf("FAIL  %-16s %s (%d nodes, %.0f ms)\n", v.room.c_str(), v.reason.c_str(),
                        v.expansions, ms);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%zu rooms, %d failed, damage %s, %.1f s\n", total, failed,
                opts.damage ? "on" : "off", seconds);
    return failed ? 1 : 0;
}

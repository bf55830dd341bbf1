#include "play/validation/difficulty.h"

#include <algorithm>
#include <cstdio>

#include "core/floors/floor_registry.h"

namespace zk {

double room_weight(const RoomDifficulty& r) {
    const double seconds_per_core = r.frames / 60.0 / std::max(1, r.cores);
    return seconds_per_core + r.missiles + 5.0 * r.hits;
}

std::vector<FloorDifficulty> floor_difficulty(Game& g, const std::vector<int>& floor_ids,
                                              const ValidatorOptions& opts) {
    std::vector<FloorDifficulty> out;
    const Globals& G = g.global;
    for (int id : floor_ids) {
        const int f = floor_get_index(G, id);
        if (f < 0) continue;
        FloorDifficulty fd;
        fd.floor_id = id;
        fd.caption = G.floor_caption[size_t(f)];
        // The list is copied: a proof may change the globals it lives in.
        const std::vector<int> rooms = G.floor_room[size_t(f)];
        for (int room : rooms) {
            const ValidationResult v = validate_room(g, room, opts);
            RoomDifficulty r;
            r.room = v.room;
            r.ok = v.ok;
            r.frames = v.route_frames;
            r.hits = v.route_hits;
            r.missiles = v.route_missiles;
            r.cores = v.cores;
            r.weight = room_weight(r);
            fd.rooms.push_back(r);
        }
        const double n = double(std::max<size_t>(1, fd.rooms.size()));
        for (const RoomDifficulty& r : fd.rooms) {
            fd.mean_frames += r.frames / n;
            fd.mean_hits += r.hits / n;
            fd.mean_missiles += r.missiles / n;
            fd.mean_weight += r.weight / n;
        }
        out.push_back(fd);
    }
    return out;
}

std::string difficulty_summary(const std::vector<FloorDifficulty>& floors) {
    std::string s;
    char line[160];
    for (const FloorDifficulty& f : floors) {
        for (const RoomDifficulty& r : f.rooms) {
            std::snprintf(line, sizeof line,
                          "  %-16s %s %2d cores %5d frames %d hits %5.2f missiles  weight %5.2f\n",
                          r.room.c_str(), r.ok ? "ok  " : "FAIL", r.cores, r.frames, r.hits,
                          r.missiles, r.weight);
            s += line;
        }
        std::snprintf(
            line, sizeof line,
            "%-4s %2zu rooms: mean route %6.0f frames, %4.2f hits, %5.2f missiles, weight %5.2f\n",
            f.caption.c_str(), f.rooms.size(), f.mean_frames, f.mean_hits, f.mean_missiles,
            f.mean_weight);
        s += line;
    }
    return s;
}

}  // namespace zk

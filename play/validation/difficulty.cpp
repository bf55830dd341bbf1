#include "play/validation/difficulty.h"

#include <algorithm>
#include <cstdio>

#include "core/floors/floor_registry.h"
#include "engine/assets/room_library.h"

namespace zk {

// For example, 1200 frames, 4 cores, 1.5 missiles, 1 hit and forgiveness 0.75 give 5 + 1.5 + 5 +
// 0.5 = 12.
double room_weight(const RoomDifficulty& r) {
    // A room without cores is divided by 1, so its whole route counts as if for one core.
    const double seconds_per_core = r.frames / 60.0 / std::max(1, r.cores);
    // A negative forgiveness means unmeasured and adds nothing.
    const double unforgiving = r.forgiveness >= 0 ? 1.0 - r.forgiveness : 0.0;
    return seconds_per_core + r.missiles + 5.0 * r.hits + 2.0 * unforgiving;
}

// The search charges 0.25 per frame, so a change cost of 20 weighs as much as 80 more frames of
// route.
ValidatorOptions difficulty_options() {
    ValidatorOptions o;
    o.change_cost = 20;
    o.forgiveness_trials = 32;
    return o;
}

std::vector<int> all_floor_ids(const Game& g) {
    return g.global.floor_id;
}

namespace {
// A room with no definition, no such property or a value other than "1" counts as designed.
bool is_stand_in(Game& g, int room) {
    const RoomDef* d = g.rooms ? g.rooms->room_def(room) : nullptr;
    const std::string* flag = d ? d->property("stand_in") : nullptr;
    return flag && *flag == "1";
}
}  // namespace

std::vector<FloorDifficulty> floor_difficulty(Game& g, const std::vector<int>& floor_ids,
                                              const ValidatorOptions& opts) {
    std::vector<FloorDifficulty> out;
    const Globals& G = g.global;
    for (int id : floor_ids) {
        const int f = floor_get_index(G, id);
        // Unknown ids are skipped, so the result can be shorter than floor_ids; match entries by
        // floor_id, not by position.
        if (f < 0) continue;
        FloorDifficulty fd;
        fd.floor_id = id;
        fd.caption = G.floor_caption[size_t(f)];
        // The list is copied: a proof may change the globals it lives in.
        const std::vector<int> rooms = G.floor_room[size_t(f)];
        for (int room : rooms) {
            ValidationResult v = validate_room(g, room, opts);
            // With the default cost already in use, a second search would only repeat the first.
            if (!v.ok && opts.change_cost != ValidatorOptions{}.change_cost) {
                // The figures prefer steady routes, but a room whose routes
                // all change steering often is still proven, and measured,
                // on the route the plain search finds.
                ValidatorOptions plain = opts;
                plain.change_cost = ValidatorOptions{}.change_cost;
                v = validate_room(g, room, plain);
            }
            RoomDifficulty r;
            r.room = v.room;
            r.ok = v.ok;
            r.stand_in = is_stand_in(g, room);
            r.frames = v.route_frames;
            r.hits = v.route_hits;
            r.missiles = v.route_missiles;
            r.missiles_alive = v.missiles_alive;
            r.wall_share = v.wall_share;
            r.target_off = v.target_off_share;
            r.forgiveness = v.forgiveness;
            r.cores = v.cores;
            r.weight = room_weight(r);
            fd.rooms.push_back(r);
        }
        for (const RoomDifficulty& r : fd.rooms)
            fd.designed_rooms += !r.stand_in;
        fd.designed = fd.designed_rooms > 0 && fd.designed_rooms == int(fd.rooms.size());
        const double n = double(std::max(1, fd.designed_rooms));
        for (const RoomDifficulty& r : fd.rooms) {
            if (r.stand_in) continue;
            fd.mean_frames += r.frames / n;
            fd.mean_hits += r.hits / n;
            fd.mean_missiles += r.missiles / n;
            fd.mean_missiles_alive += r.missiles_alive / n;
            fd.mean_wall += r.wall_share / n;
            fd.mean_target_off += r.target_off / n;
            // Unmeasured (-1) counts as 0 here: rooms at 0.5 and -1 average 0.25.
            fd.mean_forgiveness += std::max(0.0, r.forgiveness) / n;
            fd.mean_weight += r.weight / n;
        }
        out.push_back(fd);
    }
    return out;
}

std::string difficulty_summary(const std::vector<FloorDifficulty>& floors) {
    std::string s;
    char line[256];
    s += "  room             proof cores route hits missiles(view/alive) wall  off  forgiving "
         "weight\n";
    for (const FloorDifficulty& f : floors) {
        for (const RoomDifficulty& r : f.rooms) {
            std::snprintf(line, sizeof line,
                          "  %-16s %-5s %5d %5d %4d %9.2f %6.2f %5.0f%% %3.0f%% %7.0f%% %7.2f%s\n",
                          r.room.c_str(), r.ok ? "ok" : "FAIL", r.cores, r.frames, r.hits,
                          r.missiles, r.missiles_alive, 100 * r.wall_share, 100 * r.target_off,
                          100 * std::max(0.0, r.forgiveness), r.weight,
                          r.stand_in ? "  (stand-in)" : "");
            s += line;
        }
        // With no designed room the means are still 0, so just the room count is printed.
        if (f.designed_rooms == 0) {
            std::snprintf(line, sizeof line, "%-9s %2zu rooms, all stand-ins\n", f.caption.c_str(),
                          f.rooms.size());
        } else {
            std::snprintf(line, sizeof line,
                          "%-9s %2d rooms%s: route %5.0f frames, %4.2f hits, wall %3.0f%%, "
                          "forgiving %3.0f%%, %5.2f missiles alive, weight %5.2f\n",
                          f.caption.c_str(), f.designed_rooms,
                          f.designed ? "" : " designed (and stand-ins)", f.mean_frames, f.mean_hits,
                          100 * f.mean_wall, 100 * f.mean_forgiveness, f.mean_missiles_alive,
                          f.mean_weight);
        }
        s += line;
    }
    return s;
}

}  // namespace zk

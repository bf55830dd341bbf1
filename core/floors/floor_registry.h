#pragma once
// The table of every playable floor (the tower, the tutorial, the extra stages,
// the secret floor and the Challenge), kept in the parallel floor_ arrays of
// the globals and built once at boot. A floor's id is permanent (the save
// files store it); its index is its registration position.
#include <string>
#include <string_view>
#include <vector>

#include "core/floors/room_order.h"
#include "state/globals.h"

namespace zk {

enum FloorType : int {
    kFloorGuided = 0,  // fixed rooms with the tutorial's guidance
    kFloorFixed = 1,   // fixed rooms in order
    kFloorRandom = 2,  // `length` rooms drawn from a pool, then the boss room
};

// Registers a random floor. The pool is every room, in room order, whose name
// begins with prefix and which is not the boss room. Returns the new index.
int floor_add_normal(Globals& g, const RoomOrder& order, int id, std::string caption,
                     std::string caption_short, int name_index, std::string_view prefix, int length,
                     int boss_room);

// Registers a floor of fixed rooms, kept in the order given; guided gives the
// tutorial's type. Returns the new index.
int floor_add_single(Globals& g, int id, std::string caption, std::string caption_short,
                     int name_index, bool guided, std::vector<int> rooms);

// Sets the boss music (empty for none) and the music list of a floor and
// returns index, so that it can wrap a registration call.
int floor_set_bgm(Globals& g, int index, std::string boss_music, std::vector<std::string> tracks);

// Index of the first floor with that id, -1 if none.
int floor_get_index(const Globals& g, int id);

// Selects the floor by id; an unknown id leaves no floor selected (-1).
void game_set_floor(Globals& g, int id);

// Registers the game's 28 floors in their fixed order and fills
// floor_stage_list. Rooms the order does not know are reported and kept as -1
// (a boss room) or left out (a fixed room), so the table always has 28 rows.
void floor_register_all(Globals& g, const RoomOrder& order,
                        std::vector<std::string>* problems = nullptr);

// Floor ids.
constexpr int kFloorIdTutorial = 1;
constexpr int kFloorIdChallenge = 2;
constexpr int kFloorIdSecret = 10013;
constexpr int floor_id_of_tower(int n) {
    return n * 100 + 1;
}  // 1F .. 13F
constexpr int floor_id_of_extra(int k) {
    return 10000 + k;
}  // Ex.1 .. Ex.12

}  // namespace zk

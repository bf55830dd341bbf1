#pragma once
// Rooms not designed yet are played as stand-ins, so that no floor strands
// the player. A room file flagged `placeholder = 1` is loaded as the
// stand-in layout (`stand_in/room.room`, or `stand_in/boss.room` for a room
// a floor names as its boss room): a hero, a core, an enemy the core fells,
// a sign saying the room is still being built, and the way on (the door, or
// in a boss room the orb the fallen guard leaves, which clears the floor).
// The placeholder's own properties (its tile set) are kept, and the
// stand-in is marked `stand_in = 1`. The moment a room's file loses the
// flag, it is played as drawn.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/room_library.h"
#include "state/globals.h"

namespace zk {

class StandInRooms : public RoomLibrary {
  public:
    // `floors` is read whenever a room is first loaded, to tell boss rooms.
    StandInRooms(std::vector<std::string> names, std::string dir, const Globals& floors);

    const RoomDef* room_def(int index) override;

  private:
    bool is_boss_room(int index) const;
    const Globals& floors_;
    RoomDef room_template_, boss_template_;
    // By index, the boss rooms' apart (a room first met before the floors
    // were registered is looked at again once they are).
    std::map<int, std::unique_ptr<RoomDef>> stand_ins_, boss_stand_ins_;
    std::vector<std::string> problems_;  // reading the layouts, for the log
};

// The stand-in of `placeholder` made from `layout`: the layout's terrain,
// entities and size under the placeholder's name, with the placeholder's
// properties over the layout's (but never its flag), and `stand_in = 1`.
RoomDef room_stand_in(const RoomDef& placeholder, const RoomDef& layout);

// True when a loaded room is a placeholder layout still waiting for its
// design.
bool room_is_placeholder(const RoomDef& def);

}  // namespace zk

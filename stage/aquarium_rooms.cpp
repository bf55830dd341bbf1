// The set-up of the aquarium room whose first core swims in from a place of
// its own: every visit it starts in one of twelve columns, heading left or
// right, so the hero cannot learn one route by heart.
#include "stage/aquarium_rooms.h"

#include "engine/core/world.h"

namespace zk {

void aquarium_wanderer_place(World& w, Instance& fish) {
    // The heading first, then the column: both from the game's one generator.
    fish.hspeed = w.rng.irandom_range(0, 1) == 0 ? kWandererSpeed : -kWandererSpeed;
    fish.x = kWandererFirstX + kWandererColumnWidth * w.rng.irandom_range(0, kWandererColumns - 1);
}

namespace {

[[maybe_unused]] const bool kAquariumRoomsRegistered = [] {
    RoomScriptRegistry::global().add(kWandererRoom, [](World& w) {
        if (Instance* fish = w.placed_entity(kWandererPlaced)) aquarium_wanderer_place(w, *fish);
    });
    return true;
}();

}  // namespace

}  // namespace zk

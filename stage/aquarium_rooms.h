#pragma once
// The aquarium room whose first placed thing, a core, starts every visit in
// a column and a heading drawn from the game's generator (the room's set-up
// script, run once its placed entities exist).
#include "engine/core/instance.h"

namespace zk {

class World;

inline constexpr const char* kWandererRoom = "rm11FStage14";
constexpr int kWandererPlaced = 0;           // the room's first placed entity
constexpr double kWandererSpeed = 1;         // px/frame, left or right
constexpr double kWandererFirstX = 100;      // px, the leftmost column
constexpr double kWandererColumnWidth = 20;  // px between two columns
constexpr int kWandererColumns = 12;         // columns 0 .. 11: x 100 to 320

// Gives `fish` its heading and its column from the world's generator.
void aquarium_wanderer_place(World& w, Instance& fish);

}  // namespace zk

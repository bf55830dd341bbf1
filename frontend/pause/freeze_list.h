#pragma once
// The game elements the pause screen freezes, in one table: every kind of
// play that moves or counts time and does not hold still by itself. A kind
// stands for every kind built on it, so a new enemy, missile or effect
// joins through its family; a new family joins by a line here. Kinds that
// handle the pause themselves (the HUD, the floor banner, the room light,
// sound emitters, the rising spike floor) and kinds that never change in
// play (walls, floors, markers, signs) stay off it; the pause test lists
// every kind of the play layers and fails on one that is on neither side.
#include <vector>

#include "engine/core/kind.h"

namespace zk {

// The kinds, in the order they are frozen (the door band first, the score
// counter last).
const std::vector<const Kind*>& game_element_kinds();

}  // namespace zk

#pragma once
#include "core/game.h"

namespace zk {

// Rumble. Gameplay asks for a pattern by number (0 jump, 1 switch toggle,
// 2 door, 3 damage, 4 boss blast); only the console plays them, every other
// platform ignores the request.
void switch_vibration_start(Game& g, int pattern);
inline void switch_vibration_start(const Instance& i, int pattern) {
    switch_vibration_start(game_of(i), pattern);
}

// Boot on the Switch: loads the five rumble patterns.
void switch_vibration_initialize(Game& g);

}  // namespace zk

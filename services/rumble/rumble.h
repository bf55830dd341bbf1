#pragma once
// Rumble on the pads of the desktop (and any platform without the console's
// own patterns): the five moments gameplay asks for, each a short pattern
// of both motors, played on every pad that can rumble unless the player
// switched rumble off. The console keeps its own pattern files and
// emitters; its platform plays them.
#include <span>

#include "core/game.h"
#include "core/services.h"

namespace zk {

// Our own patterns, one per moment, in the seam's order.
std::span<const RumbleStep> rumble_pattern(Rumble pattern);

// Plays the pattern where this provider serves the platform: true when it
// answered (played it, or knew it must not), false where the console's own
// rumble takes over.
bool rumble_start(Game& g, Rumble pattern);

}  // namespace zk

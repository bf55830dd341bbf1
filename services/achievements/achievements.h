#pragma once
// Achievements as the game reports them: gameplay passes one of seven
// progress kinds with a count, and this decides which of the fifteen
// achievements that clears. Each is cleared at most once per run
// (global.achievement_map) and logged as "Achievement cleared: N".
#include <string>

#include "core/game.h"

namespace zk {

// Reports progress of `kind` (1..7) with `value`; any other kind does nothing.
void achievement_set(Game& g, int kind, int value);
// Clears achievement n (1..15) once per run.
void achievement_clear(Game& g, int n);
// The platform's identifier of achievement n (1..15), "" where the platform
// has none.
std::string achievement_platform_id(int runtime_type, int n);
// Boot, one frame after start: signs in to the platform's service.
void achievement_sign_in(Game& g);

}  // namespace zk

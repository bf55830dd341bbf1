#pragma once
// Achievements and the store's statistics: which achievements a progress
// report clears and how each is named on the store the game runs on.
#include <string>

#include "core/services.h"

namespace zk {

class Game;

void achievement_report(Game& g, Progress kind, int value);
void achievement_clear(Game& g, int n);
std::string achievement_platform_id(int runtime_type, int n);

}  // namespace zk

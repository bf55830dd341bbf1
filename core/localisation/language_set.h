#pragma once
// Choosing and building the active language table.
#include <string_view>

#include "core/game.h"

namespace zk {

// "ko" is Korean (1), "ja" Japanese (2), any other code English (0).
int language_from_code(std::string_view code);

// Boot, when no configuration chose a language: the system's language (on
// the Switch the console's desired language). Not saved here; it reaches the
// configuration the next time the settings are saved.
void language_choose_from_system(Game& g);

// Replaces the active language table with the one for `language`: 1 Korean,
// 2 Japanese, any other value English. A table that reads badly keeps the
// English text where it fails, and the faults go to the debug log.
void language_set(Game& g, int language);

}  // namespace zk

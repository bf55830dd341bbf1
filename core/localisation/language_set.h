#pragma once
// Choosing and building the active language table.
#include <string_view>

#include "core/game.h"
#include "core/localisation/language_table.h"

namespace zk {

// "ko" is Korean (1), "ja" Japanese (2), any other code English (0).
int language_from_code(std::string_view code);

// Boot, when no configuration chose a language: the system's language (on
// the Switch the console's desired language). Not saved here; it reaches the
// configuration the next time the settings are saved.
void language_choose_from_system(Game& g);

// Replaces the active language table (any kind derived from objLanguage)
// with a new one for `language` at (x, y), depth 0: 1 Korean (objLanguageKo),
// 2 Japanese (objLanguageJa), any other value English (objLanguage). The new
// table is persistent and holds its texts at once; screens that show texts
// refresh their captions afterwards. A table file that reads badly keeps the
// English text where it fails, and the faults go to the debug log.
objLanguage* language_set(Game& g, int language, double x = 0, double y = 0);

}  // namespace zk

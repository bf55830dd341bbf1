#pragma once
// The game's fonts by name, each read once per run and kept in the game's
// font registry (Game::add_font / Game::font):
//   global.font_small  the small font, cut at boot from the strip sprFontSmall
//                      with one frame per character of global.font_small_includes
//   fntKorean, fntJapanese
//                      glyph atlases in assets/fonts/, read the first time a
//                      language table names them
// A font that cannot be read is reported in the debug log once and an empty
// font stands in for it (texts then draw as nothing, never as a crash).
#include <string_view>

#include "core/game.h"

namespace zk {

// Builds global.font_small if it is not built yet (boot step "small font");
// returns its handle.
int font_small_build(Game& g);
// The small font. Before boot (tools, tests) the first call builds it.
const Font& font_small(Game& g);

// The handle of a font by the name a table gives it: "font_small" is
// global.font_small, any other name an atlas in assets/fonts/ read the first
// time it is asked for.
int font_handle(Game& g, std::string_view name);

// The capitals printed on a key the player has bound, as the input guide
// shows it (from the strip sprFontKeycap; letters, figures and marks only).
const Font& font_keycap(Game& g);

// The active language table's font (objLanguage.font); the small font while
// there is no table.
const Font& language_font(Game& g);

}  // namespace zk

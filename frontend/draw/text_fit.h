#pragma once
// Lines that fit the view. The texts are written with their own line breaks
// for the desktop's 288-px view; a phone held upright can have a view as
// narrow as 216 px, and a line wider than that would run off both edges.
#include <string>
#include <string_view>

namespace zk {

class Font;

// `text` with every line that is wider than `max_width` px in `font` broken
// into lines that fit: at the last space that fits (the space becomes the
// break), or, in a run with no space that fits (Japanese has none), between
// two characters. The text's own breaks stay. A single glyph wider than the
// limit keeps its own line. Lines that already fit come back unchanged, so
// a text that fits is returned as it was, byte for byte.
std::string fit_lines(const Font& font, std::string_view text, int max_width);

}  // namespace zk

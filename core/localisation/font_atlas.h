#pragma once
// The fonts the language tables name, as plain glyph records that the
// renderer's font turns into a drawable font (one add_glyph per record).
//
// - fntKorean, fntJapanese: a glyph atlas in assets/fonts/ (NAME.png plus the
//   text index NAME.glyphs, see assets/fonts/README.md), cut by
//   tools/fontgen from Debian's bitmap fonts.
// - the small font: the sprite strip sprFontSmall, one frame per character,
//   each glyph as wide as its frame's opaque columns (the font is
//   proportional and adds no spacing of its own; the baked-in shadow column
//   is what keeps letters apart).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/image.h"

namespace zk {

struct GlyphRecord {
    char32_t codepoint = 0;
    Image image;       // the glyph's pixels, straight RGBA; empty for a blank glyph
    int advance = 0;   // px the pen moves on after this glyph
    int x_offset = 0;  // px from the pen to the image's left edge
    int y_offset = 0;  // px from the line's top to the image's top edge
};

struct FontAtlas {
    std::string name;
    int line_height = 0;              // px from one line's top to the next one's
    int ascent = 0;                   // px from a line's top to its baseline
    std::vector<GlyphRecord> glyphs;  // ascending code points, no duplicates

    const GlyphRecord* find(char32_t cp) const;
};

// The small font's characters in frame order: space (32) to underscore (95),
// then a to z. Texts drawn in it may use nothing else.
std::u32string_view small_font_characters();
// The space is an empty frame, so it has no opaque columns to measure.
inline constexpr int kSmallFontSpaceAdvance = 3;  // px

// Builds the font from an atlas picture and its index text. A glyph line that
// is malformed or whose rectangle leaves the picture is reported and skipped.
bool parse_font_atlas(std::string_view index_text, const Image& atlas, FontAtlas& out,
                      std::vector<std::string>& errors);

// Reads assets/fonts/NAME.glyphs and the picture it names from `fonts_dir`.
// On failure `out` holds what could be read (possibly no glyphs at all).
bool load_font_atlas(const std::string& fonts_dir, std::string_view name, FontAtlas& out,
                     std::vector<std::string>& errors);

// Cuts a horizontal strip of `frames` equal frames into one glyph per
// character of `characters`. An empty frame (the space) advances
// `blank_advance` px.
bool font_from_sprite_strip(const Image& strip, int frames, std::u32string_view characters,
                            int blank_advance, FontAtlas& out, std::vector<std::string>& errors);

// Reads sprFontSmall.png and sprFontSmall.sprite from `sprites_dir`.
bool load_small_font(const std::string& sprites_dir, FontAtlas& out,
                     std::vector<std::string>& errors);

// The font a language table names: "font_small" is the small font from
// `assets_dir`/sprites, any other name an atlas in `assets_dir`/fonts.
bool load_language_font(const std::string& assets_dir, std::string_view font_name, FontAtlas& out,
                        std::vector<std::string>& errors);

// Measures UTF-8 text as the renderer lays it out: lines split at "\n", each
// the sum of its glyphs' advances; characters the font lacks count 0.
int text_width(const FontAtlas& font, std::string_view text);  // px, the widest line
int text_line_count(std::string_view text);
int text_height(const FontAtlas& font, std::string_view text);  // px, lines x line height
// Every distinct character of `text` (line breaks aside) the font lacks.
std::u32string missing_characters(const FontAtlas& font, std::string_view text);

// The renderer's font: one add_glyph per record, and the atlas's line height.
Font font_from_atlas(const FontAtlas& atlas);

}  // namespace zk

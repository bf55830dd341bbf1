#pragma once
// Bitmap fonts. Two ways to build one:
//  - from a sprite strip, one frame per character of a character string (the
//    small font: space..underscore, then a..z). It is proportional: each
//    glyph is cut to its opaque columns and advances by exactly that width,
//    with no extra spacing; a blank space advances by a fixed width.
//  - glyph by glyph (the Korean and Japanese atlases): add_glyph with the
//    glyph's picture, its advance and where it sits in the line.
// The renderer does the drawing (Renderer::draw_text); the font only knows
// glyphs and measures.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/sprite.h"

namespace zk {

struct Glyph {
    Image image;       // may be empty (a space)
    int advance = 0;   // px the pen moves after this glyph
    int x_offset = 0;  // px from the pen to the picture's left edge
    int y_offset = 0;  // px from the line's top to the picture's top edge
};

class Font {
  public:
    Font() = default;

    // Frame i of strip is the glyph of the i-th code point of chars (UTF-8).
    // space_advance < 0 picks half the frame width (at least 1 px). A frame
    // count that does not match the string is reported; the shorter wins.
    static Font from_sprite(const Sprite& strip, std::string_view chars, int space_advance = -1);

    // Adds or replaces a glyph; the line height grows to fit it (set_line_height
    // afterwards to choose another).
    void add_glyph(char32_t cp, Image image, int advance, int x_offset = 0, int y_offset = 0);
    void set_line_height(int px) { line_height_ = px; }
    int line_height() const { return line_height_; }

    const Glyph* find(char32_t cp) const {
        if (cp < 128) {
            int i = ascii_[cp];
            return i < 0 ? nullptr : &glyphs_[size_t(i)];
        }
        auto it = others_.find(cp);
        return it == others_.end() ? nullptr : &glyphs_[size_t(it->second)];
    }
    bool has(char32_t cp) const { return find(cp) != nullptr; }
    size_t glyph_count() const { return glyphs_.size(); }

    // Sum of the advances of one line (no "\n" inside); missing characters add 0.
    int line_width(std::string_view line) const;
    // How many characters of text (UTF-8, line breaks excepted) this font lacks.
    int count_missing(std::string_view text) const;
    // Characters skipped by drawing since the last reset: a coverage test can
    // draw every text of a language and ask.
    uint64_t skipped() const { return skipped_; }
    void reset_skipped() const { skipped_ = 0; }
    void note_skipped(uint64_t n) const { skipped_ += n; }

  private:
    std::vector<Glyph> glyphs_;
    std::array<int, 128> ascii_ = make_empty_ascii();
    std::unordered_map<char32_t, int> others_;
    int line_height_ = 0;
    mutable uint64_t skipped_ = 0;

    static std::array<int, 128> make_empty_ascii() {
        std::array<int, 128> a;
        a.fill(-1);
        return a;
    }
};

}  // namespace zk

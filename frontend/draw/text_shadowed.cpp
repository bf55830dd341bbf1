/*
 * Gives text and lines a drop shadow and a shade, both derived from the renderer's current colour.
 * The text drawer asks the language table whether the font needs this look, while the line drawer
 * applies it in every language to a sprite that is looked up, or built, on demand. In both, the
 * shadow goes first so that the shape covers it.
 */
#include "frontend/draw/text_shadowed.h"

#include "core/localisation/language_table.h"

namespace zk {

// The products are taken as int, so 255 x 255 does not overflow before the division; a channel of
// 200 times 183 gives 36600 / 255 = 143.
Colour multiply_colour(Colour a, Colour b) {
    return Colour(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255));
}

void draw_text_shadowed(Game& g, Renderer& r, double x, double y, std::string_view text) {
    const objLanguage* table = language_table(g);
    if (!table || table->font_shadowed) {
        r.draw_text(x, y, text);
        return;
    }
    const Colour c = r.colour();
    const Colour dark = shade_dark(c);
    const Colour shadow = shade_shadow(c);
    y += table->font_offset_y;
    CornerColours flat;
    for (Colour& k : flat.c)
        k = shadow;
    r.draw_text_colour(x + 1, y + 1, text, flat, r.alpha());
    // Corners run top-left, top-right, bottom-right, bottom-left.
    r.draw_text_colour(x, y, text, CornerColours{{c, c, dark, dark}}, r.alpha());
}

namespace {

// The line image the game ships. Where the sprite set lacks it, the same
// 8 x 1 white strip is made here (once, and reported), so lines still show.
const Sprite& line_sprite(Game& g) {
    if (const Sprite* s = g.sprites.find("sprLine8")) return *s;
    g.log("draw: no sprite sprLine8; drawing lines with a plain 8 x 1 white strip");
    Sprite s;
    s.name = "sprLine8";
    s.width = 8;
    s.height = 1;
    Image img(8, 1);
    for (int i = 0; i < 8; ++i) {
        uint8_t* p = img.at(i, 0);
        p[0] = p[1] = p[2] = p[3] = 255;
    }
    s.frames.push_back(std::move(img));
    s.bbox_right = 7;
    s.bbox_bottom = 0;
    // Storing the strip under the name searched for above is what keeps this to one build and one
    // log message.
    return g.sprites.add(std::move(s));
}

}  // namespace

void draw_line_horizontal_shadowed(Game& g, Renderer& r, double x, double y, double width) {
    const Sprite& line = line_sprite(g);
    if (line.frames.empty() || line.width <= 0) return;
    const Colour c = r.colour();
    const Colour dark = shade_dark(c);
    const Colour shadow = shade_shadow(c);
    // A 200 px line stretches the 8 px strip by 25; the width check above keeps this from dividing
    // by zero.
    const double xscale = width / line.width;
    r.draw_sprite_general(line, 0, 0, 0, line.width, line.height, x + 1, y + 1, xscale, 1, 0,
                          CornerColours{{shadow, shadow, shadow, shadow}}, r.alpha());
    r.draw_sprite_general(line, 0, 0, 0, line.width, line.height, x, y, xscale, 1, 0,
                          CornerColours{{c, dark, dark, c}}, r.alpha());
}

}  // namespace zk

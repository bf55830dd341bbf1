// Text: measuring and drawing UTF-8 strings in the current font. Lines break
// at "\n", each line is aligned by its own width and the block by its height;
// every glyph is drawn as a quad through the same path as a sprite.
//
// Index:
//   [SECTION] Lines and alignment
//   [SECTION] Measuring
//   [SECTION] Drawing
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_internal.h"
#include "engine/render/utf8.h"

namespace zk {

using detail::all;
using detail::sprite_place;

// ---------------------------------------------------------------------------
// [SECTION] Lines and alignment
// ---------------------------------------------------------------------------

namespace {
// Share of a line's width that lies left of the anchor: callers start the line at -width * factor,
// so a 40 px line starts 20 px left of x when centred and 40 px left when right-aligned.
double halign_factor(HAlign h) {
    return h == HAlign::Left ? 0 : (h == HAlign::Centre ? 0.5 : 1);
}
// The same share for the whole block's height above y, so the lines move together and keep their
// spacing.
double valign_factor(VAlign v) {
    return v == VAlign::Top ? 0 : (v == VAlign::Middle ? 0.5 : 1);
}

// Calls f(line, index) for each line, without its line break. f runs at least once: empty text
// gives one empty line, and a trailing "\n" gives a last empty one, so "a\n" yields "a" and "".
// The views point into text and copy nothing.
template <class F>
void for_each_line(std::string_view text, F&& f) {
    size_t start = 0, index = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        // Text with "\r\n" breaks would otherwise pass the "\r" to the font as a character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line, index++);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

// Must agree with for_each_line, because block heights come from this count while lines are placed
// by that function's index.
size_t line_count(std::string_view text) {
    return size_t(std::count(text.begin(), text.end(), '\n')) + 1;
}

// t must be within 0..1: beyond it a channel can leave 0..255 and wrap in the cast to uint8_t.
// Falling channels work because q - p is an int: 200 to 100 at 0.25 gives 175.
Colour lerp_colour(Colour a, Colour b, double t) {
    auto l = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(p + (q - p) * t)); };
    return Colour(l(a.r, b.r), l(a.g, b.g), l(a.b, b.b));
}
}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Measuring
// ---------------------------------------------------------------------------

int Renderer::string_width(std::string_view text) const {
    if (!font_) return 0;
    int w = 0;
    for_each_line(text,
                  [&](std::string_view line, size_t) { w = std::max(w, font_->line_width(line)); });
    return w;
}

// The separation counts only between lines and the last one adds a full line height: three lines
// at separation 20 and height 16 give 2 * 20 + 16 = 56. Empty text still measures one line.
int Renderer::string_height(std::string_view text, double line_sep) const {
    if (!font_) return 0;
    double sep = line_sep < 0 ? font_->line_height() : line_sep;
    return int(std::lround((double(line_count(text)) - 1) * sep)) + font_->line_height();
}

// Repeats the layout of draw_text_impl without drawing, so a change to alignment, separation or
// pen movement in one has to be made in the other.
PixelRect Renderer::text_bounds(double x, double y, std::string_view text, double line_sep) const {
    if (!font_) return {};
    double sep = line_sep < 0 ? font_->line_height() : line_sep;
    double block_h = (double(line_count(text)) - 1) * sep + font_->line_height();
    double top = -block_h * valign_factor(valign_);
    double fh = halign_factor(halign_);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for_each_line(text, [&](std::string_view line, size_t index) {
        double lx = -font_->line_width(line) * fh, ly = top + double(index) * sep;
        int pen = 0;
        // utf8_next moves i past the character it reads, which is why the loop has no step of its
        // own.
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = font_->find(utf8_next(line, i));
            if (!g) continue;
            if (!g->image.empty()) {
                // The same rounding as a drawn picture at this position.
                int gx = int(std::ceil(x + (lx + pen + g->x_offset) - 0.5));
                // Takes the first pixel whose centre is not before the glyph's edge: an edge at
                // 10.5 gives 10, one at 10.6 gives 11.
                int gy = int(std::ceil(y + (ly + g->y_offset) - 0.5));
                // The first glyph with pixels sets the box; growing it from the initial zeros
                // would always include the target's corner (0, 0).
                if (!any) x0 = gx, y0 = gy, x1 = gx + g->image.w, y1 = gy + g->image.h;
                x0 = std::min(x0, gx), y0 = std::min(y0, gy);
                x1 = std::max(x1, gx + g->image.w), y1 = std::max(y1, gy + g->image.h);
                any = true;
            }
            // Glyphs without pixels also move the pen, though they add nothing to the box.
            pen += g->advance;
        }
    });
    if (!any) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------

void Renderer::draw_text(double x, double y, std::string_view text, double line_sep) {
    draw_text_impl(x, y, text, 1, 1, 0, false, all(colour_), alpha_, line_sep);
}

void Renderer::draw_text_colour(double x, double y, std::string_view text, const CornerColours& c,
                                double alpha, double line_sep) {
    draw_text_impl(x, y, text, 1, 1, 0, false, c, alpha, line_sep);
}

void Renderer::draw_text_transformed(double x, double y, std::string_view text, double xscale,
                                     double yscale, double angle, double line_sep) {
    draw_text_impl(x, y, text, xscale, yscale, angle, true, all(colour_), alpha_, line_sep);
}

void Renderer::draw_text_general(double x, double y, std::string_view text, double xscale,
                                 double yscale, double angle, const CornerColours& c, double alpha,
                                 double line_sep) {
    draw_text_impl(x, y, text, xscale, yscale, angle, true, c, alpha, line_sep);
}

// Lays the block out around (0, 0) in unscaled font pixels, then places each glyph at (x, y).
// Alignment and line separation therefore scale and turn with the text when transformed is set.
void Renderer::draw_text_impl(double x, double y, std::string_view text, double xscale,
                              double yscale, double angle, bool transformed,
                              const CornerColours& cc, double alpha, double line_sep) {
    if (!font_ || text.empty()) return;
    const Font& font = *font_;
    const int lh = font.line_height();
    const double sep = line_sep < 0 ? lh : line_sep;
    const double block_h = (double(line_count(text)) - 1) * sep + lh;
    const double top = -block_h * valign_factor(valign_);
    const double fh = halign_factor(halign_);
    const Affine base = transformed ? sprite_place(0, 0, x, y, xscale, yscale, angle) : Affine();
    // With four equal corners a single colour set serves every glyph, which saves the per-glyph
    // blending below.
    const bool shaded = !(cc.c[1] == cc.c[0] && cc.c[2] == cc.c[0] && cc.c[3] == cc.c[0]);
    const Corners flat = make_corners(cc.c[0], alpha);
    uint64_t skipped = 0;
    for_each_line(text, [&](std::string_view line, size_t index) {
        const int lw = font.line_width(line);
        const double lx = -lw * fh, ly = top + double(index) * sep;
        int pen = 0;
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = font.find(utf8_next(line, i));
            if (!g) {
                ++skipped;
                continue;
            }
            if (!g->image.empty()) {
                Quad q;
                q.img = &g->image, q.w = g->image.w, q.h = g->image.h;
                double gx = lx + pen + g->x_offset, gy = ly + g->y_offset;
                // The glyph's offset comes first, then scale, turn and move: offset 10 at xscale 2
                // and x = 100 lands at 120. The other order would leave the offset unscaled, at
                // 110.
                Affine place = transformed ? Affine::translation(gx, gy).then(base)
                                           : Affine::translation(x + gx, y + gy);
                if (!shaded) {
                    draw_quad(q, place, flat);
                } else {
                    // The line's shade, cut at this glyph's edges.
                    double fx0 = lw > 0 ? (pen + g->x_offset) / double(lw) : 0;
                    // Fractions of the line's width let neighbouring glyphs continue one gradient:
                    // in a 40 px line, an 8 px wide image starting at 10 spans 0.25 to 0.45. A
                    // zero width takes the full range instead of dividing by it.
                    double fx1 = lw > 0 ? (pen + g->x_offset + g->image.w) / double(lw) : 1;
                    // Measured against the line height, not the block, so the vertical shade
                    // starts again on each line.
                    double fy0 = lh > 0 ? g->y_offset / double(lh) : 0;
                    double fy1 = lh > 0 ? (g->y_offset + g->image.h) / double(lh) : 1;
                    auto at = [&](double fx, double fy) {
                        // A glyph image may reach outside its line's box, and lerp_colour needs
                        // fractions within 0..1.
                        fx = std::clamp(fx, 0.0, 1.0), fy = std::clamp(fy, 0.0, 1.0);
                        // Corners run clockwise from the top-left, so the bottom edge goes from
                        // c[3] to c[2] to read left to right like the top one.
                        return lerp_colour(lerp_colour(cc.c[0], cc.c[1], fx),
                                           lerp_colour(cc.c[3], cc.c[2], fx), fy);
                    };
                    CornerColours gc{{at(fx0, fy0), at(fx1, fy0), at(fx1, fy1), at(fx0, fy1)}};
                    draw_quad(q, place, make_corners(gc, alpha));
                }
            }
            pen += g->advance;
        }
    });
    // Reported once per call, after all lines, rather than for each missing character.
    if (skipped) font.note_skipped(skipped);
}

}  // namespace zk

/*
 * Draws stretched panels, the dimmer behind dialogs and the line that tells the player which keys
 * do what. A panel is cut into pieces by panel_pieces(), and draw_sprite_panel() draws them in the
 * renderer's current colour and alpha. For the guide, the last used device picks a strip of
 * glyphs, and a job whose binding was changed gets its key's name on a blank key instead.
 * Measuring and drawing the guide go through the same guide_layout(), so the reported width
 * matches what is drawn; both leave the small font set.
 */
#include "frontend/widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/display/screen_mode.h"
#include "core/input/pad_labels.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/widgets/ui_input.h"
#include "persistence/input_bindings.h"

namespace zk {

// [SECTION] Nine-slice

std::vector<PanelPiece> panel_pieces(double x, double y, double w, double h) {
    // The source is cut at 12 and 20 into a 12 px corner, an 8 px middle and a 12 px corner, 32 px
    // in all. For a width of 116 the middle is scaled by (116 - 24) / 8 = 11.5 and covers 92 px.
    constexpr int kCut0 = 12, kCut1 = 20, kEdge = 8;
    const double sx = (w - 24) / kEdge;
    const double sy = (h - 24) / kEdge;
    const double right = x + w - 12, bottom = y + h - 12;
    std::vector<PanelPiece> out;
    out.reserve(9);
    // The four corners are always added, unscaled. Under 24 px the scale is negative, so the
    // middle pieces are left out and the corners overlap: at a width of 20 the right one starts at
    // x + 8.
    out.push_back({0, 0, kCut0, kCut0, x, y, 1, 1});
    if (sx > 0) out.push_back({kCut0, 0, kEdge, kCut0, x + 12, y, sx, 1});
    out.push_back({kCut1, 0, kCut0, kCut0, right, y, 1, 1});
    if (sy > 0) out.push_back({0, kCut0, kCut0, kEdge, x, y + 12, 1, sy});
    if (sx > 0 && sy > 0) out.push_back({kCut0, kCut0, kEdge, kEdge, x + 12, y + 12, sx, sy});
    if (sy > 0) out.push_back({kCut1, kCut0, kCut0, kEdge, right, y + 12, 1, sy});
    out.push_back({0, kCut1, kCut0, kCut0, x, bottom, 1, 1});
    if (sx > 0) out.push_back({kCut0, kCut1, kEdge, kCut0, x + 12, bottom, sx, 1});
    out.push_back({kCut1, kCut1, kCut0, kCut0, right, bottom, 1, 1});
    return out;
}

void draw_sprite_panel(Renderer& r, const Sprite& image, int frame, double x, double y, double w,
                       double h, const Instance* self) {
    // A negative frame means the frame of `self`, rounded down (2.7 gives 2), or 0 when there is
    // no `self`.
    const double f = frame >= 0 ? frame : (self ? std::floor(self->image_index) : 0);
    for (const PanelPiece& p : panel_pieces(x, y, w, h))
        r.draw_sprite_part_ext(image, f, p.src_x, p.src_y, p.src_w, p.src_h, p.x, p.y, p.xscale,
                               p.yscale, r.colour(), r.alpha());
}

// [SECTION] The dimmer

void draw_ground(Game& g, Renderer& r) {
    const Sprite* base = g.sprites.find("sprPanelBase");
    if (!base || base->width <= 0 || base->height <= 0) return;
    const View& v = g.world.view;
    // Reaches 8 px past each side of the view, hence the 16. The strength follows the renderer's
    // alpha, so at half alpha the dimmer is drawn at 0.3 and fades along with its caller.
    r.draw_sprite_stretched_ext(*base, 0, v.x - 8, v.y - 8, v.width + 16, v.height + 16, kBlack,
                                0.6 * r.alpha());
}

// [SECTION] The input guide

int input_guide_confirm_glyph(const Globals& g) {
    // Confirm and back trade glyphs on the Switch. input_guide_back_glyph() must stay the mirror
    // of this, or both would show the same mark.
    return ui_is_switch(g) ? kGlyphFaceA : kGlyphFaceB;
}

int input_guide_back_glyph(const Globals& g) {
    return ui_is_switch(g) ? kGlyphFaceB : kGlyphFaceA;
}

const Sprite* input_guide_sprite(Game& g) {
    if (ui_is_switch(g.global)) return g.sprites.find("sprUIInputGuideConsole");
    // The marks of what the player used last; a Nintendo pad's south and
    // east buttons carry the console's B and A.
    switch (input_last_device(g)) {
        case 0:
            return g.sprites.find("sprUIInputGuide");
        // Pad families are shifted up by one because device 0 is taken by the plain strip.
        case 1 + int(PadFamily::Standard):
            return g.sprites.find("sprUIInputGuidePad");
        case 1 + int(PadFamily::PlayStation):
            if (const Sprite* s = g.sprites.find("sprUIInputGuidePadPS")) return s;
            // Without the family's own strip the general pad marks are used.
            return g.sprites.find("sprUIInputGuidePad");
        case 1 + int(PadFamily::Nintendo):
            return g.sprites.find("sprUIInputGuideConsole");
        default:
            break;
    }
    // Nothing used yet: a pad's marks while one is plugged in.
    for (const PadState& p : g.world.input.current().pads)
        if (p.connected) return g.sprites.find("sprUIInputGuidePad");
    return g.sprites.find("sprUIInputGuide");
}

namespace {

// The jobs a glyph of the guide stands for: the directions behind the
// arrows, the confirm letter behind glyph 3 and the back letter behind
// glyph 2 (the console's strip swaps the marks, not the jobs).
constexpr int kMoveJobs[] = {kBindUp, kBindLeft, kBindDown, kBindRight};
constexpr int kConfirmJobs[] = {kBindConfirm};
constexpr int kCancelJobs[] = {kBindCancel};

// The spans point at constants that last for the whole program, so returning them is valid. A
// glyph with no jobs gives an empty span, which the caller takes as not moved.
std::span<const int> glyph_jobs(int glyph) {
    if (glyph == kGlyphMove) return kMoveJobs;
    if (glyph == kGlyphFaceB) return kConfirmJobs;
    if (glyph == kGlyphFaceA) return kCancelJobs;
    return {};
}

}  // namespace

std::string input_guide_bound_label(Game& g, const Sprite* strip, int glyph) {
    if (!strip) return {};
    const bool keys = strip->name == "sprUIInputGuide";
    const bool pad = strip->name == "sprUIInputGuidePad" || strip->name == "sprUIInputGuidePadPS";
    // The console strip ends here. That matters for glyph_jobs(), which ties confirm to face B and
    // back to face A: the swapped glyphs of the Switch never reach it.
    if (!keys && !pad) return {};
    const InputBindings& b = g.preferences.bindings;
    const InputBindings d = InputBindings::defaults();
    const auto& now = keys ? b.keys : b.pad;
    const auto& was = keys ? d.keys : d.pad;
    const std::span<const int> jobs = glyph_jobs(glyph);
    // One changed binding is enough to name the whole group. Moving only Up makes the move glyph
    // list all four keys, in the order up, left, down, right with slashes between; an unbound one
    // shows as a dash.
    bool moved = false;
    for (int a : jobs)
        moved = moved || now[size_t(a)] != was[size_t(a)];
    if (!moved) return {};
    const PadFamily family =
        strip->name == "sprUIInputGuidePadPS" ? PadFamily::PlayStation : PadFamily::Standard;
    std::string label;
    for (int a : jobs) {
        const int c = now[size_t(a)];
        if (!label.empty()) label += '/';
        label += c == kBindNone ? "-" : keys ? key_code_label(c) : pad_control_label(c, family);
    }
    return label;
}

namespace {

// A bound key's name on a blank key: its left and right seven columns as
// drawn, the middle one stretched to fit the name.
constexpr int kCapEdge = 7, kCapPadding = 4;

// The key's name in the capitals printed on keys.
std::string cap_text(const std::string& label) {
    std::string s = label;
    // Only a to z change; other bytes, such as those of accented letters in UTF-8, pass through as
    // they are.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The - 1 drops the empty column after the last letter. A line width of 21 gives 20 + 8 = 28,
// while a width of 5 gives 12 and is raised to 15, which leaves one column between the two edges.
int cap_width(Game& g, const std::string& label) {
    return std::max(kCapEdge * 2 + 1,
                    font_keycap(g).line_width(cap_text(label)) - 1 + 2 * kCapPadding);
}

void draw_cap(Game& g, Renderer& r, double x, double y, const std::string& label) {
    const Sprite* cap = g.sprites.find("sprUIInputGuideCap");
    const int w = cap_width(g, label);
    if (cap) {
        // Parts are placed by their top left corner, so the origin is taken off by hand to line
        // the key up with the strip's glyphs.
        const double top = y - cap->yorigin;
        r.draw_sprite_part(*cap, 0, 0, 0, kCapEdge, cap->height, x, top);
        r.draw_sprite_part_ext(*cap, 0, kCapEdge, 0, 1, cap->height, x + kCapEdge, top,
                               w - 2 * kCapEdge, 1, kWhite, 1);
        r.draw_sprite_part(*cap, 0, cap->width - kCapEdge, 0, kCapEdge, cap->height,
                           x + w - kCapEdge, top);
    }
    // Printed in the middle of the key's face, as the strip's letters are.
    const HAlign h = r.halign();
    const VAlign v = r.valign();
    // The font is not put back here; guide_layout() sets its own again after each key.
    r.set_font(&font_keycap(g));
    r.set_halign(HAlign::Left);
    r.set_valign(VAlign::Top);
    const std::string text = cap_text(label);
    const int ink = font_keycap(g).line_width(text) - 1;
    // At a width of 28 with 20 px of ink the name starts 4 px in, which is the padding on each
    // side.
    r.draw_text(x + std::floor((w - ink) / 2.0), y - 3, text);
    r.set_halign(h);
    r.set_valign(v);
}

double guide_layout(Game& g, Renderer& r, double x, double y,
                    std::initializer_list<GuideItem> items, bool draw) {
    const Sprite* glyphs = input_guide_sprite(g);
    const int glyph_w = glyphs ? glyphs->width : 0;
    // Each glyph's width: the strip's, or a blank key's wide enough for the
    // name of the key the player moved its job to.
    std::vector<std::string> labels;
    for (const GuideItem& it : items)
        labels.push_back(input_guide_bound_label(g, glyphs, it.first));
    // A drawn key takes one pixel more than its own width. The total and the drawing loop both use
    // this function, so they cannot drift apart.
    auto mark_width = [&](size_t i) {
        return labels[i].empty() ? glyph_w : cap_width(g, labels[i]) + 1;
    };
    // The caller's alignment decides where the whole line sits, so it is read before being set to
    // Left for the separate pieces.
    const HAlign h = r.halign();
    r.set_font(&language_font(g));
    r.set_halign(HAlign::Left);
    double total = 0;
    size_t n = 0;
    for (const GuideItem& it : items)
        total += mark_width(n++) + 3 + r.string_width(it.second) + 9;
    // No gap follows the last item. Two 16 px glyphs with texts of 30 and 40 make 58 + 68 - 9 =
    // 117.
    if (items.size() > 0) total -= 9;
    const int hn = h == HAlign::Left ? 0 : h == HAlign::Centre ? 1 : 2;
    if (draw) {
        const VAlign keep_v = r.valign();
        // Moves the start back by nothing, half or all of the width for left, centre and right.
        double x0 = std::floor(x - total * hn / 2);
        const double y0 = std::floor(y);
        bool first = true;
        n = 0;
        for (const GuideItem& it : items) {
            // Frame 0 is the separator, set in the middle of the 9 px gap. Glyph n is drawn from
            // frame 2n + 1.
            if (glyphs && !first) r.draw_sprite(*glyphs, 0, x0 - 4.5, y0);
            first = false;
            if (!labels[n].empty()) {
                draw_cap(g, r, x0, y0, labels[n]);
                // draw_cap() left the key font set, and the text below has to be drawn and
                // measured in the language's font.
                r.set_font(&language_font(g));
                r.set_halign(HAlign::Left);
            } else if (glyphs) {
                // Adding the origin puts the glyph's left edge on x0, which is what the widths are
                // counted from.
                r.draw_sprite(*glyphs, 2 * it.first + 1, x0 + glyphs->xorigin, y0);
            }
            x0 += mark_width(n++) + 3;
            r.set_valign(VAlign::Middle);
            draw_text_shadowed(g, r, x0, y0 + 1, it.second);
            r.set_valign(keep_v);
            x0 += r.string_width(it.second) + 9;
        }
    }
    r.set_font(&font_small(g));
    r.set_halign(h);
    return total;
}

}  // namespace

void draw_guide_line(Game& g, Renderer& r, double above, bool with_back) {
    if (ui_is_phone(g.global)) return;
    const objLanguage* t = language_table(g);
    // English words stand in while there is no language table.
    const std::string_view move = t ? std::string_view(t->text_move) : "Move";
    const std::string_view accept = t ? std::string_view(t->text_accept) : "Select";
    const std::string_view back = t ? std::string_view(t->text_back) : "Back";
    const View& v = g.world.view;
    const HAlign h = r.halign();
    // guide_layout() reads this alignment to centre the line on x.
    r.set_halign(HAlign::Centre);
    const double x = v.x + v.width / 2.0;
    const double y = v.y + v.height - g.global.screen_padding_bottom - above;
    if (with_back)
        draw_input_guide(g, r, x, y,
                         {{kGlyphMove, move},
                          {input_guide_confirm_glyph(g.global), accept},
                          {input_guide_back_glyph(g.global), back}});
    else
        draw_input_guide(g, r, x, y,
                         {{kGlyphMove, move}, {input_guide_confirm_glyph(g.global), accept}});
    r.set_halign(h);
}

double draw_input_guide(Game& g, Renderer& r, double x, double y,
                        std::initializer_list<GuideItem> items) {
    return guide_layout(g, r, x, y, items, true);
}

double input_guide_width(Game& g, Renderer& r, std::initializer_list<GuideItem> items) {
    // The position does not matter as nothing is drawn, but the renderer is still needed to
    // measure text, and its font changes.
    return guide_layout(g, r, 0, 0, items, false);
}

}  // namespace zk

#pragma once
// The drawing pieces every screen shares: the nine-slice panel, the dimmer
// over the view and the input guide at the foot of a menu. All draw in the
// renderer's current colour and opacity.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace zk {

// [SECTION] Nine-slice

// One piece of a nine-slice: the part of the 32 x 32 source, where it goes
// and how far it is stretched.
struct PanelPiece {
    int src_x, src_y, src_w, src_h;
    double x, y;
    double xscale, yscale;
};

// The pieces a w x h panel at (x, y) is drawn with, in drawing order: the
// source is cut at 12 and 20 px both ways; the edges and the centre stretch
// by (w - 24) / 8 and (h - 24) / 8 and are left out when that is not above
// 0, so a panel 24 px or less along an axis is its corners only (they
// overlap when it is smaller).
std::vector<PanelPiece> panel_pieces(double x, double y, double w, double h);

// Draws frame `frame` of `image` as a nine-slice over (x, y, w, h). A frame
// of -1 is `self`'s current frame (0 without one).
void draw_sprite_panel(Renderer& r, const Sprite& image, int frame, double x, double y, double w,
                       double h, const Instance* self = nullptr);

// [SECTION] The dimmer

// The plain panel sprPanelBase over the view, 8 px past every side, black
// at 0.6 (room px: call it from a room-layer draw).
void draw_ground(Game& g, Renderer& r);

// [SECTION] The input guide

// Glyph numbers of the guide: the directional control and the two face
// buttons (1 is unused).
constexpr int kGlyphMove = 0, kGlyphFaceA = 2, kGlyphFaceB = 3;
// The glyphs of confirm and back on this platform (swapped on the Switch).
int input_guide_confirm_glyph(const Globals& g);
int input_guide_back_glyph(const Globals& g);

// The strip of glyphs for the device in use: the console's on the Switch, a
// pad's while one is connected, else the keyboard's. Frame 0 is the
// separator, 2 g + 1 glyph g, 2 g + 2 the same glyph held down.
const Sprite* input_guide_sprite(Game& g);

// What glyph `glyph` of `strip` shows once the player has moved its job to
// another key or button: the new one's name ("C", "Space", "RB"; the four
// directions as "W/A/S/D"), or empty while the strip's own mark is right.
// The guide then draws the name on a blank key (sprUIInputGuideCap).
std::string input_guide_bound_label(Game& g, const Sprite* strip, int glyph);

// A line of glyphs with their captions at (x, y), laid out from the
// renderer's horizontal alignment (left: starting at x, centre: centred on
// x, right: ending at x): glyph, 3 px, caption, 9 px, separator, ... The
// captions are drawn shadowed in the language's font; the small font is
// selected afterwards and the alignment left as it was. The width it took.
using GuideItem = std::pair<int, std::string_view>;
double draw_input_guide(Game& g, Renderer& r, double x, double y,
                        std::initializer_list<GuideItem> items);
// The width the same line takes, without drawing.
double input_guide_width(Game& g, Renderer& r, std::initializer_list<GuideItem> items);

// The guide line at the foot of a menu screen or dialog: Move, Select and,
// where the screen has a way back, Back, centred on the view `above` px up
// from its foot and its safe margin, in the current colour. Phones have no
// keys to show and draw none. The alignment is left as it was.
inline constexpr double kGuideAbove = 26;  // px: 10 of margin, 16 of rise
void draw_guide_line(Game& g, Renderer& r, double above = kGuideAbove, bool with_back = true);

}  // namespace zk

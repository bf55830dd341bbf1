#pragma once
// [SECTION] objDebug
// The debug overlay of debug builds (ZK_DEBUG_TOOLS), spawned at boot when
// GameOptions::debug_build is set and living for the whole run. Release
// builds have neither the kind nor its keys. It answers
//   F1  every floor cleared perfectly, the secret floor found, the profile saved
//   F2  the hit points back to the maximum
//   F3  every coloured core and every core struck as if by the hero
//   F4  the room light shown or hidden
//   F5  a bare freeze of play (no pause screen); a second F5 lets it go
//   F6  the overlay shown or hidden
//   F9  a screenshot of this moment at every store screen size
// and, while shown, draws its key list and, in a room with a room light, a
// hue, saturation and value editor for the light's ambient colour, worked
// with the mouse.
#include <string>
#include <vector>

#include "engine/core/instance.h"

namespace zk {

class objDebug : public Instance {
    ZK_KIND_BODY(objDebug)

  public:
    static constexpr int kDepth = -10000;
    // The editor's bars, in view pixels.
    static constexpr int kBarX = 8, kBarY = 84, kBarStep = 16;
    static constexpr int kBarWidth = 144, kBarHeight = 14;
    static constexpr int kHoverRight = 168;  // a bar is hovered from x 0 to here
    static constexpr int kHexY = 140;

    int overlay_shown = 1;       // F6
    std::vector<int> frozen;     // ids held still by F5 (empty: not frozen)
    int freeze_on = 0;           // 1 between two F5 presses
    int editor_shown = 0;        // 1 while a room light is there to edit (this frame)
    int editor_hovered = -1;     // the bar under the mouse: 0 hue, 1 saturation, 2 value
    int editor_hue = 0;          // this frame's three values, 0..255
    int editor_saturation = 66;  //
    int editor_value = 236;      //

    void on_create() override;
    void on_begin_step() override;
    void on_end_step() override;
    void on_draw_display(Renderer& r) override;
    void on_room_start() override;

    // The key list as it is drawn, one line a key.
    static const std::vector<std::string>& key_lines();
    // The ambient colour as the editor writes it: two hex digits a byte,
    // leading zero bytes left out, "00" for black.
    static std::string colour_hex(int rrggbb);
    // The hue of a colour on the room light's 0..255 scale.
    static int hue_of(int rrggbb);
    // A display pixel (the mouse's coordinates) in view pixels, as the view
    // is fitted into a display of that size.
    static void display_to_view(double dx, double dy, int display_w, int display_h, int view_w,
                                int view_h, double& vx, double& vy);

  private:
    void unlock_all();
    void refill();
    void strike_cores();
    void toggle_room_light();
    void toggle_freeze();
    void edit_room_light();
    void freeze_hold();
    ZK_FIELDS(objDebug, overlay_shown, frozen, freeze_on, editor_shown, editor_hovered, editor_hue,
              editor_saturation, editor_value);
};

}  // namespace zk

#pragma once
// The screen mode and objGlobal, the entity that lives for the whole run and
// does the per-frame work of input and display.
//
// The view is 288 x 360 on landscape and square-ish displays, narrower and
// taller on phones (view_layout_for); the picture rectangle says where the
// view shows on the display, the rest being the letterbox bars. The
// platform scales the view surface onto the window; the game keeps the
// rectangle to turn pointer positions into room coordinates
// (device_mouse_real_x/y).
#include <utility>
#include <vector>

#include "core/game.h"

namespace zk {

// round(value / step) * step
int adjust(double value, double step);

// The view and where the picture goes on a width x height display.
struct ViewLayout {
    int view_width = kViewWidth, view_height = kViewHeight;
    double draw_x = 0, draw_y = 0, draw_width = 0, draw_height = 0;  // display px
    bool operator==(const ViewLayout&) const = default;
};
// A display at least as tall as 4:5 gets a view as wide as its shape allows
// (288 at 4:5 down to 216 on very long phones), filling it; a wider display
// the 288 x 360 view scaled to its height and centred between bars. A
// display with no size (a minimised window) gets the plain view and an empty
// picture; a huge one a picture of its size.
ViewLayout view_layout_for(int width, int height);

// Lives for the whole run, from the first screen-mode refresh on. Its begin
// step is the first of every frame's begin steps that touch the game state.
class objGlobal : public Instance {
    ZK_KIND_BODY(objGlobal)

  public:
    static constexpr int kFirstDiscovery = 60;  // frames after creation
    static constexpr int kDiscoveryAfterAdd = 10, kDiscoveryIdle = 120;
    static constexpr int kCursorHideFrames = 180;
    static constexpr int kDiscoveryTimer = 1;

    // The picture rectangle on the display, display px.
    double draw_x = 0, draw_y = 0, draw_width = 0, draw_height = 0;
    // The pads listed by discovery: their slots on the platform, and the
    // last state of each of their 22 slots (pad by pad).
    int joypad_count = 0;
    std::vector<int> joypad_index;
    std::vector<int> joypad_state;
    int joypad_type = 0;  // the hold: 0 ordinary, 1 and 2 sideways (Switch)
    int joypad_buttons = 22;
    int current_screen = -1;       // the Switch's mode: 0 handheld, 1 docked
    int current_orientation = -1;  // the last global.screen_orientation seen
    // The cursor hides after a while without movement (not on phones).
    double mouse_previous_x = -1, mouse_previous_y = -1;  // room px
    int mouse_hide_delay = 0;
    int mouse_hide_enabled = 1;
    int mouse_hidden = 0;
    // What the player used last, for the glyphs of the input guides: -1
    // nothing yet, 0 the keyboard, 1 + PadFamily a pad of that family.
    int last_device = -1;

    void on_create() override;
    // The pads' slots are read first; then every protected value is masked
    // anew, so no value stays at one place in memory from frame to frame.
    void on_begin_step() override;
    void on_step() override;
    void on_timer(int n) override;

    // One discovery check: new pads are listed, gone ones dropped (the last
    // entry takes the place of a dropped one). True if one was added.
    bool joypad_discover();

    ZK_FIELDS(objGlobal, draw_x, draw_y, draw_width, draw_height, joypad_count, joypad_index,
              joypad_state, joypad_type, joypad_buttons, current_screen, current_orientation,
              mouse_previous_x, mouse_previous_y, mouse_hide_delay, mouse_hide_enabled,
              mouse_hidden, last_device);
};

// Whether the platform has pads at all (phones read touches only).
bool pads_supported(const Globals& g);

// The view for a width x height display: every room's camera takes its
// size; objGlobal (made here if it does not exist) keeps the picture
// rectangle. Returns the view's size.
std::pair<int, int> view_initialize(Game& g, int width, int height);

// Applies global.screen_mode (desktop: 0 full screen, n a window of
// 288 n x 360 n) or the display (elsewhere), with the phone's safe-area
// paddings, and tells the platform. The first call spawns objGlobal.
void screen_mode_refresh(Game& g);

// The device the player used last (objGlobal's last_device; -1 before it
// exists or before anything was used).
int input_last_device(const Game& g);

// The hold the pads are in now (objGlobal's; 0 before it exists).
int pad_hold(const Game& g);

// A pointer's position in room coordinates through the picture rectangle;
// `device` 0 is the mouse, 1 to 5 the touch points. 0 while objGlobal does
// not exist or the picture is empty.
double device_mouse_real_x(const Game& g, int device);
double device_mouse_real_y(const Game& g, int device);

}  // namespace zk

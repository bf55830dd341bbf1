/*
 * Works out how much of the room is shown and where on the display it is drawn, and tracks pads
 * and the mouse cursor. screen_mode_refresh picks a screen size, view_layout_for turns it into a
 * view and a picture rectangle, and view_initialize stores the rectangle on the first objGlobal.
 * The pointer functions read it back to turn display pixels into room coordinates, and return 0
 * without that instance. On objGlobal a timer keeps the pad list, the begin step refreshes the
 * pads' slots, and the step follows hold changes and hides an idle cursor.
 */
#include "core/display/screen_mode.h"

#include <algorithm>
#include <cmath>

#include "core/display/letterbox.h"
#include "core/input/pad_mapping.h"
#include "state/protected/variables.h"

namespace zk {

ZK_KIND_ROOT(objGlobal);

// [SECTION] the view and the picture rectangle

int adjust(double value, double step) {
    // Rounds to the nearest multiple of step, halves away from zero: 271 with step 2 gives 272.
    // The step must not be 0.
    return int(std::lround(value / step) * step);
}

ViewLayout view_layout_for(int width, int height) {
    ViewLayout l;
    // An empty display keeps ViewLayout's defaults, and the ratio below never divides by zero.
    if (width <= 0 || height <= 0) return l;
    const double r = double(width) / height;
    if (r <= 0.8) {
        // 48 px wider than the phone's 240 at 4:5, none at 0.625; 24 px
        // narrower from 9:21 on.
        const double t = std::clamp((0.8 - r) / 0.175, 0.0, 1.0);
        // At 600 x 800 the ratio is 0.75, t is about 0.286 and a about 44, so the view is 284
        // wide. At 1080 x 2400 the ratio is 0.45, a is 0 and b is -16.8, which gives 224.
        const double a = (1 - t * t) * 48;
        const double b = -24 * std::clamp((0.5 - r) / (0.5 - 3.0 / 7.0), 0.0, 1.0);
        // A display smaller than the view itself still gets a view of at
        // least one pixel each way.
        l.view_width = std::max(1, std::min(width, adjust(240 + a + b, 2)));
        // Taken from the rounded width, not the ideal one, so view pixels stay nearly square: 2400
        // * 224 / 1080 is 497.8, rounded to 498.
        l.view_height =
            std::max(1, std::min(height, adjust(double(height) * l.view_width / width, 2)));
        l.draw_width = width;
        l.draw_height = height;
        return l;
    }
    // Wider displays keep the default view size: the picture fills the height, its width follows
    // from the view's proportions, and what is left over is split evenly into side margins.
    l.draw_height = height;
    l.draw_width = double(kViewWidth) * height / kViewHeight;
    l.draw_x = std::round((width - l.draw_width) / 2);
    return l;
}

std::pair<int, int> view_initialize(Game& g, int width, int height) {
    const ViewLayout l = view_layout_for(width, height);
    g.world.view.width = l.view_width;
    g.world.view.height = l.view_height;
    objGlobal* o = g.world.first<objGlobal>();
    // Created on the first layout and reused afterwards; being persistent, it carries the
    // rectangle from room to room.
    if (!o) o = g.world.create<objGlobal>(0, 0);
    if (o) {
        o->draw_x = l.draw_x;
        o->draw_y = l.draw_y;
        o->draw_width = l.draw_width;
        o->draw_height = l.draw_height;
    }
    // The left margin doubles as the width of each bar. Below one pixel letterbox_bars returns
    // empty images, and those are still handed to the platform.
    const LetterboxBars bars =
        letterbox_bars(g.sprites.find("sprLetterboxBackground"), l.draw_x, l.draw_height);
    g.platform.set_letterbox(bars.left, bars.right);
    return {l.view_width, l.view_height};
}

void screen_mode_refresh(Game& g) {
    Globals& G = g.global;
    Platform& p = g.platform;
    const int dw = p.display_width(), dh = p.display_height();
    // A desktop mode of 1 or more is a whole multiple of the base view, so 2 doubles both sides.
    // Everything else takes the full display.
    if (G.runtime_type == kRuntimeDesktop && G.screen_mode >= 1) {
        G.screen_width = kViewWidth * G.screen_mode;
        G.screen_height = kViewHeight * G.screen_mode;
    } else {
        G.screen_width = dw;
        G.screen_height = dh;
    }
    // Must come before the padding, which divides by the view size returned here.
    const auto [vw, vh] = view_initialize(g, G.screen_width, G.screen_height);
    G.screen_padding_left = G.screen_padding_right = 0;
    G.screen_padding_top = G.screen_padding_bottom = 0;
    if (G.runtime_type == kRuntimePhone && G.screen_width > 0 && G.screen_height > 0) {
        // The system's insets in display px, as view px inside the HUD's own
        // 10-px margin.
        const SafeArea s = p.safe_area();
        const double kx = double(G.screen_width) / vw, ky = double(G.screen_height) / vh;
        auto pad = [](double inset, double k) {
            // With 4 display px to a view px, an inset of 100 pads 100 / 4 - 10 = 15; an inset of
            // 30 lies within the margin and pads 0.
            return std::max(0, int(std::lround(inset / k - 10)));
        };
        G.screen_padding_left = pad(s.left, kx);
        G.screen_padding_right = pad(s.right, kx);
        G.screen_padding_top = pad(s.top, ky);
        G.screen_padding_bottom = pad(s.bottom, ky);
    }
    // Other runtimes pass 0, whatever screen_mode holds.
    p.set_screen_mode(G.runtime_type == kRuntimeDesktop ? G.screen_mode : 0, vw, vh);
    p.set_scaling(g.preferences.scaling);
    p.set_vsync(g.preferences.vsync != 0);
}

// [SECTION] objGlobal

bool pads_supported(const Globals& g) {
    return g.runtime_type != kRuntimePhone;
}

void objGlobal::on_create() {
    Instance::on_create();
    persistent = true;
    visible = false;
    depth = -10000;
    const Globals& G = global_of(*this);
    mouse_hide_enabled = G.runtime_type == kRuntimePhone ? 0 : 1;
    // on_timer sets the timer again after each check, but this first setting is what starts the
    // cycle.
    if (pads_supported(G)) timer[kDiscoveryTimer] = kFirstDiscovery;
}

// Entry e of joypad_index owns the kPadSlots values of joypad_state from e * kPadSlots on, so both
// lists must grow, move and shrink together. Returns true only when a pad was added; a removal
// alone does not count.
bool objGlobal::joypad_discover() {
    const InputFrame& in = world->input.current();
    bool added = false;
    for (int d = 0; d < kMaxPads; ++d) {
        if (!in.pads[size_t(d)].connected) continue;
        if (std::find(joypad_index.begin(), joypad_index.end(), d) != joypad_index.end()) continue;
        joypad_index.push_back(d);
        joypad_state.insert(joypad_state.end(), size_t(kPadSlots), 0);
        added = true;
    }
    // A dropped pad's place is filled by the last entry. Walking backwards means that the entry
    // moved in has already been checked. It also means that list positions can change, so a
    // position does not identify a pad for good.
    for (int e = int(joypad_index.size()) - 1; e >= 0; --e) {
        if (in.pads[size_t(joypad_index[size_t(e)])].connected) continue;
        const size_t last = joypad_index.size() - 1;
        joypad_index[size_t(e)] = joypad_index[last];
        std::copy_n(joypad_state.begin() + long(last * kPadSlots), kPadSlots,
                    joypad_state.begin() + long(size_t(e) * kPadSlots));
        joypad_index.pop_back();
        joypad_state.resize(joypad_index.size() * kPadSlots);
    }
    joypad_count = int(joypad_index.size());
    return added;
}

void objGlobal::on_timer(int n) {
    if (n != kDiscoveryTimer) return;
    timer[kDiscoveryTimer] = joypad_discover() ? kDiscoveryAfterAdd : kDiscoveryIdle;
}

void objGlobal::on_begin_step() {
    Game& g = game_of(*this);
    // The listed pads' slots as this frame holds them. A pad pulled out
    // reads as released until the next check drops it; the keys it held
    // let go with it, since the steering and the menus read the pads as
    // keys through the same table (core/input/pad_mapping.h).
    const InputFrame& in = world->input.current();
    // Runs over the list as the last discovery left it; a newly connected pad has no slots here
    // until the timer adds it.
    for (size_t e = 0; e < joypad_index.size(); ++e) {
        const PadState& pad = in.pads[size_t(joypad_index[e])];
        for (int s = 0; s < kPadSlots; ++s)
            joypad_state[e * kPadSlots + size_t(s)] =
                pad.connected && pad_slot_held(pad, s) ? 1 : 0;
    }
    // The device used last: one of the game's keys pressed, or a pad
    // plugged in or pressed (the debug keys say nothing of the player).
    const InputFrame& before = world->input.previous();
    for (int k = 0; k < kKeyCount; ++k)
        if (in.keys[size_t(k)] && !before.keys[size_t(k)] && code_for_key(Key(k)) != kKeyCodeNone)
            last_device = 0;
    for (int d = 0; d < kMaxPads; ++d) {
        const PadState& now = in.pads[size_t(d)];
        const PadState& was = before.pads[size_t(d)];
        if (!now.connected) continue;
        bool used = !was.connected;
        for (int s = 0; s < kPadSlots && !used; ++s)
            used = pad_slot_held(now, s) && !(was.connected && pad_slot_held(was, s));
        // 0 stands for the keys, so pad families start at 1. When several devices are used in one
        // frame, a pad beats the keys and the highest-numbered pad wins.
        if (used) last_device = 1 + int(now.family);
    }
    variable_remask_all(g.global, world->rng);
}

int input_last_device(const Game& g) {
    const objGlobal* o = g.world.first<objGlobal>();
    // -1 means that there is no objGlobal to ask.
    return o ? o->last_device : -1;
}

void objGlobal::on_step() {
    Game& g = game_of(*this);
    const Globals& G = g.global;
    if (G.runtime_type == kRuntimeSwitch) {
        const int screen = g.platform.handheld() ? 0 : 1;
        bool changed = false;
        if (screen != current_screen) {
            current_screen = screen;
            changed = true;
            screen_mode_refresh(g);
        }
        if (G.screen_orientation != current_orientation) {
            current_orientation = G.screen_orientation;
            changed = true;
        }
        if (changed) {
            // Worked out only when the screen or the orientation changed, since nothing else here
            // feeds into it.
            const int hold = pad_hold_for(true, current_screen == 0, current_orientation);
            if (hold != joypad_type) {
                joypad_type = hold;
                // Buttons still held count as pressed anew under the new hold.
                std::fill(joypad_state.begin(), joypad_state.end(), 0);
            }
        }
    }
    if (mouse_hide_enabled) {
        const double mx = device_mouse_real_x(g, 0), my = device_mouse_real_y(g, 0);
        if (mx != mouse_previous_x || my != mouse_previous_y) mouse_hide_delay = 0;
        mouse_previous_x = mx;
        mouse_previous_y = my;
        // The step that sees movement already counts as 1, and the count keeps rising while the
        // mouse rests. The platform is called only when mouse_hidden flips, not on every step.
        ++mouse_hide_delay;
        if (mouse_hide_delay >= kCursorHideFrames) {
            if (!mouse_hidden) g.platform.set_cursor_visible(false);
            mouse_hidden = 1;
        } else if (mouse_hidden) {
            g.platform.set_cursor_visible(true);
            mouse_hidden = 0;
        }
    }
}

int pad_hold(const Game& g) {
    const objGlobal* o = g.world.first<objGlobal>();
    return o ? o->joypad_type : 0;
}

// [SECTION] pointers in room coordinates

namespace {
// Device 0 is the mouse and 1 to kMaxTouches are the touches, stored from index 0. Any other
// number returns false and leaves x and y alone.
bool pointer_of(const Game& g, int device, double& x, double& y) {
    const InputFrame& in = g.world.input.current();
    if (device == 0) {
        x = in.mouse_x;
        y = in.mouse_y;
        return true;
    }
    if (device < 1 || device > kMaxTouches) return false;
    x = in.touches[size_t(device - 1)].x;
    y = in.touches[size_t(device - 1)].y;
    return true;
}
}  // namespace

// Undoes the picture's placement, then adds the view's corner. With draw_x 100, draw_width 400, a
// view 240 wide and view.x 50, a pointer at 300 gives 200 / 400 * 240 + 50 = 170. Nothing is
// clamped, so a pointer over a side bar lands outside the view.
double device_mouse_real_x(const Game& g, int device) {
    const objGlobal* o = g.world.first<objGlobal>();
    double x = 0, y = 0;
    if (!o || o->draw_width <= 0 || !pointer_of(g, device, x, y)) return 0;
    return (x - o->draw_x) / o->draw_width * g.world.view.width + g.world.view.x;
}

double device_mouse_real_y(const Game& g, int device) {
    const objGlobal* o = g.world.first<objGlobal>();
    double x = 0, y = 0;
    // The height check guards the division below; 0 is also a valid room coordinate, so callers
    // cannot tell the two apart.
    if (!o || o->draw_height <= 0 || !pointer_of(g, device, x, y)) return 0;
    return (y - o->draw_y) / o->draw_height * g.world.view.height + g.world.view.y;
}

}  // namespace zk

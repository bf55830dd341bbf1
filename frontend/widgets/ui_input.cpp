/*
 * Answers menu key and pointer queries from raw input frames. Key queries go through ui_key_held,
 * which merges the keyboard with the connected pads; the confirm checks try Enter and the
 * platform's letter. Pointer queries pick the mouse or a touch, undo the display scaling and add
 * the view's position. Nothing is kept between calls, so a press is found by comparing two frames.
 */
#include "frontend/widgets/ui_input.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

constexpr float kStickHalf = 0.5f;

bool pad_gives(const PadState& p, Key k) {
    auto b = [&](PadButton pb) { return p.buttons[size_t(pb)]; };
    const float sx = p.axes[size_t(PadAxis::LeftX)];
    const float sy = p.axes[size_t(PadAxis::LeftY)];
    switch (k) {
        case Key::Up:
            return b(PadButton::DpUp) || sy <= -kStickHalf;
        case Key::Down:
            return b(PadButton::DpDown) || sy >= kStickHalf;
        case Key::Left:
            return b(PadButton::DpLeft) || sx <= -kStickHalf;
        case Key::Right:
            return b(PadButton::DpRight) || sx >= kStickHalf;
        case Key::Z:
            return b(PadButton::A);
        case Key::X:
            return b(PadButton::B);
        case Key::Enter:
            return b(PadButton::Start);
        case Key::Backspace:
            return b(PadButton::Back);
        default:
            return false;
    }
}

}  // namespace

bool ui_is_phone(const Globals& g) {
    return g.runtime_type == kRuntimePhone;
}

bool ui_is_switch(const Globals& g) {
    return g.runtime_type == kRuntimeSwitch;
}

bool ui_key_held(const InputFrame& in, Key k) {
    if (in.keys[size_t(k)]) return true;
    // Pads are merged, so pressing a key on one pad while another already holds it is no new
    // press.
    for (const PadState& p : in.pads)
        if (p.connected && pad_gives(p, k)) return true;
    return false;
}

Key ui_confirm_letter(const Globals& g) {
    return ui_is_switch(g) ? Key::X : Key::Z;
}

Key ui_back_letter(const Globals& g) {
    return ui_is_switch(g) ? Key::Z : Key::X;
}

bool ui_confirm_down(const Globals& g, const InputState& in) {
    return ui_key_down(in, Key::Enter) || ui_key_down(in, ui_confirm_letter(g));
}

bool ui_confirm_pressed(const Globals& g, const InputState& in) {
    return ui_key_pressed(in, Key::Enter) || ui_key_pressed(in, ui_confirm_letter(g));
}

void ui_display_to_view(double dx, double dy, int display_w, int display_h, int view_w, int view_h,
                        double& vx, double& vy) {
    vx = dx;
    vy = dy;
    // Without usable sizes the scale could be zero or divide by zero, so the point goes back
    // unscaled.
    if (display_w <= 0 || display_h <= 0 || view_w <= 0 || view_h <= 0) return;
    // A 288 x 360 view on a 1920 x 1080 display: k = 3, ox = 528, oy = 0, so display (960, 540)
    // becomes view (144, 180). Points in the side bars land outside the view, not clamped.
    const double k = std::min(double(display_w) / view_w, double(display_h) / view_h);
    const double ox = std::round((display_w - view_w * k) / 2);
    const double oy = std::round((display_h - view_h * k) / 2);
    vx = (dx - ox) / k;
    vy = (dy - oy) / k;
}

Pointer ui_pointer(Game& g, const InputFrame& in) {
    double px = in.mouse_x, py = in.mouse_y;
    bool down = in.mouse_left;
    for (const TouchPoint& t : in.touches) {
        if (!t.down) continue;
        px = t.x;
        py = t.y;
        down = true;
        break;
    }
    Pointer p;
    const World& w = g.world;
    ui_display_to_view(px, py, g.platform.display_width(), g.platform.display_height(),
                       w.view.width, w.view.height, p.x, p.y);
    p.x += w.view.x;
    p.y += w.view.y;
    p.down = down;
    return p;
}

}  // namespace zk

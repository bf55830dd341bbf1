// The touch zones that steer the hero on phones: the left and the right half
// of the view below the top bar, laid out again in every room, held while a
// touch point is inside them. They hide while a keyboard or a pad is used
// and come back with the next touch.
#include <cmath>

#include "core/input/input.h"
#include "engine/core/world.h"
#include "play/hud/hud.h"

namespace zk {

namespace {

bool key_code_to_key(int code, Key& out) {
    switch (code) {
        case 37:
            out = Key::Left;
            return true;
        case 38:
            out = Key::Up;
            return true;
        case 39:
            out = Key::Right;
            return true;
        case 40:
            out = Key::Down;
            return true;
        case 13:
            out = Key::Enter;
            return true;
        case 90:
            out = Key::Z;
            return true;
        case 88:
            out = Key::X;
            return true;
        case 8:
            out = Key::Backspace;
            return true;
        default:
            return false;
    }
}

}  // namespace

void objUI::on_begin_step() {
    if (!phone()) return;
    const InputFrame& in = world->input.current();
    bool touched = false;
    for (int i = 0; i < kMaxTouches; ++i)
        touched = touched || in.touches[size_t(i)].down;
    if (!previous_touch_pressed) {
        // A zone's key held with no touch: a keyboard or a pad is in use.
        const InputState& keys = world->input;
        for (int code : virtual_key_code) {
            Key k;
            const bool held = code == 37   ? input_left(keys)
                              : code == 39 ? input_right(keys)
                                           : key_code_to_key(code, k) && keys.key_down(k);
            if (held) virtual_key_visible = 0;
        }
    } else {
        virtual_key_visible = 1;
    }
    previous_touch_pressed = touched ? 1 : 0;
}

void objUI::rebuild_touch_zones() {
    const View& v = world->view;
    const Globals& gl = global_of(*this);
    virtual_keys_clear();
    const double half = v.width / 2.0;
    const double h = std::round(v.height - 48 - gl.screen_padding_top);
    const double y = v.height - h;
    virtual_key_add(0, y, half, h, 37);
    virtual_key_add(v.width - half, y, half, h, 39);
}

int objUI::virtual_key_add(double x, double y, double w, double h, int key) {
    // One factor for both axes: the picture fills the phone's display.
    const int view_w = world ? world->view.width : 288;
    const int screen_w = world ? global_of(*this).screen_width : view_w;
    const double k = view_w > 0 && screen_w > 0 ? double(screen_w) / view_w : 1.0;
    PixelZone z{int(std::round(x * k)), int(std::round(y * k)), int(std::round((x + w) * k)),
                int(std::round((y + h) * k))};
    const int index = virtual_keys;
    zone_pixels_.push_back(z);
    virtual_key_x.push_back(x);
    virtual_key_y.push_back(y);
    virtual_key_width.push_back(w);
    virtual_key_height.push_back(h);
    virtual_key_code.push_back(key);
    virtual_key.push_back(index);
    virtual_keys = index + 1;
    return index;
}

void objUI::virtual_keys_clear() {
    zone_pixels_.clear();
    virtual_key_x.clear();
    virtual_key_y.clear();
    virtual_key_width.clear();
    virtual_key_height.clear();
    virtual_key_code.clear();
    virtual_key.clear();
    virtual_keys = 0;
}

bool objUI::virtual_key_held(const InputFrame& in, int key) const {
    for (size_t i = 0; i < zone_pixels_.size(); ++i) {
        if (virtual_key_code[i] != key) continue;
        const PixelZone& z = zone_pixels_[i];
        for (const TouchPoint& t : in.touches) {
            if (t.down && t.x >= z.x1 && t.x < z.x2 && t.y >= z.y1 && t.y < z.y2) return true;
        }
    }
    return false;
}

int ui_virtual_key_add(Game& g, double x, double y, double width, double height, int key) {
    objUI* ui = hud_find(g);
    return ui ? ui->virtual_key_add(x, y, width, height, key) : -1;
}

bool ui_virtual_key_held(Game& g, int key) {
    objUI* ui = hud_find(g);
    return ui && ui->virtual_key_held(g.world.input.current(), key);
}

}  // namespace zk

#include "core/input/input.h"

#include "core/game.h"
#include "engine/core/world.h"

namespace zk {

namespace {

// How far a stick must be pushed to count as held.
constexpr float kStickThreshold = 0.5f;

// `side` is -1 for left, +1 for right.
bool pad_steers(const InputState& in, int side) {
    const InputFrame& f = in.current();
    for (int p = 0; p < kMaxPads; ++p) {
        const PadState& pad = f.pads[p];
        if (!pad.connected) continue;
        float stick = pad.axes[int(PadAxis::LeftX)];
        if (side < 0) {
            if (pad.buttons[int(PadButton::DpLeft)] || stick <= -kStickThreshold ||
                pad.buttons[int(PadButton::LT)] || pad.buttons[int(PadButton::LB)])
                return true;
        } else {
            if (pad.buttons[int(PadButton::DpRight)] || stick >= kStickThreshold ||
                pad.buttons[int(PadButton::RT)] || pad.buttons[int(PadButton::RB)])
                return true;
        }
    }
    return false;
}

}  // namespace

bool input_left(const InputState& in) {
    return in.key_down(Key::Left) || pad_steers(in, -1);
}
bool input_right(const InputState& in) {
    return in.key_down(Key::Right) || pad_steers(in, +1);
}
namespace {
bool touch_held(const Instance& i, int key) {
    TouchKeyQuery q{key};
    world_of(i).broadcast(q);
    return q.held;
}
}  // namespace

// On phones the HUD's two touch zones press Left and Right.
bool input_left(const Instance& i) {
    return input_left(world_of(i).input) || touch_held(i, kKeyCodeLeft);
}
bool input_right(const Instance& i) {
    return input_right(world_of(i).input) || touch_held(i, kKeyCodeRight);
}

}  // namespace zk

#include "core/input/input.h"

#include "core/game.h"
#include "core/hud/hud.h"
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
// On phones the HUD's two touch zones press Left (37) and Right (39).
bool input_left(const Instance& i) {
    return input_left(world_of(i).input) || ui_virtual_key_held(game_of(i), 37);
}
bool input_right(const Instance& i) {
    return input_right(world_of(i).input) || ui_virtual_key_held(game_of(i), 39);
}

}  // namespace zk

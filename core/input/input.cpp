#include "core/input/input.h"

#include "core/display/screen_mode.h"
#include "core/game.h"
#include "core/input/pad_mapping.h"
#include "engine/core/world.h"

namespace zk {

namespace {

// How far a stick must be pushed to count as held.
constexpr float kStickThreshold = 0.5f;

// `side` is -1 for left, +1 for right: the arrow's slots and the two
// virtual steering codes of that side (the trigger and the shoulder button)
// under the pads' hold.
bool pad_steers(const InputState& in, int side, int hold = 0) {
    const InputFrame& f = in.current();
    if (side < 0)
        return pad_code_held(f, hold, kKeyCodeArrowLeft) ||
               pad_code_held(f, hold, kVirtualSteerLeft) ||
               pad_code_held(f, hold, kVirtualSteerLeftShoulder);
    return pad_code_held(f, hold, kKeyCodeArrowRight) ||
           pad_code_held(f, hold, kVirtualSteerRight) ||
           pad_code_held(f, hold, kVirtualSteerRightShoulder);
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
    const World& w = world_of(i);
    const int hold = pad_hold(game_of(i));
    return w.input.key_down(Key::Left) || pad_steers(w.input, -1, hold) ||
           touch_held(i, kKeyCodeLeft);
}
bool input_right(const Instance& i) {
    const World& w = world_of(i);
    const int hold = pad_hold(game_of(i));
    return w.input.key_down(Key::Right) || pad_steers(w.input, +1, hold) ||
           touch_held(i, kKeyCodeRight);
}

}  // namespace zk

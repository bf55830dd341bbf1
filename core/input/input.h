#pragma once
// Steering. The hero and the camera steer by input_right() - input_left().
// A direction is held while its arrow key is down or any connected pad holds
// a control mapped to it in the ordinary hold: the d-pad, the left stick
// (pushed at least halfway), and for the virtual steering codes the trigger
// and the shoulder button on that side.
#include "engine/core/input.h"
#include "engine/core/instance.h"

namespace zk {

// Virtual key codes of the steering keys (the touch zones press these).
constexpr int kKeyCodeLeft = 37, kKeyCodeRight = 39;

// Asked by the steering reads: is a touch zone that presses `key` touched?
// Answered by whoever lays the zones out (the HUD, on phones).
struct TouchKeyQuery {
    int key = 0;
    bool held = false;
};

bool input_left(const InputState& in);
bool input_right(const InputState& in);
bool input_left(const Instance& i);
bool input_right(const Instance& i);

}  // namespace zk

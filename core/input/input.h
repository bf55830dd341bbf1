#pragma once
// Steering. The hero and the camera steer by input_right() - input_left().
// A direction is held while its arrow key is down or any connected pad holds
// a control mapped to it in the ordinary hold: the d-pad, the left stick
// (pushed at least halfway), and for the virtual steering codes the trigger
// and the shoulder button on that side.
#include "engine/core/input.h"
#include "engine/core/instance.h"

namespace zk {

bool input_left(const InputState& in);
bool input_right(const InputState& in);
bool input_left(const Instance& i);
bool input_right(const Instance& i);

}  // namespace zk

#pragma once
// What a pad's controls are called on the three families of pads, for the
// Controls page and the input guide.
#include "engine/core/input.h"

namespace zk {

// What a pad slot's button says on a pad of that family ("A", "Cross",
// "ZL", "RS Up"); empty for a slot that does not exist.
const char* pad_control_label(int slot, PadFamily family);

}  // namespace zk

#pragma once
// [SECTION] Pads as keys
// The game tests keys only. Every pad is read as 22 slots (held or not), and
// each slot stands for a key code, a virtual code (a control with no key of
// its own) or nothing, by the hold the pad is in: 0 the ordinary hold, 1 and
// 2 a single Joy-Con held sideways for the Switch's two rotated screens.
// The tables are data so that they can be read at a glance and checked slot
// by slot.
#include <array>

#include "engine/core/input.h"

namespace zk {

// Key codes of the keys the game tests.
constexpr int kKeyCodeBackspace = 8, kKeyCodeEnter = 13;
constexpr int kKeyCodeArrowLeft = 37, kKeyCodeArrowUp = 38, kKeyCodeArrowRight = 39,
              kKeyCodeArrowDown = 40;
constexpr int kKeyCodeX = 88, kKeyCodeZ = 90;
constexpr int kKeyCodeNone = -1;
// The virtual codes that steer (the triggers and the shoulder buttons).
constexpr int kVirtualSteerLeft = -10001, kVirtualSteerRight = -10002;
constexpr int kVirtualSteerLeftShoulder = -10005, kVirtualSteerRightShoulder = -10006;

// The game's key of a key code; false for a code the game does not test.
bool key_for_code(int code, Key& out);
int code_for_key(Key k);  // kKeyCodeNone for a key without a code (F1...)

// The slots, in the order every pad is read.
enum PadSlot : int {
    kSlotDpadUp,
    kSlotDpadLeft,
    kSlotDpadRight,
    kSlotDpadDown,
    kSlotStart,       // Switch: +
    kSlotSelect,      // Switch: -
    kSlotFaceBottom,  // Switch: B
    kSlotFaceRight,   // Switch: A
    kSlotTriggerLeft,
    kSlotTriggerRight,
    kSlotFaceLeft,  // Switch: Y
    kSlotFaceTop,   // Switch: X
    kSlotShoulderLeft,
    kSlotShoulderRight,
    kSlotRightStickUp,
    kSlotRightStickLeft,
    kSlotRightStickRight,
    kSlotRightStickDown,
    kSlotLeftStickUp,
    kSlotLeftStickLeft,
    kSlotLeftStickRight,
    kSlotLeftStickDown,
    kPadSlots
};
constexpr int kPadHolds = 3;

// Sticks count as pushed from half way.
constexpr float kPadStickHalf = 0.5f;

// Whether one slot of a pad is held.
bool pad_slot_held(const PadState& pad, int slot);

// What a slot stands for under a hold: a key code (>= 0), a virtual code
// (-10001 to -10010) or kKeyCodeNone. Out-of-range holds or slots: none.
int pad_slot_code(int hold, int slot);
extern const std::array<std::array<int, kPadSlots>, kPadHolds> kPadMapping;

// True when any connected pad holds a slot that stands for `code` under
// `hold` (a key code or a virtual code).
bool pad_code_held(const InputFrame& in, int hold, int code);

// The keys the connected pads hold under `hold`: a key is held while any
// slot mapped to it is, so a d-pad and a stick pushed the same way are one
// key, let go when both are.
std::array<bool, kKeyCount> pad_keys_held(const InputFrame& in, int hold);

// The hold the pads are in: the ordinary hold, except on the Switch held in
// the hands (not docked) with a rotated screen (orientation 1 or 2).
int pad_hold_for(bool is_switch, bool handheld, int orientation);

}  // namespace zk

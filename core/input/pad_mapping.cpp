/*
 * Reads pads as keys in two steps: pad_slot_held tells whether a slot is physically pushed, and
 * the mapping table tells which code that slot stands for under a hold. pad_code_held and
 * pad_keys_held join the two over the connected pads, the first for one code, virtual ones
 * included, the second for the game's keys alone. The functions keep no state, so the caller
 * passes the hold in each time.
 */
#include "core/input/pad_mapping.h"

namespace zk {

namespace {

struct KeyCode {
    Key key;
    int code;
};
// Searched in both directions, by code and by key, so each key and each code may appear here once.
constexpr KeyCode kKeyCodes[] = {
    {Key::Left, kKeyCodeArrowLeft},
    {Key::Right, kKeyCodeArrowRight},
    {Key::Up, kKeyCodeArrowUp},
    {Key::Down, kKeyCodeArrowDown},
    {Key::Enter, kKeyCodeEnter},
    {Key::Z, kKeyCodeZ},
    {Key::X, kKeyCodeX},
    {Key::Backspace, kKeyCodeBackspace},
};

// One-letter names keep the table's columns narrow enough to compare slot by slot.
constexpr int N = kKeyCodeNone;
constexpr int L = kKeyCodeArrowLeft, U = kKeyCodeArrowUp, R = kKeyCodeArrowRight,
              D = kKeyCodeArrowDown, E = kKeyCodeEnter, Z = kKeyCodeZ, X = kKeyCodeX;

}  // namespace

// Rows are holds, columns slots in PadSlot order. Hold 1 is a Joy-Con turned
// so that its stick's up is the screen's right; hold 2 the other way round,
// where the d-pad's left and down buttons take confirm and back.
const std::array<std::array<int, kPadSlots>, kPadHolds> kPadMapping{{
    //  dpad U  L  R  D  Start Sel  B  A  ZL      ZR      Y       X       L       R
    //  rstick U      L       R       D       lstick U L  R  D
    {{U,      L,      R,      D,      E,      N,      Z,      X, -10001, -10002, -10003,
      -10004, -10005, -10006, -10007, -10008, -10009, -10010, U, L,      R,      D}},
    {{N, N, N, N, E, N, N, Z, N, N, N, X, N, N, R, U, D, L, N, N, N, N}},
    {{N, Z, N, X, N, E, N, N, N, N, N, N, N, N, N, N, N, N, L, D, U, R}},
}};

// Virtual codes and kKeyCodeNone are not in the list, so they return false and leave out
// untouched.
bool key_for_code(int code, Key& out) {
    for (const KeyCode& k : kKeyCodes)
        if (k.code == code) {
            out = k.key;
            return true;
        }
    return false;
}

int code_for_key(Key key) {
    for (const KeyCode& k : kKeyCodes)
        if (k.key == key) return k.code;
    return kKeyCodeNone;
}

// Sticks count from exactly half way, with up and left negative. A diagonal push can hold two
// slots: LeftX 0.6 with LeftY -0.6 holds both right and up.
bool pad_slot_held(const PadState& pad, int slot) {
    auto b = [&](PadButton pb) { return pad.buttons[size_t(pb)]; };
    auto a = [&](PadAxis ax) { return pad.axes[size_t(ax)]; };
    switch (slot) {
        case kSlotDpadUp:
            return b(PadButton::DpUp);
        case kSlotDpadLeft:
            return b(PadButton::DpLeft);
        case kSlotDpadRight:
            return b(PadButton::DpRight);
        case kSlotDpadDown:
            return b(PadButton::DpDown);
        case kSlotStart:
            return b(PadButton::Start);
        case kSlotSelect:
            return b(PadButton::Back);
        case kSlotFaceBottom:
            return b(PadButton::A);
        case kSlotFaceRight:
            return b(PadButton::B);
        case kSlotTriggerLeft:
            return b(PadButton::LT);
        case kSlotTriggerRight:
            return b(PadButton::RT);
        case kSlotFaceLeft:
            return b(PadButton::X);
        case kSlotFaceTop:
            return b(PadButton::Y);
        case kSlotShoulderLeft:
            return b(PadButton::LB);
        case kSlotShoulderRight:
            return b(PadButton::RB);
        case kSlotRightStickUp:
            return a(PadAxis::RightY) <= -kPadStickHalf;
        case kSlotRightStickLeft:
            return a(PadAxis::RightX) <= -kPadStickHalf;
        case kSlotRightStickRight:
            return a(PadAxis::RightX) >= kPadStickHalf;
        case kSlotRightStickDown:
            return a(PadAxis::RightY) >= kPadStickHalf;
        case kSlotLeftStickUp:
            return a(PadAxis::LeftY) <= -kPadStickHalf;
        case kSlotLeftStickLeft:
            return a(PadAxis::LeftX) <= -kPadStickHalf;
        case kSlotLeftStickRight:
            return a(PadAxis::LeftX) >= kPadStickHalf;
        case kSlotLeftStickDown:
            return a(PadAxis::LeftY) >= kPadStickHalf;
        default:
            return false;
    }
}

// Under hold 1, right stick up (slot 14) gives 39, the Right arrow; under hold 2, left stick up
// (slot 18) gives 37, the Left arrow.
int pad_slot_code(int hold, int slot) {
    if (hold < 0 || hold >= kPadHolds || slot < 0 || slot >= kPadSlots) return kKeyCodeNone;
    return kPadMapping[size_t(hold)][size_t(slot)];
}

bool pad_code_held(const InputFrame& in, int hold, int code) {
    // Empty slots carry kKeyCodeNone themselves, so without this line asking for it would match
    // whatever unmapped slot is held.
    if (code == kKeyCodeNone) return false;
    for (const PadState& pad : in.pads) {
        if (!pad.connected) continue;
        for (int s = 0; s < kPadSlots; ++s)
            if (pad_slot_code(hold, s) == code && pad_slot_held(pad, s)) return true;
    }
    return false;
}

std::array<bool, kKeyCount> pad_keys_held(const InputFrame& in, int hold) {
    std::array<bool, kKeyCount> out{};
    for (const PadState& pad : in.pads) {
        if (!pad.connected) continue;
        for (int s = 0; s < kPadSlots; ++s) {
            Key k;
            // The order of the test matters: k has a value only once key_for_code has returned
            // true.
            if (key_for_code(pad_slot_code(hold, s), k) && pad_slot_held(pad, s))
                out[size_t(k)] = true;
        }
    }
    return out;
}

// Orientations other than 1 and 2 fall back to hold 0, so the result is a valid row of the table.
int pad_hold_for(bool is_switch, bool handheld, int orientation) {
    if (!is_switch || !handheld) return 0;
    return orientation == 1 || orientation == 2 ? orientation : 0;
}

}  // namespace zk

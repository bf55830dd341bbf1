/*
 * Translates between the text names of keys, pad buttons and stick directions and their enum
 * values. Lookups by name scan a table for an exact, case-sensitive match, and a failed one
 * returns false with its output arguments untouched.
 */
#include "engine/core/input.h"

#include <string>

namespace zk {

namespace {
// Indexed by the enum's value, so the order must follow Key exactly; a missing entry would leave a
// null pointer at the end, which the comparison in key_from_name cannot take.
constexpr const char* kKeyNames[kKeyCount] = {
    "left", "right", "up", "down", "enter", "z",  "x",  "backspace", "escape", "f1",
    "f2",   "f3",    "f4", "f5",   "f6",    "f7", "f8", "f9",        "shift"};
constexpr const char* kPadNames[kPadButtonCount] = {
    "a",  "b",  "x",    "y",      "back",   "guide",   "start", "lstick", "rstick",
    "lb", "rb", "dpup", "dpdown", "dpleft", "dpright", "lt",    "rt"};

struct StickName {
    const char* name;
    PadAxis axis;
    // -1 is left or up, as stick y grows downward.
    int sign;
};
constexpr StickName kSticks[] = {
    {"lsleft", PadAxis::LeftX, -1},  {"lsright", PadAxis::LeftX, 1},
    {"lsup", PadAxis::LeftY, -1},    {"lsdown", PadAxis::LeftY, 1},
    {"rsleft", PadAxis::RightX, -1}, {"rsright", PadAxis::RightX, 1},
    {"rsup", PadAxis::RightY, -1},   {"rsdown", PadAxis::RightY, 1},
};
}  // namespace

bool key_from_name(std::string_view name, Key& out) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (name == kKeyNames[i]) {
            out = Key(i);
            return true;
        }
    }
    return false;
}

const char* key_name(Key k) {
    // Key is unsigned, so only the upper bound needs testing; Key::Count itself gives "?".
    return int(k) < kKeyCount ? kKeyNames[int(k)] : "?";
}

bool pad_button_from_name(std::string_view name, PadButton& out) {
    for (int i = 0; i < kPadButtonCount; ++i) {
        if (name == kPadNames[i]) {
            out = PadButton(i);
            return true;
        }
    }
    return false;
}

const char* pad_button_name(PadButton b) {
    return int(b) < kPadButtonCount ? kPadNames[int(b)] : "?";
}

bool pad_stick_from_name(std::string_view name, PadAxis& axis, int& sign) {
    for (const auto& s : kSticks) {
        if (name == s.name) {
            axis = s.axis;
            sign = s.sign;
            return true;
        }
    }
    return false;
}

}  // namespace zk

/*
 * Translates key numbers and pad slots to names and back through fixed tables. The key tables are
 * indexed by key number and built once, by the first lookup that needs them; a null entry marks a
 * number that is no known key. Lookups by name scan in number order. Bad input gives an empty
 * string or -1, so callers can pass unchecked values.
 */
#include "engine/core/key_codes.h"

#include <array>

namespace zk {

namespace {

struct KeyCodeName {
    int code;
    const char* name;   // the file's and the scripts' name
    const char* label;  // the key cap's
};

// In code order. Letters and digits are filled in below.
constexpr KeyCodeName kNamed[] = {
    {8, "backspace", "Bksp"},
    {9, "tab", "Tab"},
    {13, "enter", "Enter"},
    {16, "shift", "Shift"},
    {17, "ctrl", "Ctrl"},
    {18, "alt", "Alt"},
    {27, "escape", "Esc"},
    {32, "space", "Space"},
    {33, "pageup", "PgUp"},
    {34, "pagedown", "PgDn"},
    {35, "end", "End"},
    {36, "home", "Home"},
    {37, "left", "Left"},
    {38, "up", "Up"},
    {39, "right", "Right"},
    {40, "down", "Down"},
    {45, "insert", "Ins"},
    {46, "delete", "Del"},
    {96, "kp0", "Num 0"},
    {97, "kp1", "Num 1"},
    {98, "kp2", "Num 2"},
    {99, "kp3", "Num 3"},
    {100, "kp4", "Num 4"},
    {101, "kp5", "Num 5"},
    {102, "kp6", "Num 6"},
    {103, "kp7", "Num 7"},
    {104, "kp8", "Num 8"},
    {105, "kp9", "Num 9"},
    {106, "kpmultiply", "Num *"},
    {107, "kpplus", "Num +"},
    {109, "kpminus", "Num -"},
    {110, "kpperiod", "Num ."},
    {111, "kpdivide", "Num /"},
    {112, "f1", "F1"},
    {113, "f2", "F2"},
    {114, "f3", "F3"},
    {115, "f4", "F4"},
    {116, "f5", "F5"},
    {117, "f6", "F6"},
    {118, "f7", "F7"},
    {119, "f8", "F8"},
    {120, "f9", "F9"},
    {121, "f10", "F10"},
    {122, "f11", "F11"},
    {123, "f12", "F12"},
    {186, "semicolon", ";"},
    {187, "equals", "="},
    {188, "comma", ","},
    {189, "minus", "-"},
    {190, "period", "."},
    {191, "slash", "/"},
    {192, "backquote", "`"},
    {219, "leftbracket", "["},
    {220, "backslash", "\\"},
    {221, "rightbracket", "]"},
    {222, "quote", "'"},
};

struct Names {
    // The braces set every entry to null, which key_code_known() reads as an unknown key.
    std::array<const char*, kKeyCodeCount> name{};
    std::array<const char*, kKeyCodeCount> label{};
};

const Names& names() {
    static const Names n = [] {
        // The tables keep pointers into these buffers, so they must be static to outlive the
        // lambda. Static storage starts as zeros, so the character after each letter or digit
        // already ends the string.
        static char letters[26][2][2];
        static char digits[10][2];
        Names t;
        for (const KeyCodeName& k : kNamed) {
            t.name[size_t(k.code)] = k.name;
            t.label[size_t(k.code)] = k.label;
        }
        for (int i = 0; i < 26; ++i) {
            letters[i][0][0] = char('a' + i);
            letters[i][1][0] = char('A' + i);
            // With i = 23 this fills entry 88 with "x" and its label with "X".
            t.name[size_t(65 + i)] = letters[i][0];
            t.label[size_t(65 + i)] = letters[i][1];
        }
        for (int i = 0; i < 10; ++i) {
            digits[i][0] = char('0' + i);
            t.name[size_t(48 + i)] = digits[i];
            // A digit reads the same as name and label, so both share one buffer.
            t.label[size_t(48 + i)] = digits[i];
        }
        return t;
    }();
    return n;
}

// The position in this list is the slot number: "dpup" is 0, "start" 4 and "a" 6. Reordering it
// would change what pad_control_from_name() returns.
constexpr const char* kPadControls[kPadControlCount] = {
    "dpup",    "dpleft", "dpright", "dpdown", "start",   "back",   "a",    "b",
    "lt",      "rt",     "x",       "y",      "lb",      "rb",     "rsup", "rsleft",
    "rsright", "rsdown", "lsup",    "lsleft", "lsright", "lsdown",
};

}  // namespace

bool key_code_known(int code) {
    // The range test comes first because it guards the array index.
    return code >= 0 && code < kKeyCodeCount && names().name[size_t(code)] != nullptr;
}

const char* key_code_name(int code) {
    return key_code_known(code) ? names().name[size_t(code)] : "";
}

const char* key_code_label(int code) {
    return key_code_known(code) ? names().label[size_t(code)] : "";
}

int key_code_from_name(std::string_view name) {
    if (name.empty()) return -1;
    // The known test must precede the comparison: unknown entries are null, and comparing a
    // string_view with a null pointer is undefined.
    for (int c = 0; c < kKeyCodeCount; ++c)
        if (key_code_known(c) && name == names().name[size_t(c)]) return c;
    return -1;
}

const char* pad_control_name(int slot) {
    return slot >= 0 && slot < kPadControlCount ? kPadControls[slot] : "";
}

int pad_control_from_name(std::string_view name) {
    // The match is exact, so "A" or an empty name finds no slot.
    for (int s = 0; s < kPadControlCount; ++s)
        if (name == kPadControls[s]) return s;
    return -1;
}

}  // namespace zk

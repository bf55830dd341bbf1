#pragma once
// [SECTION] Key codes and pad control names
// Every key of a keyboard the game can tell apart, by a number: the game's
// own keys keep the numbers its input tables use (8 Backspace, 13 Enter,
// 37..40 the arrows, 88 X, 90 Z), and the rest follow the same scheme
// (65..90 the letters, 48..57 the digits, 112..123 F1..F12, ...). The
// platforms report every key they see by this number (InputFrame::codes),
// so a player can bind any of them; the names are what the preferences
// file and the input scripts write, and what the controls page shows.
//
// Pad controls are the 22 slots every pad is read as (the d-pad, Start,
// Select, the face buttons, the triggers and shoulders, the sticks pushed
// each way), named in slot order.
#include <string_view>

namespace zk {

constexpr int kKeyCodeCount = 256;
constexpr int kKeyCodeEscape = 27;

// True for a number that names a key the platforms can report.
bool key_code_known(int code);
// The lower-case name of a known key ("a", "space", "left", "f1"), "" else.
const char* key_code_name(int code);
// What a key cap says ("A", "Space", "Left"); "" for an unknown code.
const char* key_code_label(int code);
// The number of a key name; -1 for an unknown name.
int key_code_from_name(std::string_view name);

constexpr int kPadControlCount = 22;
// "dpup", "dpleft", ..., "lsdown"; "" out of range.
const char* pad_control_name(int slot);
int pad_control_from_name(std::string_view name);  // -1 for an unknown name

}  // namespace zk

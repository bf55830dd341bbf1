#pragma once
// [SECTION] The player's key and button bindings
// Eight jobs can be moved to other keys and buttons: the four directions,
// the two letters (Z confirms and X goes back, the other way round on the
// Switch), Enter (pause, and confirm in menus) and Back (Escape on the
// keyboard, Select on a pad). Each job has one key on the keyboard and one
// control on a pad; a key or control does one job at a time, so giving it
// to a job takes it from the job that had it.
//
// Some changes would leave the player no way out and are refused: steering
// left or right without a key, no key left that confirms (Enter or the
// confirm letter), or none that goes back (Back or the back letter). F1 to
// F12 stay the game's own keys, Escape always goes back (holding it resets
// every binding), and the left stick always steers and moves.
//
// Kept in the preferences file, one line a binding:
//
//     key_left = a
//     pad_confirm = y
//     key_pause = none
//
// A bad line keeps that binding's default; a set that would lock the player
// out, however the file came to say it, is replaced by the defaults.
#include <array>
#include <string>
#include <string_view>

namespace zk {

enum BindAction : int {
    kBindLeft,
    kBindRight,
    kBindUp,
    kBindDown,
    kBindConfirm,  // the Z key's job
    kBindCancel,   // the X key's job
    kBindPause,    // the Enter key's job
    kBindBack,     // the Backspace key's job (Escape)
    kBindActions
};
constexpr int kBindNone = -1;
// Pads: the left stick (slots 18 to 21) always steers; every other slot
// can be bound.
constexpr int kPadBindableSlots = 18;

struct InputBindings {
    std::array<int, kBindActions> keys{};  // key codes, kBindNone for none
    std::array<int, kBindActions> pad{};   // pad slots, kBindNone for none
    static InputBindings defaults();
    bool operator==(const InputBindings&) const = default;
};

// The job's name in the preferences file ("left", "confirm", ...).
const char* bind_action_name(int action);

// Why a binding was refused.
enum class BindRefusal : int {
    None = 0,
    UnknownControl,  // no key or control of that number
    ReservedKey,     // F1 to F12
    EscapeIsBack,    // Escape for another job, or Back off Escape
    LeftStickFixed,  // a left-stick direction on a pad
    NoLeft,          // nothing would steer left
    NoRight,         // nothing would steer right
    NoConfirm,       // nothing would confirm
    NoBack,          // nothing would go back
};

// Gives `control` (a key code, or a pad slot when `pad`) to `action`,
// taking it from any job that had it. `swapped`: the Switch's letters
// (X confirms, Z goes back). Refused changes leave `b` as it was.
BindRefusal bindings_set(InputBindings& b, bool pad, int action, int control, bool swapped);
// What keeps a whole set from being used, on one device (None: nothing).
BindRefusal bindings_check(const InputBindings& b, bool pad, bool swapped);

// [SECTION] the preferences file's lines

void bindings_write(const InputBindings& b, std::string& text);
// One line's name and value: false when the name is no binding's. A bad
// value leaves the binding as it was and says so in `problem`.
bool bindings_parse_line(InputBindings& b, std::string_view name, std::string_view value,
                         std::string& problem);
// After the whole file: a device whose set would lock the player out (on
// either platform's letters), or binds one key twice, goes back to its
// defaults. False, with the reason, when that happened.
bool bindings_settle(InputBindings& b, std::string& problem);

}  // namespace zk

#pragma once
// [SECTION] Input
// The platform hands the core one InputFrame per game frame: the state of
// every key, pad, the mouse and the touch points at that frame. "Just pressed"
// and "just released" are worked out here from the previous and the current
// frame, so the simulation never asks the OS anything.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/key_codes.h"

namespace zk {

enum class Key : uint8_t {
    Left,
    Right,
    Up,
    Down,
    Enter,
    Z,
    X,
    Backspace,
    Escape,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    Shift,  // the left Shift key only: a held guide on the result screen
    Count
};
constexpr int kKeyCount = int(Key::Count);

enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LB,
    RB,
    DpUp,
    DpDown,
    DpLeft,
    DpRight,
    LT,
    RT,
    Count
};
constexpr int kPadButtonCount = int(PadButton::Count);

enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
constexpr int kPadAxisCount = int(PadAxis::Count);

constexpr int kMaxPads = 4;
constexpr int kMaxTouches = 5;

// Which maker's button marks a pad carries, for the on-screen guides only
// (its buttons are read by position whatever the marks).
enum class PadFamily : uint8_t { Standard, PlayStation, Nintendo };

struct PadState {
    bool connected = false;
    std::array<bool, kPadButtonCount> buttons{};
    std::array<float, kPadAxisCount> axes{};  // sticks -1..1 (y down), triggers 0..1
    PadFamily family = PadFamily::Standard;
};

struct TouchPoint {
    bool down = false;
    float x = 0, y = 0;  // display pixels
};

struct InputFrame {
    std::array<bool, kKeyCount> keys{};
    std::array<PadState, kMaxPads> pads{};
    float mouse_x = 0, mouse_y = 0;  // display pixels
    bool mouse_left = false, mouse_right = false;
    std::array<TouchPoint, kMaxTouches> touches{};
    bool suspended = false;  // the app is in the background (phones)
    // Every keyboard key held, by key code (engine/core/key_codes.h): what
    // the player's own key bindings are read from. The game's keys above
    // are these keys as the bindings make them; a platform that reports
    // only the game's keys leaves this empty.
    std::array<bool, kKeyCodeCount> codes{};
};

// Current and previous frame, with edge tests.
class InputState {
  public:
    void advance(const InputFrame& next) {
        prev_ = cur_;
        cur_ = next;
    }
    const InputFrame& current() const { return cur_; }
    const InputFrame& previous() const { return prev_; }

    bool key_down(Key k) const { return cur_.keys[int(k)]; }
    bool key_pressed(Key k) const { return cur_.keys[int(k)] && !prev_.keys[int(k)]; }
    bool key_released(Key k) const { return !cur_.keys[int(k)] && prev_.keys[int(k)]; }

    bool pad_down(int pad, PadButton b) const {
        return pad >= 0 && pad < kMaxPads && cur_.pads[pad].buttons[int(b)];
    }
    bool pad_pressed(int pad, PadButton b) const {
        return pad_down(pad, b) && !prev_.pads[pad].buttons[int(b)];
    }
    bool pad_released(int pad, PadButton b) const {
        return pad >= 0 && pad < kMaxPads && !cur_.pads[pad].buttons[int(b)] &&
               prev_.pads[pad].buttons[int(b)];
    }
    float pad_axis(int pad, PadAxis a) const {
        return pad >= 0 && pad < kMaxPads ? cur_.pads[pad].axes[int(a)] : 0.0f;
    }

  private:
    InputFrame cur_{};
    InputFrame prev_{};
};

// Script and tool names of keys ("left", "f1"), pad buttons ("a", "dpleft")
// and pad stick directions ("lsleft"). Return false for an unknown name.
bool key_from_name(std::string_view name, Key& out);
const char* key_name(Key k);
bool pad_button_from_name(std::string_view name, PadButton& out);
const char* pad_button_name(PadButton b);
// Stick directions: "lsleft" gives axis LeftX with sign -1, and so on.
bool pad_stick_from_name(std::string_view name, PadAxis& axis, int& sign);

}  // namespace zk

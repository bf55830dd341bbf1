#pragma once
// Input scripts for the headless platform: one event per line,
//   FRAME KEY down|up
// with `#` starting a comment. KEY is a key name (left right up down enter z
// x backspace escape f1..f9), key:NAME for any key by its key-code name
// (key:a, key:space, key:f12; engine/core/key_codes.h), pad:BUTTON (pad:a,
// pad:dpleft, pad:lsleft, ...) or touch:N:X:Y (touch point N at display
// pixel X, Y). An event at frame F is part of the input that frame F sees.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace zk {

struct InputEvent {
    uint64_t frame = 0;
    enum class Type { Key, PadButton, PadStick, Touch, KeyCode } type = Type::Key;
    Key key = Key::Left;
    PadButton button = PadButton::A;
    PadAxis axis = PadAxis::LeftX;
    int sign = 0;   // stick direction
    int touch = 0;  // touch point index
    int code = 0;   // key code (KeyCode)
    float tx = 0, ty = 0;
    bool down = true;
};

class InputScript {
  public:
    // Parses a whole script; on the first bad line returns false with
    // "line N: ..." in `error`.
    bool parse(std::string_view text, std::string& error);
    void add(const InputEvent& e) { events_.push_back(e); }
    // The input state at `frame`: all events up to and including that frame
    // applied in order. Call with increasing frames.
    InputFrame frame(uint64_t frame);
    const std::vector<InputEvent>& events() const { return events_; }

  private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
    InputFrame state_{};
};

}  // namespace zk

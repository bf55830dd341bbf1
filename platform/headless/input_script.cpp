/*
 * Turns script text into input events and plays them back as input state. Parsing collects the
 * events and sorts them by frame; playback walks the sorted list with a cursor that moves only
 * forward and applies each event to one kept state, so a key stays down until a later event lifts
 * it. A script therefore has to be parsed before playback starts, and playback cannot go back to
 * an earlier frame.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace zk {

namespace {
// The words are views into `s` and live only as long as its text. Runs of blanks give no empty
// words, and the carriage return of a CRLF line counts as a blank.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool parse_uint(std::string_view s, uint64_t& out) {
    // At most 18 digits keep the value below 10^18, so the sum in `v` cannot overflow 64 bits.
    if (s.empty() || s.size() > 18) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    out = v;
    return true;
}

bool parse_float(std::string_view s, float& out) {
    // strtof needs a terminated string, which a view into the script is not.
    std::string t(s);
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtof(t.c_str(), &end);
    // strtof also reads "nan" and "inf"; a touch is always somewhere.
    return end && *end == 0 && std::isfinite(out);
}
}  // namespace

bool InputScript::parse(std::string_view text, std::string& error) {
    int line_no = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // A last line without a newline runs to the end of the text; `pos` then lands one past it
        // and the loop ends.
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line_no) + ": " + why;
            return false;
        };
        if (w.size() != 3) return fail("expected FRAME KEY down|up");
        InputEvent e;
        if (!parse_uint(w[0], e.frame)) return fail("bad frame number '" + std::string(w[0]) + "'");
        if (w[2] == "down")
            e.down = true;
        else if (w[2] == "up")
            e.down = false;
        else
            return fail("expected down or up, got '" + std::string(w[2]) + "'");
        std::string_view k = w[1];
        if (k.rfind("pad:", 0) == 0) {
            std::string_view b = k.substr(4);
            if (pad_button_from_name(b, e.button)) {
                e.type = InputEvent::Type::PadButton;
            } else if (pad_stick_from_name(b, e.axis, e.sign)) {
                e.type = InputEvent::Type::PadStick;
            } else {
                return fail("unknown pad button '" + std::string(b) + "'");
            }
        } else if (k.rfind("key:", 0) == 0) {
            e.code = key_code_from_name(k.substr(4));
            if (e.code < 0) return fail("unknown key code name '" + std::string(k.substr(4)) + "'");
            e.type = InputEvent::Type::KeyCode;
        } else if (k.rfind("touch:", 0) == 0) {
            // touch:N:X:Y
            std::string_view rest = k.substr(6);
            size_t c1 = rest.find(':');
            // With no first colon `c2` becomes npos too, so one test below covers both. For
            // "0:10:20" `c1` is 1 and `c2` is 4, giving N "0", X "10" and Y "20"; a further colon
            // would end up in Y and fail there as a number.
            size_t c2 = c1 == std::string_view::npos ? c1 : rest.find(':', c1 + 1);
            uint64_t n = 0;
            if (c2 == std::string_view::npos || !parse_uint(rest.substr(0, c1), n) ||
                n >= uint64_t(kMaxTouches) ||
                !parse_float(rest.substr(c1 + 1, c2 - c1 - 1), e.tx) ||
                !parse_float(rest.substr(c2 + 1), e.ty))
                return fail("touch events are touch:N:X:Y with N from 0 to " +
                            std::to_string(kMaxTouches - 1));
            e.type = InputEvent::Type::Touch;
            e.touch = int(n);
        } else {
            if (!key_from_name(k, e.key)) return fail("unknown key '" + std::string(k) + "'");
            e.type = InputEvent::Type::Key;
        }
        events_.push_back(e);
    }
    // Stable, so events of the same frame keep their script order: "10 z down" followed by "10 z
    // up" leaves z up at frame 10.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

InputFrame InputScript::frame(uint64_t frame) {
    // Catches up over skipped frames: asking for frame 5 after frame 2 applies the events of 3, 4
    // and 5 and returns just the end result.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const InputEvent& e = events_[next_++];
        PadState& pad = state_.pads[0];
        switch (e.type) {
            case InputEvent::Type::Key:
                state_.keys[int(e.key)] = e.down;
                break;
            case InputEvent::Type::KeyCode:
                state_.codes[size_t(e.code)] = e.down;
                break;
            case InputEvent::Type::PadButton:
                pad.connected = true;
                pad.buttons[int(e.button)] = e.down;
                // A trigger is a button and an axis at once; both change together, so code that
                // reads either one sees the same press.
                if (e.button == PadButton::LT)
                    pad.axes[int(PadAxis::TriggerLeft)] = e.down ? 1.f : 0.f;
                if (e.button == PadButton::RT)
                    pad.axes[int(PadAxis::TriggerRight)] = e.down ? 1.f : 0.f;
                break;
            case InputEvent::Type::PadStick:
                pad.connected = true;
                pad.axes[int(e.axis)] = e.down ? float(e.sign) : 0.f;
                break;
            case InputEvent::Type::Touch: {
                TouchPoint& t = state_.touches[e.touch];
                t.down = e.down;
                // An up event carries a position as well, so lifting a finger can also move its
                // point.
                t.x = e.tx;
                t.y = e.ty;
                if (e.touch == 0) {  // the first finger also moves the mouse, as phones do
                    state_.mouse_x = e.tx;
                    state_.mouse_y = e.ty;
                    state_.mouse_left = e.down;
                }
                break;
            }
        }
    }
    return state_;
}

}  // namespace zk

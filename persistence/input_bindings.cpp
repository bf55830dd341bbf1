/*
 * Keeps which key or pad control does each job and decides whether a set can be used. The rules
 * sit in bindings_check: bindings_set tries a change on a copy and keeps it only if the check
 * passes, and bindings_settle puts a device whose set fails back to its defaults.
 * bindings_parse_line stores a value without that check, so bindings_settle has to run after the
 * last line.
 */
#include "persistence/input_bindings.h"

#include <algorithm>

#include "engine/core/key_codes.h"

namespace zk {

namespace {

// Indexed by BindAction, so the order must match the enum. The preferences file holds these words,
// and a changed one would no longer match lines already saved.
constexpr const char* kActionNames[kBindActions] = {"left",    "right",  "up",    "down",
                                                    "confirm", "cancel", "pause", "back"};
constexpr int kF1 = 112, kF12 = 123;

bool bound(const std::array<int, kBindActions>& a, int action) {
    return a[size_t(action)] != kBindNone;
}

// Asks only whether the control exists; bindings_check turns down F1 to F12 and the left stick
// with reasons of their own.
bool control_ok(bool pad, int c) {
    return pad ? c >= 0 && c < kPadControlCount : key_code_known(c);
}

}  // namespace

InputBindings InputBindings::defaults() {
    InputBindings b;
    // The arrows, Z, X, Enter and Escape; the d-pad, the south and east
    // face buttons, Start and Select (slots as core/input/pad_mapping.h).
    b.keys = {37, 39, 38, 40, 90, 88, 13, kKeyCodeEscape};
    b.pad = {1, 2, 0, 3, 6, 7, 4, 5};
    return b;
}

const char* bind_action_name(int action) {
    return action >= 0 && action < kBindActions ? kActionNames[action] : "";
}

BindRefusal bindings_check(const InputBindings& b, bool pad, bool swapped) {
    const auto& a = pad ? b.pad : b.keys;
    for (int i = 0; i < kBindActions; ++i) {
        const int c = a[size_t(i)];
        if (c == kBindNone) continue;
        if (!control_ok(pad, c)) return BindRefusal::UnknownControl;
        if (pad && c >= kPadBindableSlots) return BindRefusal::LeftStickFixed;
        if (!pad && c >= kF1 && c <= kF12) return BindRefusal::ReservedKey;
        // Works both ways: Escape on another job fails, and so does Back on another key. An
        // unbound Back skips this loop and is caught just after it.
        if (!pad && (c == kKeyCodeEscape) != (i == kBindBack)) return BindRefusal::EscapeIsBack;
        for (int j = 0; j < i; ++j)
            if (a[size_t(j)] == c) return BindRefusal::UnknownControl;
    }
    if (!pad && a[kBindBack] != kKeyCodeEscape) return BindRefusal::EscapeIsBack;
    const int confirm_letter = swapped ? kBindCancel : kBindConfirm;
    const int back_letter = swapped ? kBindConfirm : kBindCancel;
    if (!bound(a, kBindLeft)) return BindRefusal::NoLeft;
    if (!bound(a, kBindRight)) return BindRefusal::NoRight;
    // Either one is enough: with Enter unbound, the confirm letter must have a key.
    if (!bound(a, kBindPause) && !bound(a, confirm_letter)) return BindRefusal::NoConfirm;
    if (!bound(a, kBindBack) && !bound(a, back_letter)) return BindRefusal::NoBack;
    return BindRefusal::None;
}

BindRefusal bindings_set(InputBindings& b, bool pad, int action, int control, bool swapped) {
    if (action < 0 || action >= kBindActions) return BindRefusal::UnknownControl;
    if (control != kBindNone && !control_ok(pad, control)) return BindRefusal::UnknownControl;
    InputBindings next = b;
    auto& a = pad ? next.pad : next.keys;
    // Cleared before the new control is set, or the check would find it twice. Giving 90 to left
    // on the default keys unbinds confirm, which still passes because Enter confirms.
    if (control != kBindNone)
        for (int& other : a)
            if (other == control) other = kBindNone;
    a[size_t(action)] = control;
    const BindRefusal why = bindings_check(next, pad, swapped);
    if (why == BindRefusal::None) b = next;
    return why;
}

void bindings_write(const InputBindings& b, std::string& text) {
    for (int pad = 0; pad < 2; ++pad)
        for (int i = 0; i < kBindActions; ++i) {
            const int c = (pad ? b.pad : b.keys)[size_t(i)];
            const char* v = c == kBindNone ? "none" : pad ? pad_control_name(c) : key_code_name(c);
            text += std::string(pad ? "pad_" : "key_") + kActionNames[i] + " = " + v + "\n";
        }
}

bool bindings_parse_line(InputBindings& b, std::string_view name, std::string_view value,
                         std::string& problem) {
    problem.clear();
    const bool pad = name.rfind("pad_", 0) == 0;
    if (!pad && name.rfind("key_", 0) != 0) return false;
    const std::string_view job = name.substr(4);
    int action = -1;
    for (int i = 0; i < kBindActions; ++i)
        if (job == kActionNames[i]) action = i;
    if (action < 0) return false;
    const int c = value == "none" ? kBindNone
                  : pad           ? pad_control_from_name(value)
                                  : key_code_from_name(value);
    // kBindNone is negative too, so "none" is told apart by its text.
    if (value != "none" && c < 0) {
        problem = "bad value '" + std::string(value) + "' for " + std::string(name);
        // True although the value was refused: the name is a binding's, and the caller must not
        // look it up elsewhere.
        return true;
    }
    (pad ? b.pad : b.keys)[size_t(action)] = c;
    return true;
}

bool bindings_settle(InputBindings& b, std::string& problem) {
    problem.clear();
    const InputBindings d = InputBindings::defaults();
    for (int pad = 0; pad < 2; ++pad) {
        bool ok = true;
        // Both letter orders must pass. With Enter and X unbound, Z confirms in the usual order,
        // but nothing does once swapped.
        for (bool swapped : {false, true})
            ok = ok && bindings_check(b, pad != 0, swapped) == BindRefusal::None;
        if (ok) continue;
        (pad ? b.pad : b.keys) = pad ? d.pad : d.keys;
        if (!problem.empty()) problem += "; ";
        problem += std::string(pad ? "pad" : "key") +
                   " bindings would leave no way to steer, confirm or go back: defaults used";
    }
    return problem.empty();
}

}  // namespace zk

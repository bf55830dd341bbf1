#pragma once
// [SECTION] Held states between two game frames
// Events arrive between frames, and the game samples one state per frame. A
// press that is let go again before the next frame (a quick tap on a fast
// keyboard, a touch that lasts a few milliseconds) would fall between two
// samples; it is held for the one frame that follows instead, so the game
// sees every press exactly once.
#include <array>
#include <cstdint>

#include "engine/core/input.h"

namespace zk {

// Keys by physical key: a key is released by the same physical key that
// pressed it, even if the layout changed in between, and two keys bound to
// one game key (Return and keypad Enter) release it only when both are up.
template <int kPhysical>
class KeyTracker {
  public:
    KeyTracker() { held_.fill(-1); }
    void press(int physical, Key k) {
        if (physical < 0 || physical >= kPhysical) return;
        held_[physical] = int8_t(k);
        latched_[int(k)] = true;
    }
    void release(int physical) {
        if (physical < 0 || physical >= kPhysical) return;
        held_[physical] = -1;
    }
    // Everything up, nothing owed (the window lost the keyboard).
    void release_all() {
        held_.fill(-1);
        latched_.fill(false);
    }
    // The state for the next frame.
    std::array<bool, kKeyCount> sample() {
        std::array<bool, kKeyCount> out = latched_;
        for (int8_t k : held_)
            if (k >= 0) out[k] = true;
        latched_.fill(false);
        return out;
    }

  private:
    std::array<int8_t, kPhysical> held_{};  // game key held by each physical key, -1 none
    std::array<bool, kKeyCount> latched_{};
};

// A set of buttons (mouse, one pad) with the same one-frame hold of a tap.
template <int kCount>
class ButtonLatch {
  public:
    void press(int i) {
        if (i < 0 || i >= kCount) return;
        held_[i] = true;
        latched_[i] = true;
    }
    void release(int i) {
        if (i >= 0 && i < kCount) held_[i] = false;
    }
    // A press seen only as an event, its held state read elsewhere: owed to
    // the next frame alone.
    void tap(int i) {
        if (i >= 0 && i < kCount) latched_[i] = true;
    }
    void release_all() {
        held_.fill(false);
        latched_.fill(false);
    }
    bool held(int i) const { return i >= 0 && i < kCount && held_[i]; }
    std::array<bool, kCount> sample() {
        std::array<bool, kCount> out{};
        for (int i = 0; i < kCount; ++i)
            out[i] = held_[i] || latched_[i];
        latched_.fill(false);
        return out;
    }

  private:
    std::array<bool, kCount> held_{};
    std::array<bool, kCount> latched_{};
};

// Fingers on the screen in kMaxTouches slots. A finger keeps its slot from
// touch to lift; a sixth finger is ignored until a slot frees up.
class TouchSlots {
  public:
    // False when every slot is taken.
    bool down(int64_t finger, float x, float y) {
        Slot* s = find(finger);
        if (!s)
            for (Slot& f : slots_)
                if (!f.active) {
                    s = &f;
                    break;
                }
        if (!s) return false;
        *s = Slot{true, finger, x, y, false, false};
        return true;
    }
    void move(int64_t finger, float x, float y) {
        if (Slot* s = find(finger)) {
            s->x = x;
            s->y = y;
        }
    }
    void up(int64_t finger, float x, float y) {
        Slot* s = find(finger);
        if (!s) return;
        s->x = x;
        s->y = y;
        // A finger the game has not yet seen down stays down for one frame.
        if (s->seen)
            s->active = false;
        else
            s->lifting = true;
    }
    void release_all() { slots_ = {}; }
    int active() const {
        int n = 0;
        for (const Slot& s : slots_)
            n += s.active;
        return n;
    }
    std::array<TouchPoint, kMaxTouches> sample() {
        std::array<TouchPoint, kMaxTouches> out{};
        for (int i = 0; i < kMaxTouches; ++i) {
            Slot& s = slots_[i];
            out[i] = TouchPoint{s.active, s.x, s.y};
            if (s.lifting) s.active = false;
            s.seen = true;
        }
        return out;
    }

  private:
    struct Slot {
        bool active = false;
        int64_t finger = 0;
        float x = 0, y = 0;    // display pixels
        bool seen = false;     // sampled down at least once
        bool lifting = false;  // lifted before it was seen
    };
    Slot* find(int64_t finger) {
        for (Slot& s : slots_)
            if (s.active && s.finger == finger) return &s;
        return nullptr;
    }
    std::array<Slot, kMaxTouches> slots_{};
};

}  // namespace zk

#pragma once
// What the menus read of the input: the arrow keys, the confirm keys and the
// back keys, the way every platform gives them, and the pointer (the mouse,
// or the first touch) in room pixels.
//
// A pad reaches the menus as these keys: the d-pad or the left stick pushed
// halfway is an arrow, the south face button is Z, the east one X, Start is
// Enter and Back (Select) is Backspace. The confirm letter and the back
// letter swap on the Switch:
//
//   Switch      confirm Enter, X    back Backspace, Z
//   elsewhere   confirm Enter, Z    back Backspace (Escape), X
#include "core/game.h"
#include "engine/core/input.h"

namespace zk {

// The platform kinds, from the globals.
bool ui_is_phone(const Globals& g);
bool ui_is_switch(const Globals& g);

// A menu key held in this frame or the previous one, with the pad's buttons
// and stick folded in. Only the arrow keys, Enter, Z, X and Backspace mean
// anything here.
bool ui_key_held(const InputFrame& in, Key k);
inline bool ui_key_down(const InputState& in, Key k) {
    return ui_key_held(in.current(), k);
}
inline bool ui_key_pressed(const InputState& in, Key k) {
    return ui_key_held(in.current(), k) && !ui_key_held(in.previous(), k);
}

// The confirm keys and the back letter of this platform.
Key ui_confirm_letter(const Globals& g);
Key ui_back_letter(const Globals& g);
bool ui_confirm_down(const Globals& g, const InputState& in);
bool ui_confirm_pressed(const Globals& g, const InputState& in);

// The pointer: the mouse, or the first touch point that is down (phones).
struct Pointer {
    double x = 0, y = 0;  // room px
    bool down = false;    // the left button, or a touch
};
Pointer ui_pointer(Game& g, const InputFrame& in);
inline Pointer ui_pointer_now(Game& g) {
    return ui_pointer(g, g.world.input.current());
}
inline Pointer ui_pointer_before(Game& g) {
    return ui_pointer(g, g.world.input.previous());
}

// Display pixels to view pixels: the view as large as fits, centred.
void ui_display_to_view(double dx, double dy, int display_w, int display_h, int view_w, int view_h,
                        double& vx, double& vy);

}  // namespace zk

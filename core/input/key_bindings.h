#pragma once
// [SECTION] The player's bindings at the start of every frame
// Before anything of a frame runs (and before the frame is recorded), the
// keys and pad buttons the platform reports are turned into the game's keys
// and pad layout by the player's bindings (persistence/input_bindings.h):
// the frame then reads as if the player had pressed the default keys, so
// the menus, the hero and the replays know nothing of bindings. With the
// default bindings the frame goes through untouched.
//
// Holding Escape, or Start and Select together on a pad, for two seconds
// on any screen puts every binding back to its default and saves that: the
// way out for a player who bound himself into a corner. A bar at the top of
// the view fills while it is held.
#include "engine/core/input.h"
#include "persistence/input_bindings.h"

namespace zk {

class Game;
class Renderer;

// The frames of the reset hold, and when its bar shows.
constexpr int kBindingsResetFrames = 120;
constexpr int kBindingsResetShowFrom = 20;
constexpr int kBindingsResetNoticeFrames = 120;

// What the bindings keep from frame to frame (Game::bindings_state).
struct BindingsState {
    InputFrame physical{};         // this frame's input as the platform gave it
    InputFrame physical_before{};  // the frame before's
    int reset_held = 0;            // frames the reset has been held
    bool reset_released = true;    // let go since the last reset
    int reset_notice = 0;          // frames left of the "reset" line
    // Off while a replay plays: its records hold the game's keys already.
    bool live = true;
};

// Whether the platform reports key `code` held in `in` (its code, or the
// game's own key of that code).
bool physical_key_held(const InputFrame& in, int code);
// The game's input made from the platform's by `b`.
InputFrame bindings_apply(const InputBindings& b, const InputFrame& physical);

// The frame's work: remembers the physical input, runs the reset hold and
// rewrites `in` by the player's bindings. Called by Game::frame first.
void bindings_frame(Game& g, InputFrame& in);
// The reset hold's bar and notice over the finished view.
void bindings_draw(Game& g, Renderer& r);

}  // namespace zk

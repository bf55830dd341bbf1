#pragma once
// The screen mode and objGlobal, the entity that lives for the whole run and
// does the per-frame work of input and display.
#include "core/game.h"

namespace zk {

// Lives for the whole run, from the first screen-mode refresh on. Its begin
// step is the first of every frame's begin steps that touch the game state.
class objGlobal : public Instance {
    ZK_KIND_BODY(objGlobal)

  public:
    void on_create() override;
    // The gamepad mapping comes first; then every protected value is masked
    // anew, so no value stays at one place in memory from frame to frame.
    void on_begin_step() override;
};

// Applies global.screen_mode: the 288 x 360 view, the platform's window or
// full screen. The first call spawns objGlobal.
void screen_mode_refresh(Game& g);

}  // namespace zk

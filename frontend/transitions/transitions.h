#pragma once
// The room changes of the game, hidden behind short full-view animations.
//
// Each transition goes to its target room in the middle of its animation and
// lives on (persistent) through the change to finish in the new room. They
// draw in room space over the view, placing themselves from the view every
// frame. The game flow reaches them through Game::transition_start, which
// this layer installs into every game:
//
//   kFadeInterface  objFadeInterface, the closing doors, depth -100
//   kFadeNextDoor   objFadeNextDoor, the black band, depth -100
//   kFadeDoor       objFadeNextDoor below the HUD, depth -89
//
// objFadeWhite (a white flash that fades) and objFoFiWhite (white in, the next
// room, white out; placed by rooms) are made by their users directly.
#include "core/game.h"
#include "engine/core/instance.h"

namespace zk {

// [SECTION] The closing doors

class objFadeInterface : public Instance {
    ZK_KIND_BODY(objFadeInterface)
  public:
    static constexpr int kDepth = -100;
    static constexpr int kChangeFrames = 80;                     // frames until the room changes
    static constexpr double kStep = 0.033;                       // animate a frame
    static constexpr double kTileWidth = 80, kTileHeight = 144;  // px, one door tile
    static constexpr double kOverhang = 24;  // px the open halves stand beyond the view
    static constexpr int kClosing = 1, kShut = 0, kOpening = 2;

    int target_room = -1;  // set by whoever makes it, right after
    double animate = 0;    // 0 open, 1 shut
    int state = kClosing;
    int enabled = 1;  // 1: the grey title shows on the shut doors
    int played_start = 0, played_close = 0, played_open = 0;

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    // How far the halves stand apart: 1 just outside the view, 0 met.
    double opening() const;
    // The grey title's opacity on the doors.
    double title_alpha() const;
    ZK_FIELDS(objFadeInterface, target_room, animate, state, enabled, played_start, played_close,
              played_open);
};

// [SECTION] The black band

class objFadeNextDoor : public Instance {
    ZK_KIND_BODY(objFadeNextDoor)
  public:
    static constexpr int kDepth = -100;
    static constexpr int kDoorDepth = -89;  // a door taken: below the HUD
    static constexpr double kStep = 0.02;

    int target_room = -1;
    double animate = 0;
    int moved = 0;  // 1 once the room has changed

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objFadeNextDoor, target_room, animate, moved);
};

// [SECTION] The white fades

// A white flash over the view that fades out in about 21 frames.
class objFadeWhite : public Instance {
    ZK_KIND_BODY(objFadeWhite)
  public:
    static constexpr int kDepth = -100;
    static constexpr double kStep = 0.05;

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
};

// Placed by a room: the view goes white, stays white while the next room of
// the order starts, then clears.
class objFoFiWhite : public Instance {
    ZK_KIND_BODY(objFoFiWhite)
  public:
    static constexpr double kStep = 0.05;

    int alphaon = 0;  // 0 rising, 1 falling
    int is_next = 1;  // 1: go on to the next room when the fall passes next_phase_limit
    double next_phase_limit = 1;
    double increase_limit = 2;

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objFoFiWhite, alphaon, is_next, next_phase_limit, increase_limit);
};

// Draws a 32-px white square stretched over the view with 8 px to spare on
// every side, at the renderer's current opacity (the two white fades).
void draw_white_over_view(Game& g, Renderer& r, double alpha);

// Makes the transition for a game-flow room change: the kind the fade asks
// for, at its depth, aimed at `room`. False for kFadeNone or an unknown fade.
bool transition_make(Game& g, int fade, int room);

}  // namespace zk

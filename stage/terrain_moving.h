#pragma once
// Terrain that does something: floors that switch on and off, floors that
// travel and the spawners that send them, the rail a moving part runs on,
// and the rising floor under the rising spikes. The flip floor and the
// travelling floor are one-way floors (objFloor's family), so the movement
// routines carry the hero on them from above while they show frame 0; the
// rising floor is a wall that movement meets through RoleRisingFloor.
#include "core/state_key.h"
#include "engine/core/instance.h"
#include "physics/movement.h"
#include "physics/terrain.h"

namespace zk {

class objCoreP;
class objCoreTrigger;
class objFountain;
class objSpring;
class objSign;
class objTorch;

// [SECTION] Flip floor
// Solid (frame 0) and passable (frame 1) by turns, 180 frames each. Its
// creation flips it at once, so a floor its room leaves alone starts
// passable; a room sets `frame` and `timer0` to make groups alternate.
class objFlipFloor : public objFloor {
    ZK_KIND_BODY(objFlipFloor)
  public:
    static constexpr int kFlipFrames = 180;
    static void describe(KindSetup<objFlipFloor>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    // Shows the other frame and sets the next flip.
    void flip();
    bool solid() const { return one_way_floor_solid(*this); }
    // For a search over moments of play: solid or not, and how long until
    // it flips, in 10-frame steps.
    void on_state_key(StateKeyQuery& q);
};

// [SECTION] Travelling floor
// A one-way floor two cells wide (its art's width, narrowed like every
// floor) that moves by automatic motion. It fades in, turns back at
// reversal markers and, while it moves, at solids; an end marker makes it
// fade out and go. It turns once a frame, however many markers and solids
// it touches. An active core trigger under it gives it the trigger's
// speed. A fading floor still carries the hero until it is gone.
class objMovingFloor : public objFloor {
    ZK_KIND_BODY(objMovingFloor)
  public:
    static constexpr int kCells = 2;
    static constexpr double kFade = 0.05;  // opacity per frame, in and out
    int isDestroy = 0;                     // 1 once it touched an end marker
    int64_t turned_frame = -1;             // the frame it last turned back in

    static void describe(KindSetup<objMovingFloor>& k);
    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    bool moving() const { return hspeed != 0 || vspeed != 0; }
    void reverse();
    void touch_marker(Instance&) { reverse(); }
    void touch_solid(Instance&);
    void touch_end(Instance&) { isDestroy = 1; }
    void touch_trigger(objCoreTrigger& t);
    void on_state_key(StateKeyQuery& q);
    ZK_FIELDS(objMovingFloor, isDestroy);
};

// Invisible: sends a travelling floor from its own position every `delay`
// frames, with velocity (hsp, vsp), faded out to start with. The first comes
// `delay` frames (as it stands at creation, 60) after creation unless the
// room sets timer 0.
class objMovingFloorCreater : public Instance {
    ZK_KIND_BODY(objMovingFloorCreater)
  public:
    int delay = 60;  // frames between two floors
    double hsp = 0;  // px/frame given to each floor
    double vsp = 0;
    double spd = 0;  // speed set before hsp and vsp, which then decide alone

    static void describe(KindSetup<objMovingFloorCreater>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override {}
    objMovingFloor* spawn();
    void on_state_key(StateKeyQuery& q);
    ZK_FIELDS(objMovingFloorCreater, delay, hsp, vsp, spd);
};

// [SECTION] Rail
// Decoration: the rail a moving part runs on. Its room picks the piece with
// `frame` (0 left end, 1 middle, 2 right end); it never animates.
class objRailHorizontal : public Instance {
    ZK_KIND_BODY(objRailHorizontal)
  public:
    static constexpr int kDepth = 10;  // behind what runs on it
    void on_create() override;
};

// [SECTION] Rising floor
// The wall under the rising spikes, made and carried by them: as wide as the
// room, its top 20 px below their line, and reaching down past the room's
// bottom so nothing it passes over is missed. The movement routines lift
// every hero-like mover whose feet are below its top onto it, and the hero
// is crushed landing on it under a wall. It swallows the stage objects it
// touches, each in a puff of smoke: fountains and cores at their position,
// springs and signs at their centre, torches at their position. It draws
// nothing: the spikes draw it.
class objBottomWall : public objSolidParent {
    ZK_KIND_BODY(objBottomWall)
  public:
    static void describe(KindSetup<objBottomWall>& k);
    void on_create() override;
    void on_draw(Renderer& r) override {}
    // Puts its top at `top` and stretches it over the room below.
    void place(double top);
    void touch_core(objCoreP& core);
    void touch_fountain(objFountain& f);
    void touch_spring(objSpring& s);
    void touch_sign(objSign& s);
    void touch_torch(objTorch& t);

  private:
    // Removes `what` with a puff `offset` px right of and below its position.
    void swallow(Instance& what, double offset);
};

}  // namespace zk
